#pragma once
// Entry points through which the dialogs reach the main window without knowing its class.

#include <QtGlobal>

class QKeyEvent;
class QWidget;

// Every key press that reaches a dialog ends here and is dropped.
void dialog_key_pressed(QKeyEvent *event);

// Makes a dialog a tool window that stays above the main window when windowsStayOnTop is
// set; otherwise leaves its flags as they are. Applied once, at construction.
void set_dialog_window_flags(QWidget *dialog);

// Pushes the configured axis ranges of the seven graphs to the graph window and redraws them.
void apply_graph_ranges();

// A forced full refresh of the playback loop, when one is allowed.
void refresh_main_window();
// Makes the block current when it is not, sets both players to the position and keeps
// playback running only when it ran before. The one way a companion window moves playback.
void goto_video_position(int block, qint64 milliseconds);
