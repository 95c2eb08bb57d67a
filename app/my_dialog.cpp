#include "my_dialog.h"

#include "asked_places.h"
#include "configuration.h"
#include "default_placement.h"
#include "program_paths.h"
#include "screen_areas.h"
#include "static_tables.h"
#include "window_state_keys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <cstring>

bool syncMoveGuard = false;

namespace {

const QSize kFallbackDialogSize(624, 395);

QSize primary_screen_size()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

// On X11 a window that is transient for the root window is transient for its program's whole
// group of windows: the window manager keeps it above the main window and every other window of
// Korvane's own, never above another program's windows. A dialog without a parent has no
// window to be transient for otherwise (Qt names the program's hidden leader window, which a
// window manager such as openbox does not count), and one kept above everything
// (_NET_WM_STATE_ABOVE) would cover the manual or the file manager that Korvane itself opens.
void keep_above_program_windows(QWidget *dialog)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !dialog->windowHandle())
        return;
    QWidget *root = QApplication::desktop();
    root->winId();
    dialog->windowHandle()->setTransientParent(root->windowHandle());
}

} // namespace

QString geometry_group_name(const QString &windowTitle)
{
    // The map window widens its title as it narrows; both titles must find the same place.
    return windowTitle == mapWindowTitle ? mapGroupName : windowTitle;
}

void dialog_key_pressed(QKeyEvent *)
{
    // Keys are deliberately without effect in dialogs: Escape must not close a companion
    // window, Return must not press a button through the dialog.
}

void set_dialog_window_flags(QWidget *dialog)
{
    if (config.windowsStayOnTop)
        dialog->setWindowFlags(Qt::Tool);
}

myDialog::myDialog(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    set_dialog_window_flags(this);
}

myDialog::~myDialog() = default;

void myDialog::save_geometry()
{
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(geometry_group_name(windowTitle()));
    settings->setValue(QLatin1String(kSizeKey), size());
    settings->setValue(QLatin1String(kPosKey), pos());
    const QSize screen = primary_screen_size();
    settings->beginGroup(QLatin1String(kScreenGroup));
    settings->setValue(QLatin1String(kScreenWidthKey), screen.width());
    settings->setValue(QLatin1String(kScreenHeightKey), screen.height());
    settings->endGroup();
    settings->endGroup();
    settings->sync();
}

void myDialog::restore_geometry()
{
    const int row = default_placement_row(objectName());
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(geometry_group_name(windowTitle()));
    // A companion window that has never stored a place (the first run ended before it was
    // hidden, say by a crash) takes its first-run place rather than the screen's centre,
    // where the others without one would pile up. A stored size alone is kept.
    const bool nothingStored = !settings->contains(QLatin1String(kPosKey))
                               && !settings->contains(QLatin1String(kSizeKey));
    const bool placeByTable = row >= 0 && (is_first_run() || nothingStored);
    const QSize screen = primary_screen_size();
    const int W = screen.width();
    const int H = screen.height();

    settings->beginGroup(QLatin1String(kScreenGroup));
    const int storedWidth = settings->value(QLatin1String(kScreenWidthKey), W).toInt();
    const int storedHeight = settings->value(QLatin1String(kScreenHeightKey), H).toInt();
    settings->endGroup();

    QPoint defaultPos;
    QSize tableSize;
    if (placeByTable) {
        const int *r = defaultPlacementTable[row];
        defaultPos = QPoint(r[0], r[1]);
        tableSize = QSize(r[2], r[3]);
    } else {
        // Centred on the primary screen by the size the dialog has before the restore.
        defaultPos = QPoint((W - width()) / 2, (H - height()) / 2);
    }

    QPoint pos = settings->value(QLatin1String(kPosKey), defaultPos).toPoint();
    // Shift held alone while a window appears fetches it back from wherever it was left.
    if (QGuiApplication::keyboardModifiers() == Qt::ShiftModifier)
        pos = defaultPos;
    if (W < storedWidth || H < storedHeight) {
        // The screen got smaller: the stored place may now be out of reach.
        settings->setValue(group_key(kScreenGroup, kScreenWidthKey), W);
        settings->setValue(group_key(kScreenGroup, kScreenHeightKey), H);
        pos = defaultPos;
    }
    if (pos.x() > W || pos.y() > H) {
        // Left on a second monitor: keep the place the window system gave.
        settings->endGroup();
        return;
    }

    if (placeByTable)
        resize(tableSize);
    else
        resize(settings->value(QLatin1String(kSizeKey), kFallbackDialogSize).toSize());

    const QPoint place = is_first_run() || placeByTable ? defaultPos : pos;
    syncMoveGuard = true;
    move(place);
    syncMoveGuard = false;
    settings->endGroup();
    // The first run's place is made whole on the screen once the window manager's frame is known.
    place_frame_once_framed(this, place, placeByTable ? default_placement_cell(row) : QRect());
    // A place on a monitor that is no longer there (or left of or above the screens, which
    // the test above lets through) is out of reach.
    keep_on_screens(this);
}

void myDialog::exec_and_delete(bool fixedSize)
{
    if (fixedSize) {
        setFixedWidth(width());
        setFixedHeight(height());
    }
    // A dialog that deletes itself on close is already gone when exec() returns.
    const QPointer<myDialog> self(this);
    exec();
    if (self)
        delete this;
}

void myDialog::get_resources_path(char *buffer)
{
    const QByteArray path = resources_path().toLatin1();
    if (path.size() >= kResourcesPathBufferSize) {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer, path.constData(), static_cast<size_t>(path.size()) + 1);
}

void myDialog::keyPressEvent(QKeyEvent *event)
{
    // Not passed to QDialog: Escape must not reject, Return must not press a default button.
    dialog_key_pressed(event);
}

void myDialog::leaveEvent(QEvent *) { }

void myDialog::showEvent(QShowEvent *event)
{
    // Before the window system maps the window, which reads the transient parent then. A tool
    // window with a parent stays above that parent already.
    if (windowType() == Qt::Tool && !parentWidget())
        keep_above_program_windows(this);
    QDialog::showEvent(event);
    restore_geometry();
}

void myDialog::hideEvent(QHideEvent *)
{
    save_geometry();
}

void myDialog::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    remember_program_move(this, event);
}

void myDialog::closeEvent(QCloseEvent *)
{
    // Not QDialog's handling: closing a companion window only hides it, without a reject.
    save_geometry();
    hide();
}
