#pragma once
// Moving the main window and its companion windows in step while the sync lock is on.

class QMoveEvent;
class QWidget;

// Mover ids: main window 0, dashboard 1, map 2, graph window 3, control center 4.
// Moves every other existing window by the same distance as the one that moved.
void move_synced_windows(QMoveEvent *event, int mover);
