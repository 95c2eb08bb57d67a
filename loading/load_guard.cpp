#include "load_guard.h"

namespace {
int runningLoads = 0;
} // namespace

bool load_in_progress()
{
    return runningLoads > 0;
}

LoadInProgress::LoadInProgress()
{
    ++runningLoads;
}

LoadInProgress::~LoadInProgress()
{
    --runningLoads;
}
