#pragma once
// Entry points through which the dialogs reach the main window without knowing its class.

class QKeyEvent;
class QWidget;

// Every key press that reaches a dialog ends here and is dropped.
void dialog_key_pressed(QKeyEvent *event);

// Makes a dialog a tool window that stays above the main window when windowsStayOnTop is
// set; otherwise leaves its flags as they are. Applied once, at construction.
void set_dialog_window_flags(QWidget *dialog);

// Pushes the configured axis ranges of the seven graphs to the graph window and redraws them.
void apply_graph_ranges();
