#include "default_placement.h"

#include <QRect>
#include <QtGlobal>

const QStringList defaultPlacementNames = {
    QStringLiteral("dataDialogHoriz"), QStringLiteral("dataDialogVert"),      QStringLiteral("mapDialog"),
    QStringLiteral("graphDialog"),     QStringLiteral("controlCenterDialog"),
};

int defaultPlacementTable[kDefaultPlacementRows][4] = {};

namespace {
// The title-bar height the table was last computed for.
int placementTitleBar = 0;
} // namespace

int default_placement_row(const QString &objectName)
{
    // Name index -> row; the two dashboard orientations come first and share one row.
    static const int kRowOfName[] = {PlacementDashboard, PlacementDashboard, PlacementMap, PlacementGraph,
                                     PlacementControlCenter};
    const int index = defaultPlacementNames.indexOf(objectName);
    return index < 0 ? -1 : kRowOfName[index];
}

void compute_default_placement(const QRect &available, int titleBarHeight, int stripClientHeight)
{
    const int W = available.width();
    const int H = available.height();
    const int T = titleBarHeight;
    placementTitleBar = T;
    const int A = static_cast<int>(0.75 * W);
    const int F = static_cast<int>(0.2 * H);
    // The bottom strip of the dashboard and the graph window holds their frames: at least 194
    // pixels, more when their clients need it; the main window gives up what the strip takes.
    const int strip = qMax(194, stripClientHeight + T);
    const int dashboardWidth = 620;

    // Each row's frame (a title bar above its client) ends inside the area.
    const int rows[kDefaultPlacementRows][4] = {
        {0, 0, A, H - strip - T},                                   // main window
        {A - dashboardWidth, H - strip, dashboardWidth, strip - T}, // dashboard
        {A, F, W - A, H - F - T},                                   // map
        {0, H - strip, A - dashboardWidth, strip - T},              // graph window
        {A, 0, W - A, F - T},                                       // control center
    };
    for (int r = 0; r < kDefaultPlacementRows; ++r) {
        defaultPlacementTable[r][0] = available.x() + rows[r][0];
        defaultPlacementTable[r][1] = available.y() + rows[r][1];
        defaultPlacementTable[r][2] = rows[r][2];
        defaultPlacementTable[r][3] = rows[r][3];
    }
}

QRect default_placement_cell(int row)
{
    if (row < 0 || row >= kDefaultPlacementRows)
        return QRect();
    const int *r = defaultPlacementTable[row];
    return QRect(r[0], r[1], r[2], r[3] + placementTitleBar);
}

void fit_default_placement(const QRect &available, int titleBarHeight, const DeskLeastSizes &least)
{
    compute_default_placement(available, titleBarHeight, qMax(least.stripClientHeight, least.dashboardClientHeight));
    const int W = available.width();
    const int H = available.height();
    const int T = titleBarHeight;
    const int dashboardWidth = defaultPlacementTable[PlacementDashboard][2];
    const int strip = H - defaultPlacementTable[PlacementGraph][1] + available.y();
    const int F = static_cast<int>(0.2 * H);
    // The dashboard and the graph window side by side under the main window, or under both
    // columns when the main window is too narrow for them.
    const auto stripUnderSideAt = [&](int side) { return W - side - dashboardWidth < least.graphClientWidth; };
    // Where only the dashboard lies under the right column (the graph window ends left of it),
    // the column can reach down into the strip, as far as the dashboard's least height leaves.
    const auto dashboardAloneUnderSideAt = [&](int side) {
        return stripUnderSideAt(side) && side <= dashboardWidth;
    };
    const int dashboardLeast = least.dashboardClientHeight > 0 ? qMin(least.dashboardClientHeight, strip - T)
                                                               : strip - T;
    const auto columnReachAt = [&](int side) {
        if (!stripUnderSideAt(side))
            return H;
        return dashboardAloneUnderSideAt(side) ? H - dashboardLeast - T : H - strip;
    };
    // The control center grows down into the map, which keeps at least its least height,
    // and never less than its title bar's height of picture.
    const auto mapLeastAt = [&](int side) {
        return qMax(T, least.mapHeightAt ? least.mapHeightAt(side) : least.mapClientHeight);
    };
    const auto roomAt = [&](int side) { return columnReachAt(side) - 2 * T - mapLeastAt(side); };
    const int askedLeast = qMax(F - T, least.controlCenterClientHeight);
    const auto wantedAt = [&](int side) {
        const int content = least.controlCenterHeightAt ? least.controlCenterHeightAt(side) : 0;
        return qMax(askedLeast, content);
    };

    // The main window keeps its least width: a window cannot be made narrower than that, and a
    // column taking more would lie over its right edge. The column never gets less than its
    // quarter of the area; its windows make do with the width left (the map hides its
    // controls, the control center's list scrolls).
    const int quarter = defaultPlacementTable[PlacementMap][2];
    const int widest = least.mainClientWidth > 0 ? qMax(quarter, W - least.mainClientWidth) : W;
    int side = qMin(widest, qMax(quarter, least.sideClientWidth));
    int wanted = wantedAt(side);
    if (wanted > roomAt(side)) {
        // Each try lays the control center out again: a few pixels apart is fine enough.
        constexpr int kWidenStep = 8;
        for (int wider = side + kWidenStep; wider <= widest; wider += kWidenStep) {
            const int wantedWider = wantedAt(wider);
            if (wantedWider <= roomAt(wider)) {
                side = wider;
                wanted = wantedWider;
                break;
            }
        }
    }
    const int A = W - side;
    const bool stripUnderSide = stripUnderSideAt(side);
    const int stripWidth = stripUnderSide ? W : A;
    // A content that reads whole at no width asks only for the control center's least height:
    // its list scrolls.
    const bool whole = wanted <= roomAt(side);
    const int asked = whole ? wanted : askedLeast;
    // The strip reads as one: the dashboard is as high as the graph window beside it, so that
    // no bare desktop lies between it and the window above, unless the column above it needs
    // to reach down into the strip (then the dashboard stands as high as the column leaves).
    const int mapLeast = mapLeastAt(side);
    int columnHeight = columnReachAt(side);
    if (dashboardAloneUnderSideAt(side))
        columnHeight = qBound(H - strip, asked + 2 * T + mapLeast, columnHeight);
    const int dashboardHeight = dashboardAloneUnderSideAt(side) ? H - columnHeight - T : strip - T;
    const int controlCenterHeight = whole ? wanted : columnHeight - 2 * T - mapLeast;

    const int rows[kDefaultPlacementRows][4] = {
        {0, 0, A, H - strip - T},                                                                // main window
        {stripWidth - dashboardWidth, H - dashboardHeight - T, dashboardWidth, dashboardHeight}, // dashboard
        {A, controlCenterHeight + T, side, columnHeight - controlCenterHeight - 2 * T},          // map
        {0, H - strip, stripWidth - dashboardWidth, strip - T},                                  // graph window
        {A, 0, side, controlCenterHeight},                                                       // control center
    };
    for (int r = 0; r < kDefaultPlacementRows; ++r) {
        defaultPlacementTable[r][0] = available.x() + rows[r][0];
        defaultPlacementTable[r][1] = available.y() + rows[r][1];
        defaultPlacementTable[r][2] = rows[r][2];
        defaultPlacementTable[r][3] = rows[r][3];
    }
}

QRect frame_fitted_into(const QRect &frame, const QSize &minimumFrame, const QRect &area)
{
    QRect fitted = frame;
    const int overRight = fitted.right() - area.right();
    if (overRight > 0)
        fitted.setWidth(qMax(minimumFrame.width(), fitted.width() - overRight));
    const int overBottom = fitted.bottom() - area.bottom();
    if (overBottom > 0)
        fitted.setHeight(qMax(minimumFrame.height(), fitted.height() - overBottom));
    fitted.moveLeft(qMax(area.left(), fitted.left() - qMax(0, fitted.right() - area.right())));
    fitted.moveTop(qMax(area.top(), fitted.top() - qMax(0, fitted.bottom() - area.bottom())));
    return fitted;
}
