#pragma once
// Who a key press belongs to. The video keys (arrows, Page Up/Down, Space, "C") drive
// playback only from the main window and its companion windows, and only while no modal
// dialog or file chooser is up and the focus is not on a widget that uses the key itself.

class QObject;
class QWidget;

// Whether a key on its way to `watched` reaches the main window or a companion window with
// no modal dialog up, so that the program's window keys (full screen) may act on it.
bool key_reaches_video_window(QObject *watched, const QWidget *mainWindow);

// Whether the video key `key` on its way to `watched` drives playback rather than the
// widget that has the focus: text fields, spin boxes, combo boxes and lists keep the arrows
// and pages; fields taking text, and buttons outside the main window, keep Space and "C".
bool video_key_acts(QObject *watched, int key, const QWidget *mainWindow);
