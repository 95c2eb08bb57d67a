// What two families read with, in the base of formats/.
#pragma once
