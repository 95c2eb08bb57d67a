#include "cleanup_layout.h"

#include <QtGlobal>

CleanupTargets cleanup_targets(const CleanupWindows &windows)
{
    CleanupTargets t;
    const QRect &main = windows.main;
    const QRect &dash = windows.dashboard;
    const QRect &cc = windows.controlCenter;
    const QRect &avail = windows.available;

    // The strip of the dashboard and the graph window: as high as the dashboard, or as the
    // graph window's least height when that is more.
    const int strip = qMax(dash.height(), windows.graphMinimumHeight);

    // The room on each side of the main window inside the available area, so that nothing
    // goes under a panel or off the screen.
    const int spaceAbove = main.y() - avail.y();
    const int spaceBelow = avail.y() + avail.height() - (main.y() + main.height());
    if (spaceAbove < strip && spaceBelow < strip) {
        t.failure = CleanupFailure::TooTall;
        return t;
    }
    const int spaceLeft = main.x() - avail.x();
    const int spaceRight = avail.x() + avail.width() - (main.x() + main.width());
    if (spaceLeft < cc.width() && spaceRight < cc.width()) {
        t.failure = CleanupFailure::TooWide;
        return t;
    }

    const int mcx = main.x() + main.width() / 2;
    const int mcy = main.y() + main.height() / 2;
    const int dcx = dash.x() + dash.width() / 2;
    const int dcy = dash.y() + dash.height() / 2;
    const int ccx = cc.x() + cc.width() / 2;
    const int ccy = cc.y() + cc.height() / 2;

    // Each window keeps its side while there is room on it, and takes the other otherwise;
    // a window centred level with the main window counts as below (right) like the others.
    t.dashboardAbove = dcy < mcy;
    if (t.dashboardAbove && spaceAbove < strip)
        t.dashboardAbove = false;
    else if (!t.dashboardAbove && spaceBelow < strip)
        t.dashboardAbove = true;
    t.dashboardLeft = dcx < mcx;

    // The dashboard keeps to the main window's edge; the graph window fills the strip.
    const int stripY = t.dashboardAbove ? main.y() - strip : main.y() + main.height();
    const int dashY = t.dashboardAbove ? main.y() - dash.height() : stripY;
    const int stripWidth = qMax(0, main.width() - dash.width());
    if (t.dashboardLeft) {
        t.dashboard = QPoint(main.x(), dashY);
        t.graph = QRect(main.x() + dash.width(), stripY, stripWidth, strip);
    } else {
        t.dashboard = QPoint(main.x() + main.width() - dash.width(), dashY);
        t.graph = QRect(main.x(), stripY, stripWidth, strip);
    }

    const int top = t.dashboardAbove ? stripY : main.y();
    const int blockHeight = strip + main.height();

    t.controlCenterLeft = ccx < mcx;
    if (t.controlCenterLeft && spaceLeft < cc.width())
        t.controlCenterLeft = false;
    else if (!t.controlCenterLeft && spaceRight < cc.width())
        t.controlCenterLeft = true;
    t.controlCenterTop = ccy < mcy;

    const int columnX = t.controlCenterLeft ? main.x() - cc.width() : main.x() + main.width();
    const int mapHeight = qMax(0, blockHeight - cc.height());
    if (t.controlCenterTop) {
        t.controlCenter = QPoint(columnX, top);
        t.map = QRect(columnX, top + cc.height(), cc.width(), mapHeight);
    } else {
        t.controlCenter = QPoint(columnX, top + blockHeight - cc.height());
        t.map = QRect(columnX, top, cc.width(), mapHeight);
    }
    return t;
}

QString cleanup_failure_text(CleanupFailure failure)
{
    switch (failure) {
    case CleanupFailure::TooTall:
        return QStringLiteral("Cannot clean-up windows because the Main Window is too tall. "
                              "Please decrease the height of the Main Window and try again.");
    case CleanupFailure::TooWide:
        return QStringLiteral("Cannot clean-up windows because the Main Window is too wide. "
                              "Please decrease the width of the Main Window or the Control Center "
                              "window and try again.");
    case CleanupFailure::None: break;
    }
    return QString();
}

int animation_value(int start, int end, int step)
{
    if (step >= kCleanupAnimationSteps)
        return end;
    return start + static_cast<int>((end - start) / double(kCleanupAnimationSteps) * step);
}
