// Reaches up to loading/: the check must refuse it.
#pragma once
#include "probe_chain.h"
