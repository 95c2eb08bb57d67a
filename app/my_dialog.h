#pragma once
// The base of every dialog and companion window: tool-window flags, geometry kept in the
// settings store per window title, first-run placement of the companion windows, keys
// without effect, and modal run-and-delete.

#include <QDialog>

class QCloseEvent;
class QEvent;
class QHideEvent;
class QKeyEvent;
class QMoveEvent;
class QShowEvent;

// True while the program itself moves a window, so that the move handlers do not pass the
// move on to the synchronised windows.
extern bool syncMoveGuard;

// Every key press that reaches a dialog ends here and is dropped.
void dialog_key_pressed(QKeyEvent *event);

// Makes a dialog a tool window that stays above the main window when windowsStayOnTop is
// set (above Korvane's own windows only, never above other programs); otherwise leaves its
// flags as they are, and a dialog without a parent is an ordinary window that the main window
// may cover. Applied once, at construction.
void set_dialog_window_flags(QWidget *dialog);

// The settings group of a window's geometry: its title, except that both titles of the map
// window share the group "Map".
QString geometry_group_name(const QString &windowTitle);

class myDialog : public QDialog
{
    Q_OBJECT

public:
    // Size of the buffers that get_resources_path fills.
    static constexpr int kResourcesPathBufferSize = 2048;

    explicit myDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~myDialog() override;

    // Writes size, frame position and the primary screen's size under the title's group.
    void save_geometry();
    // Puts back size and position (or the first-run placement: on the first run, and for a
    // companion window that has no stored place); run on every show.
    void restore_geometry();
    // Runs the dialog modally, then deletes it; the caller must not touch it afterwards.
    // With fixedSize the dialog keeps the size it has now, whatever is stored.
    void exec_and_delete(bool fixedSize);
    // Writes the resource folder into a buffer of kResourcesPathBufferSize characters; a
    // path that does not fit gives an empty text rather than a cut one.
    static void get_resources_path(char *buffer);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

protected slots:
    // Saves and hides; the dialog is neither rejected nor deleted.
    void closeEvent(QCloseEvent *event) override;
};
