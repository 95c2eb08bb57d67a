#pragma once
// The places the program put a window at that the window system has not reported yet. The
// window manager confirms each place some time after the program moved the window, and
// meanwhile reports the window's earlier places: a window that knows what it asked for can
// tell those reports from a move of the user's.

class QMoveEvent;
class QWidget;

// Remembers a place the program put a window at (a move event it sent itself, not one from the
// window system), until the window system reports it. Every window of the sync lock calls this
// on each of its move events.
void remember_program_move(QWidget *window, const QMoveEvent *event);

// Whether the window system reports a place the program asked for: that place and every
// earlier one are then reported. A place the program never asked for (the user dragged the
// window, or the window manager placed it) forgets the asked ones.
bool reports_asked_place(QWidget *window);
