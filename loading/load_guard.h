#pragma once
// One load at a time. Every wait inside a load lets events run, so a drop, an open command
// or the autoload could otherwise start a second load that resets the tables under the
// first. A door asks load_in_progress() and refuses while it is true.

bool load_in_progress();

// Marks a load as running for its lifetime.
class LoadInProgress
{
public:
    LoadInProgress();
    ~LoadInProgress();
    LoadInProgress(const LoadInProgress &) = delete;
    LoadInProgress &operator=(const LoadInProgress &) = delete;
};

// Called now and then by the long steps of a load: lets events run (repaints, the progress
// dialogs' Cancel) when a tenth of a second has passed since the last time, so that no window
// freezes. Does nothing outside a load.
void keep_load_responsive();
