// Full screen: the companion windows step aside and come back as they were.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "control_center_dialog.h"
#include "data_dialog.h"
#include "graph_dialog.h"
#include "map_dialog.h"
#include "window_pointers.h"

#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace {
// Which companion windows were showing when full screen was entered.
bool fullscreenGraphVisible = false;
bool fullscreenDashVisible = false;
bool fullscreenMapVisible = false;
bool fullscreenControlCenterVisible = false;

// The window changes state from the event loop. Until it has, the state asked for is the one
// to toggle from: a second F11 before then would otherwise enter full screen again and
// remember every companion window as hidden.
QPointer<QWidget> stateSwitchPendingFor;
bool fullScreenAsked = false;

bool visible(QWidget *w)
{
    return w && w->isVisible();
}

void set_visible(QWidget *w, bool shown)
{
    if (w)
        w->setVisible(shown);
}
} // namespace

void MainWindow::fullscreen_slot()
{
    QWidget *graph = graphWin;
    QWidget *dash = dataWin;
    QWidget *map = mapWin;
    QWidget *control = controlCenterWin;
    const bool entering = stateSwitchPendingFor == this ? !fullScreenAsked : !isFullScreen();
    stateSwitchPendingFor = this;
    fullScreenAsked = entering;
    const auto switchState = [this] {
        if (stateSwitchPendingFor != this)
            return;
        stateSwitchPendingFor = nullptr;
        if (fullScreenAsked)
            showFullScreen();
        else
            showNormal();
    };
    if (entering) {
        fullscreenGraphVisible = visible(graph);
        fullscreenDashVisible = visible(dash);
        fullscreenMapVisible = visible(map);
        fullscreenControlCenterVisible = visible(control);
        for (QWidget *w : {graph, dash, map, control})
            set_visible(w, false);
        menuBar()->setFixedHeight(0);
        ui->toolBar->setFixedHeight(0);
        // The menu shortcut on this system is Ctrl+F.
        show_flash_message(QStringLiteral("Use Ctrl+F to toggle fullscreen mode."), 2);
        QTimer::singleShot(0, this, switchState);
    } else {
        set_visible(graph, fullscreenGraphVisible);
        set_visible(dash, fullscreenDashVisible);
        set_visible(map, fullscreenMapVisible);
        set_visible(control, fullscreenControlCenterVisible);
        menuBar()->setFixedHeight(menuBar()->sizeHint().height());
        ui->toolBar->setFixedHeight(ui->toolBar->sizeHint().height());
        QTimer::singleShot(0, this, switchState);
    }
}
