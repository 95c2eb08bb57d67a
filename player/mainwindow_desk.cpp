// Arranging the desk: the dashboard built again in the other orientation, "Clean Up" around
// the main window with its short animation, and "Reset All Window Positions".

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "cleanup_layout.h"
#include "configuration.h"
#include "control_center_dialog.h"
#include "current_block.h"
#include "data_dialog.h"
#include "default_placement.h"
#include "graph_dialog.h"
#include "map_dialog.h"
#include "screen_areas.h"
#include "shared_tables.h"
#include "window_effects.h"
#include "window_forwarders.h"
#include "window_pointers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace {

// What the window manager adds around a window's client area. A window it has not framed
// yet (never shown, or shown a moment ago) reports none; the main window's frame stands in
// for it then, as the window manager frames them all alike.
QSize decoration_of(const QWidget *w, const QWidget *reference)
{
    const QSize own = w->frameGeometry().size() - w->size();
    if (own.width() > 0 || own.height() > 0 || !reference)
        return own;
    return reference->frameGeometry().size() - reference->size();
}

QRect frame_rect(const QWidget *w, const QWidget *reference)
{
    return QRect(w->pos(), w->size() + decoration_of(w, reference));
}

// The client size that gives a frame of the given size.
QSize client_size(const QSize &frame, const QWidget *w, const QWidget *reference)
{
    const QSize size = frame - decoration_of(w, reference);
    return QSize(qMax(1, size.width()), qMax(1, size.height()));
}

} // namespace

// Arranging the desk moves the windows one by one: the sync lock goes off first, as if the
// user had switched it off, so that no move drags the others along.
static void unlock_windows(QAction *lockAction, MainWindow *window)
{
    if (!config.syncWindows)
        return;
    config.syncWindows = false;
    lockAction->setChecked(false);
    window->sync_windows_slot();
}

void MainWindow::dashboard_vert_slot()
{
    config.dashboardVertical = true;
    rebuild_dashboard(true);
}

void MainWindow::dashboard_horiz_slot()
{
    config.dashboardVertical = false;
    rebuild_dashboard(false);
}

void MainWindow::rebuild_dashboard(bool vertical)
{
    if (dataWin) {
        dataWin->save_geometry();
        delete dataWin;
        dataWin = nullptr;
    }
    // The dashboard lays itself out by the setting when it is built.
    config.dashboardVertical = vertical;
    dataWin = new dataDialog(this);
    // As a child of the main window it goes with it; no pointer to it may outlive it.
    dataDialog *const built = dataWin;
    connect(built, &QObject::destroyed, [built] {
        if (dataWin == built)
            dataWin = nullptr;
    });
    ui->dashboardVerticalAction->setChecked(vertical);
    ui->dashboardHorizontalAction->setChecked(!vertical);
    dataWin->reset_needle();
    dataWin->show();
    raise_main_window(dataWin);
    dataWin->show_vehicle();
    // Held to the orientation's maximum size; lying, it keeps the height it was given (at the
    // first start, the strip's).
    dataWin->resize(1000, vertical ? 1000 : dataWin->height());
    const MovieBlock *block = current_movie_block();
    if (nBlocks > 0 && block)
        dataWin->set_fields_visible(block->hasAlt, block->hasHdop, block->hasSats);
    save_settings();
    // The new dashboard starts at zero, and while paused no tick comes to show the moment.
    refresh_main_window();
}

void MainWindow::animate_window(QWidget *w, int x, int y, int width, int height)
{
    const QPointer<QWidget> window(w);
    // The animation serves events: the program may have begun to close meanwhile, and a
    // closed companion window must not come back.
    if (!window || closingDown)
        return;
    const QPoint start = window->pos();
    // From the client size, so that the first step does not jump by the frame.
    const QSize startSize = window->size();
    window->setVisible(true);
    window->raise();
    // Every target is a real position (a screen's corner may well be 0, 0); a size of 0 x 0
    // means "move only".
    for (int i = 0; i <= kCleanupAnimationSteps && window && !closingDown; ++i) {
        window->move(animation_value(start.x(), x, i), animation_value(start.y(), y, i));
        if (width != 0 || height != 0)
            window->resize(animation_value(startSize.width(), width, i),
                           animation_value(startSize.height(), height, i));
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

void MainWindow::cleanup_windows_slot()
{
    // The animation serves events: a second request meanwhile is not started over it.
    if (arrangingWindows || !dataWin || !mapWin || !graphWin || !controlCenterWin)
        return;
    arrangingWindows = true;

    unlock_windows(ui->arrangeWindowsAction, this);
    const bool wasVertical = config.dashboardVertical;
    if (wasVertical) {
        config.dashboardVertical = false;
        rebuild_dashboard(false);
    }

    CleanupWindows windows;
    windows.main = frameGeometry();
    windows.dashboard = frame_rect(dataWin, this);
    windows.controlCenter = frame_rect(controlCenterWin, this);
    windows.available = available_area_of(this);
    windows.graphMinimumHeight = graphWin->minimumHeight() + decoration_of(graphWin, this).height();
    const CleanupTargets t = cleanup_targets(windows);

    if (t.failure != CleanupFailure::None) {
        if (wasVertical) {
            config.dashboardVertical = true;
            rebuild_dashboard(true);
        }
        show_flash_message(cleanup_failure_text(t.failure), 5);
        arrangingWindows = false;
        return;
    }

    QPointer<graphDialog> graph(graphWin);
    QPointer<mapDialog> map(mapWin);
    animate_window(dataWin, t.dashboard.x(), t.dashboard.y(), 0, 0);
    if (graph) {
        const QSize size = client_size(t.graph.size(), graph, this);
        animate_window(graph, t.graph.x(), t.graph.y(), size.width(), size.height());
    }
    animate_window(controlCenterWin, t.controlCenter.x(), t.controlCenter.y(), 0, 0);
    if (map) {
        const QSize size = client_size(t.map.size(), map, this);
        animate_window(map, t.map.x(), t.map.y(), size.width(), size.height());
    }
    arrangingWindows = false;
}

void MainWindow::reset_windows_slot()
{
    if (arrangingWindows)
        return;
    compute_default_placement();
    unlock_windows(ui->arrangeWindowsAction, this);
    const auto rect = [](int row) {
        const int *r = defaultPlacementTable[row];
        return QRect(r[0], r[1], r[2], r[3]);
    };
    // As at the first start, each frame is then fitted into its cell of the table, borders
    // included, once the window manager has framed the window.
    const auto fit = [rect](QWidget *w, int row) {
        place_frame_once_framed(w, rect(row).topLeft(), default_placement_cell(row));
    };
    // A hidden companion window is shown before it is placed: showing it puts back the place
    // stored at its last hide, which would undo the reset.
    const auto place = [rect, fit](QWidget *w, int row) {
        w->setVisible(true);
        w->move(rect(row).topLeft());
        w->resize(rect(row).size());
        w->raise();
        fit(w, row);
    };

    const QRect main = rect(PlacementMainWindow);
    move(main.topLeft());
    resize(main.size());
    fit(this, PlacementMainWindow);
    if (graphWin)
        place(graphWin, PlacementGraph);
    if (config.dashboardVertical) {
        config.dashboardVertical = false;
        rebuild_dashboard(false);
    }
    if (dataWin)
        place(dataWin, PlacementDashboard);
    if (mapWin) {
        const QRect r = rect(PlacementMap);
        mapWin->setVisible(true);
        // The map's page lays itself out again only when the size really changes.
        mapWin->resize(r.width() - 1, r.height() - 1);
        mapWin->resize(r.size());
        mapWin->move(r.topLeft());
        mapWin->resize(r.size());
        mapWin->raise();
        fit(mapWin, PlacementMap);
    }
    if (controlCenterWin)
        place(controlCenterWin, PlacementControlCenter);
}
