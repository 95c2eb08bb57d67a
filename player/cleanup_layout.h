#pragma once
// "Clean Up": the dashboard and the graph window share a strip above or below the main
// window, the control center and the map a column left or right of it, each on the side
// where it already is when there is room there. All rectangles are frame rectangles in
// global coordinates; the arithmetic is kept here, away from the windows, so that it can be
// checked as a table.

#include <QPoint>
#include <QRect>
#include <QString>

enum class CleanupFailure { None, TooTall, TooWide };

struct CleanupWindows {
    QRect main;
    QRect dashboard; // horizontal, as the clean-up rebuilds it first
    QRect controlCenter;
    QRect available;            // the available area of the screen that holds the main window
    int graphMinimumHeight = 0; // the graph window's least frame height: the strip is no lower
};

struct CleanupTargets {
    CleanupFailure failure = CleanupFailure::None;
    bool dashboardAbove = false;
    bool dashboardLeft = false;
    bool controlCenterLeft = false;
    bool controlCenterTop = false;
    QPoint dashboard;     // moved only
    QRect graph;          // moved and sized to fill the rest of the strip (its full height)
    QPoint controlCenter; // moved only
    QRect map;            // moved and sized to fill the rest of the column
};

CleanupTargets cleanup_targets(const CleanupWindows &windows);

// The notice for a clean-up that cannot be done; shown as written, without translation.
// Empty for CleanupFailure::None.
QString cleanup_failure_text(CleanupFailure failure);

// The animation's number of steps after its starting point.
constexpr int kCleanupAnimationSteps = 10;
// One coordinate of the move animation at step 0..kCleanupAnimationSteps: a tenth of the
// way per step, truncated; the last step lands exactly on the end.
int animation_value(int start, int end, int step);
