// The video chain, a floor above app/.
#pragma once
