#pragma once
// Where the main window and the four companion windows go on the first run and after the
// reset-windows command: the main window fills the left three quarters above a bottom strip
// (graph window left, dashboard right) of at least 194 pixels; the right quarter holds the
// control center above the map. Every frame, title bar included, lies inside the area.

#include <QStringList>

#include <functional>

class QRect;
class QSize;

constexpr int kDefaultPlacementRows = 5;
enum DefaultPlacementRow : int {
    PlacementMainWindow = 0,
    PlacementDashboard,
    PlacementMap,
    PlacementGraph,
    PlacementControlCenter
};

// Object names of the companion windows: "dataDialogHoriz", "dataDialogVert", "mapDialog",
// "graphDialog", "controlCenterDialog".
extern const QStringList defaultPlacementNames;
// Rows {x, y, width, height}: frame positions in global coordinates, client sizes.
extern int defaultPlacementTable[kDefaultPlacementRows][4];

// The table row of a window's object name (both dashboard orientations share the dashboard's
// row), or -1 for a window without one.
int default_placement_row(const QString &objectName);

// Fills defaultPlacementTable for the available area of a screen (the screen less its panels)
// and a title bar of titleBarHeight pixels. The rows start at the area's origin, so no
// window lands under a panel at the top or the left. stripClientHeight: the least client
// height of the windows in the bottom strip (the dashboard's and the graph window's minimum).
void compute_default_placement(const QRect &available, int titleBarHeight, int stripClientHeight = 0);

// The frame rectangle that the row's window is meant to fill: the row's place and client size
// with the title bar the table was computed for. The rows' cells tile the area; a window
// manager that adds borders besides the title bar makes a frame larger than its client plus
// the title bar, and such a frame is fitted into its cell (fit_frame_into).
QRect default_placement_cell(int row);

// The least client sizes of the windows at their first places, measured in the running
// fonts; a zero asks for nothing.
struct DeskLeastSizes {
    int stripClientHeight = 0;     // the graph window's (and the dashboard's) height
    int dashboardClientHeight = 0; // the dashboard's least: the strip is at least as high
    int graphClientWidth = 0;      // the graph window with its audio row whole
    int sideClientWidth = 0;       // the control center and the map with its controls
    int controlCenterClientHeight = 0;
    int mapClientHeight = 0; // what the control center growing down leaves the map
    int mainClientWidth = 0; // the main window's least width, which the right column leaves it
    // The control center's height for its content to read whole at a client width (a text that
    // wraps needs less when wider); empty when controlCenterClientHeight says it all.
    std::function<int(int clientWidth)> controlCenterHeightAt;
    // The map's least height at a client width (a narrow map hides its controls); empty when
    // mapClientHeight says it all.
    std::function<int(int clientWidth)> mapHeightAt;
};

// compute_default_placement, then every window given at least its least size: the right
// column widens (the main window gives up width, never below its least width: where both do
// not fit, the column takes what the main window leaves), the control center grows down (the
// map gives up height down to its least), and the dashboard fills the strip beside the graph
// window. When the main window is then too narrow for the dashboard and the graph window
// beside each other, the strip runs under the right column too, across the whole area. A
// control center whose content does not fit above the map at that width widens the column
// further, as far as the main window's least width allows, until it fits; when it fits at no
// such width the column keeps its width and the control center takes what the map leaves (its
// list scrolls). Where only the dashboard lies under the column and the column's windows need
// more than the strip's top leaves them, the column reaches down into the strip and the
// dashboard stands as high as it leaves, down to the dashboard's least height.
void fit_default_placement(const QRect &available, int titleBarHeight, const DeskLeastSizes &least);

// The frame rectangle made to lie inside area: it keeps its top-left corner and gives up
// width and height down to minimumFrame, then moves left or up by what is still outside
// (never past the area's left or top edge).
QRect frame_fitted_into(const QRect &frame, const QSize &minimumFrame, const QRect &area);
