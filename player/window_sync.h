#pragma once
// Moving the main window and its companion windows in step while the sync lock is on.

class QMoveEvent;
class QWidget;

// Mover ids: main window 0, dashboard 1, map 2, graph window 3, control center 4.
// Moves every other existing window by the same distance as the one that moved. A move the
// window system reports to a place the program asked for is passed on to no window: the window
// manager confirms each place some time after the program moved the window, and meanwhile
// reports its earlier places, each of which the program has passed on already.
void move_synced_windows(QMoveEvent *event, int mover);
