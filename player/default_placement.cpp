#include "default_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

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

void compute_default_placement(int width, int height, int titleBarHeight)
{
    const int W = width;
    const int H = height;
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
    for (int r = 0; r < kDefaultPlacementRows; ++r)
        for (int c = 0; c < 4; ++c)
            defaultPlacementTable[r][c] = rows[r][c];
}

int title_bar_height(const QWidget *window)
{
    QStyle *style = window ? window->style() : QApplication::style();
    if (!style)
        return 0;
    QStyleOptionTitleBar option;
    option.titleBarFlags = Qt::Window;
    option.titleBarState = 1;
    return style->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
}

void compute_default_placement(const QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize();
    compute_default_placement(area.width(), area.height(), title_bar_height(window));
}
