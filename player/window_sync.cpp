// The sync lock: the windows move together, and "Bring All To Front" raises them together.

#include "window_sync.h"

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "asked_places.h"
#include "configuration.h"
#include "control_center_dialog.h"
#include "data_dialog.h"
#include "graph_dialog.h"
#include "map_dialog.h"
#include "my_dialog.h"
#include "window_pointers.h"
#include "window_state_keys.h"

#include <QMoveEvent>
#include <QSettings>

void move_synced_windows(QMoveEvent *event, int mover)
{
    if (!config.syncWindows || !event)
        return;
    QWidget *const windows[] = {mainWin, dataWin, mapWin, graphWin, controlCenterWin};
    if (event->spontaneous() && windows[mover] && reports_asked_place(windows[mover]))
        return;
    syncMoveGuard = true;
    const QPoint delta = event->pos() - event->oldPos();
    for (int id = 0; id < 5; ++id) {
        if (id == mover || !windows[id])
            continue;
        windows[id]->move(windows[id]->pos() + delta);
        // A hidden companion window puts back its stored place when it is shown again; the
        // stored place must be the one it was moved to.
        if (auto *dialog = qobject_cast<myDialog *>(windows[id]); dialog && !dialog->isVisible())
            dialog->save_geometry();
    }
    syncMoveGuard = false;
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    remember_program_move(this, event);
    if (!syncMoveGuard)
        move_synced_windows(event, 0);
}

void MainWindow::sync_windows_slot()
{
    config.syncWindows = ui->arrangeWindowsAction->isChecked();
    open_settings()->setValue(group_key(kConfigurationGroup, kSyncWindowsKey), config.syncWindows);
    update_sync_icons(config.syncWindows);
}

void MainWindow::sync_windows_toggle_slot()
{
    ui->arrangeWindowsAction->setChecked(!config.syncWindows);
    sync_windows_slot();
}

void MainWindow::bring_to_front_slot()
{
    QWidget *const windows[] = {graphWin, dataWin, mapWin, controlCenterWin};
    for (QWidget *w : windows) {
        if (w && w->isVisible())
            w->raise();
    }
    if (isVisible())
        raise();
}
