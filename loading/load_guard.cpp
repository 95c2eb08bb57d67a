/*
 * Counts the LoadInProgress objects alive and, while there are some, lets events run in slices.
 */
#include "load_guard.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
int runningLoads = 0;
constexpr int kResponsiveSliceMs = 100;
QElapsedTimer sinceEvents;
} // namespace

bool load_in_progress()
{
    return runningLoads > 0;
}

LoadInProgress::LoadInProgress()
{
    ++runningLoads;
    sinceEvents.start();
}

LoadInProgress::~LoadInProgress()
{
    --runningLoads;
}

void keep_load_responsive()
{
    if (runningLoads <= 0 || !QCoreApplication::instance())
        return;
    if (sinceEvents.isValid() && sinceEvents.elapsed() < kResponsiveSliceMs)
        return;
    QCoreApplication::processEvents();
    // Restarted after the events, so the time they took does not count towards the next slice.
    sinceEvents.start();
}
