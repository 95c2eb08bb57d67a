// Reaches up to loading/ in angle brackets: the check must refuse it as well.
#pragma once
#include <probe_chain.h>
#include <QString>
