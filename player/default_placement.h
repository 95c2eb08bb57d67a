#pragma once
// Where the main window and the four companion windows go on the first run and after the
// reset-windows command: the main window fills the left three quarters above a 194-pixel
// bottom strip (graph window left, dashboard right); the right quarter holds the control
// center above the map.

#include <QStringList>

class QWidget;

constexpr int kDefaultPlacementRows = 5;
enum DefaultPlacementRow : int {
    PlacementMainWindow = 0, PlacementDashboard, PlacementMap, PlacementGraph, PlacementControlCenter
};

// Object names of the companion windows: "dataDialogHoriz", "dataDialogVert", "mapDialog",
// "graphDialog", "controlCenterDialog".
extern const QStringList defaultPlacementNames;
// Rows {x, y, width, height}: frame positions in global coordinates, client sizes.
extern int defaultPlacementTable[kDefaultPlacementRows][4];

// The table row of a window's object name (both dashboard orientations share the dashboard's
// row), or -1 for a window without one.
int default_placement_row(const QString &objectName);

// Fills defaultPlacementTable for an available screen area of width x height pixels and a
// title bar of titleBarHeight pixels. Coordinates start at 0, not at the area's origin.
void compute_default_placement(int width, int height, int titleBarHeight);

// The title-bar height that window's style reports (the application style when null).
int title_bar_height(const QWidget *window);

// Fills defaultPlacementTable from the primary screen's available area and the title-bar
// height of window's style.
void compute_default_placement(const QWidget *window);
