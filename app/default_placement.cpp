#include "default_placement.h"

#include <QRect>

const QStringList defaultPlacementNames = {
    QStringLiteral("dataDialogHoriz"), QStringLiteral("dataDialogVert"), QStringLiteral("mapDialog"),
    QStringLiteral("graphDialog"), QStringLiteral("controlCenterDialog"),
};

int defaultPlacementTable[kDefaultPlacementRows][4] = {};

int default_placement_row(const QString &objectName)
{
    // Name index -> row; the two dashboard orientations come first and share one row.
    static const int kRowOfName[] = {PlacementDashboard, PlacementDashboard, PlacementMap,
                                     PlacementGraph, PlacementControlCenter};
    const int index = defaultPlacementNames.indexOf(objectName);
    return index < 0 ? -1 : kRowOfName[index];
}

void compute_default_placement(const QRect &available, int titleBarHeight)
{
    const int W = available.width();
    const int H = available.height();
    const int T = titleBarHeight;
    const int A = static_cast<int>(0.75 * W);
    const int F = static_cast<int>(0.2 * H);
    const int E = static_cast<int>(0.8 * H);
    const int strip = 194; // the bottom strip of the dashboard and the graph window
    const int dashboardWidth = 620;

    const int rows[kDefaultPlacementRows][4] = {
        {0, 0, A, H - strip - T},                                   // main window
        {A - dashboardWidth, H - strip, dashboardWidth, strip - T}, // dashboard
        {A, F, W - A, E},                                           // map
        {0, H - strip, A - dashboardWidth, strip - 2 * T},          // graph window
        {A, 0, W - A, F - T},                                       // control center
    };
    for (int r = 0; r < kDefaultPlacementRows; ++r) {
        defaultPlacementTable[r][0] = available.x() + rows[r][0];
        defaultPlacementTable[r][1] = available.y() + rows[r][1];
        defaultPlacementTable[r][2] = rows[r][2];
        defaultPlacementTable[r][3] = rows[r][3];
    }
}
