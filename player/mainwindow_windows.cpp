// The main window's own state across runs: closing writes what the next start restores
// (run counter, geometry, which companion windows were open); showing puts it back.

#include "mainwindow.h"
#include "current_block.h"
#include "video_geometry.h"
#include "ui_mainwindow.h"

#include "configuration.h"
#include "control_center_dialog.h"
#include "data_dialog.h"
#include "default_placement.h"
#include "graph_dialog.h"
#include "map_dialog.h"
#include "screen_areas.h"
#include "settings_file.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "window_effects.h"
#include "window_forwarders.h"
#include "window_pointers.h"
#include "window_state_keys.h"

#include <QCloseEvent>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

void MainWindow::compute_default_placement()
{
    // The strip under the main window takes the horizontal dashboard (the reset shows that
    // one) and the graph window at their least heights; every window gets the room its
    // texts need in the running fonts.
    DeskLeastSizes least;
    least.stripClientHeight = qMax(int(dataDialog::kHorizontalHeight), graphWin ? graphWin->minimumHeight() : 0);
    least.dashboardClientHeight = dataDialog::kHorizontalHeight;
    least.graphClientWidth = graphWin ? graphWin->minimumWidth() : 0;
    // The map shows its controls when wider than they need, after the window manager's
    // borders (a pixel or two each side, which the places do not count) are taken off.
    constexpr int kBorderAllowance = 6;
    least.sideClientWidth = qMax(mapWin ? mapWin->controls_min_width() + 1 + kBorderAllowance : 0,
                                 controlCenterWin ? controlCenterWin->minimumSizeHint().width() : 0);
    least.controlCenterClientHeight = controlCenterWin ? controlCenterWin->minimumSizeHint().height() : 0;
    // The map is as high as it is with its controls shown, where its column is wide enough
    // for them.
    least.mapClientHeight = mapWin ? qMax(mapWin->minimumHeight(), mapWin->controls_min_height()) : 0;
    if (mapWin) {
        least.mapHeightAt = [this](int clientWidth) {
            return mapWin->least_height_at(clientWidth - kBorderAllowance);
        };
    }
    least.mainClientWidth = minimumSizeHint().width();
    // The control center's welcome reads whole, without scrolling, at the width it is given.
    if (controlCenterWin) {
        least.controlCenterHeightAt = [this](int clientWidth) {
            return controlCenterWin->client_height_showing_welcome(clientWidth);
        };
    }
    ::fit_default_placement(this, least);
}

void MainWindow::file_close_slot()
{
    if (closingDown || !confirm_discarding_geotags())
        return;
    closingDown = true;
    save_window_state();

    if (mapWin && mapWin->isVisible()) {
        mapWin->save_geometry();
        mapWin->close();
        mapWin = nullptr;
    }
    if (dataWin && dataWin->isVisible()) {
        dataWin->close();
        dataWin = nullptr;
    }
    if (graphWin && graphWin->isVisible()) {
        graphWin->close();
        graphWin = nullptr;
    }
    if (controlCenterWin && controlCenterWin->isVisible()) {
        controlCenterWin->close();
        controlCenterWin = nullptr;
    }
    for (int *id : {&refreshTimerId, &fastTimerId, &dashTimerId}) {
        if (*id)
            killTimer(*id);
        *id = 0;
    }
    playing = false;
    // A load that was waiting when the window closed may take a moment to unwind; the
    // pictures and the sound end now.
    player1->stop();
    player2->stop();
    // The point, audio and text arrays are released by the destructor, once the event loop
    // has returned: a reader or a process wait below this call may still write into them.
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    file_close_slot();
    // The user kept geotags that quitting would have thrown away: the window stays.
    if (closingDown)
        event->accept();
    else
        event->ignore();
}

void MainWindow::save_window_state()
{
    std::unique_ptr<QSettings> settings = open_settings();
    settings->setValue(group_key(kConfigurationGroup, kStartupCountKey), config.startupCount + 1);
    settings->beginGroup(QLatin1String(kMainWindowGroup));
    settings->setValue(QLatin1String(kSizeKey), size());
    settings->setValue(QLatin1String(kPosKey), pos());
    settings->endGroup();
    save_pip_geometry();
    if (mapWin)
        settings->setValue(group_key(mapGroupName, kMapVisibleKey), mapWin->isVisible());
    if (graphWin)
        settings->setValue(group_key(graphWin->windowTitle(), kGraphVisibleKey), graphWin->isVisible());
    if (dataWin)
        settings->setValue(group_key(dataWin->windowTitle(), kDashboardVisibleKey), dataWin->isVisible());
    if (controlCenterWin)
        settings->setValue(group_key(controlCenterWin->windowTitle(), kControlCenterVisibleKey),
                           controlCenterWin->isVisible());
    settings->sync();
}

void MainWindow::read_window_visibility(bool *graph, bool *map, bool *dashboard, bool *controlCenter)
{
    std::unique_ptr<QSettings> settings = open_settings();
    *graph = graphWin && settings->value(group_key(graphWin->windowTitle(), kGraphVisibleKey), true).toBool();
    *map = mapWin && settings->value(group_key(mapGroupName, kMapVisibleKey), true).toBool();
    *dashboard = dataWin && settings->value(group_key(dataWin->windowTitle(), kDashboardVisibleKey), true).toBool();
    if (controlCenterWin)
        *controlCenter =
            settings->value(group_key(controlCenterWin->windowTitle(), kControlCenterVisibleKey), true).toBool();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show places the window and may autoload: a later show (after the window
    // was minimised) must not jump back to the place it had at start-up, nor load again.
    if (autoloadConsidered)
        return;
    autoloadConsidered = true;
    restore_main_window_state();
    if (config.autoload && nBlocks == 0 && !commandLineLoad)
        load_folder(config.autoloadDir);
}

void MainWindow::restore_main_window_state()
{
    const int *row = defaultPlacementTable[PlacementMainWindow];
    const QSize defaultSize(row[2], row[3]);
    const QPoint defaultPos(row[0], row[1]);
    std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QLatin1String(kMainWindowGroup));
    resize(firstRun ? defaultSize : settings->value(QLatin1String(kSizeKey), defaultSize).toSize());
    const QPoint place = firstRun ? defaultPos : settings->value(QLatin1String(kPosKey), defaultPos).toPoint();
    syncMoveGuard = true;
    move(place);
    syncMoveGuard = false;
    settings->endGroup();
    // The first run's place is made whole on the screen once the window manager's frame is known.
    place_frame_once_framed(this, place, firstRun ? default_placement_cell(PlacementMainWindow) : QRect());
    // A place on a monitor that is no longer there is out of reach.
    keep_on_screens(this);
    config.syncWindows = settings->value(group_key(kConfigurationGroup, kSyncWindowsKey), false).toBool();
    ui->arrangeWindowsAction->setChecked(config.syncWindows);
    update_sync_icons(config.syncWindows);
}

void MainWindow::update_sync_icons(bool locked)
{
    const QIcon icon(locked ? QStringLiteral(":/images/sync_lock24.png")
                            : QStringLiteral(":/images/sync_unlock24.png"));
    ui->arrangeWindowsAction->setIcon(icon);
    ui->arrangeWindowsToolbarAction->setIcon(icon);
}

void MainWindow::graph_dialog_slot()
{
    if (!graphWin)
        return;
    graphWin->show();
    raise_main_window(graphWin);
}

void MainWindow::map_dialog_slot()
{
    if (!mapWin)
        return;
    mapWin->show();
    raise_main_window(mapWin);
}

void MainWindow::control_center_dialog_slot()
{
    if (!controlCenterWin)
        return;
    controlCenterWin->show();
    raise_main_window(controlCenterWin);
}

void MainWindow::restore_pip_geometry()
{
    const QRect main = ui->videoWidget->frameGeometry();
    const QSize defaultSize(main.width() / 4, main.height() / 4);
    const QPoint defaultPos = main.topLeft() + QPoint(3, 3);
    std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QLatin1String(kPipGroup));
    const bool stored = settings->contains(QLatin1String(kSizeKey)) && settings->contains(QLatin1String(kPosKey));
    QSize size = settings->value(QLatin1String(kSizeKey), defaultSize).toSize();
    QPoint pos = settings->value(QLatin1String(kPosKey), defaultPos).toPoint();
    settings->endGroup();
    pipAtDefault = !stored || !stored_pip_usable(pos, size);
    if (pipAtDefault) {
        size = defaultSize;
        pos = defaultPos;
    }
    ui->videoWidget2->move(pos);
    ui->videoWidget2->resize(size);
    ui->videoWidget2->raise();
}

void MainWindow::place_default_pip()
{
    if (!pipAtDefault)
        return;
    const MovieBlock *b = current_movie_block();
    const QRect pip = default_pip_rect(ui->videoWidget->frameGeometry(), b ? b->frameWidth : 0,
                                       b ? b->frameHeight : 0);
    ui->videoWidget2->move(pip.topLeft());
    ui->videoWidget2->resize(pip.size());
    // Before the window is first shown the main picture's size is not yet the real one; the
    // fit once it is up places the picture-in-picture again.
    if (isVisible())
        pipAtDefault = false;
}

void MainWindow::save_pip_geometry()
{
    if (nBlocks == 0)
        return;
    std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QLatin1String(kPipGroup));
    settings->setValue(QLatin1String(kSizeKey), ui->videoWidget2->frameGeometry().size());
    settings->setValue(QLatin1String(kPosKey), ui->videoWidget2->frameGeometry().topLeft());
    settings->endGroup();
    settings->sync();
}

void MainWindow::update_channel_button()
{
    static const char *const icons[] = {":/images/front_rear24.png", ":/images/rear_front24.png",
                                        ":/images/front24.png", ":/images/rear24.png"};
    if (channelMode >= 0 && channelMode < 4)
        ui->switchToolbarAction->setIcon(QIcon(QString::fromLatin1(icons[channelMode])));
    const MovieBlock &b = blocks[currentBlock];
    ui->switchToolbarAction->setEnabled(!b.movieFile.filePath().isEmpty() && !b.movieFile2.filePath().isEmpty());
}

bool MainWindow::settings_file_exists(bool useDefault)
{
    settingsFileExists = QFileInfo::exists(video_settings_file_path(useDefault, blocks[currentBlock].movieFile));
    return settingsFileExists;
}

void MainWindow::update_settings_button(bool exists)
{
    const bool loaded = nBlocks > 0;
    ui->saveSettingsButton->setIcon(
        QIcon(exists ? QStringLiteral(":/images/disc_green.png") : QStringLiteral(":/images/disc_blue.png")));
    if (exists)
        ui->saveSettingsButton->setToolTip(loaded ? tr("Delete settings for this movie")
                                                  : tr("Delete default settings"));
    else
        ui->saveSettingsButton->setToolTip(loaded ? tr("Save settings for this movie")
                                                  : tr("Save default settings"));
    settingsFileExists = exists;
}

void MainWindow::set_export_image_button(int imageType)
{
    if (imageType == 1) {
        ui->exportImageToolbarAction->setIcon(QIcon(QStringLiteral(":/images/export_jpg24_2.png")));
        ui->exportImageToolbarAction->setToolTip(tr("Export to JPG file"));
    } else {
        ui->exportImageToolbarAction->setIcon(QIcon(QStringLiteral(":/images/export_png24_2.png")));
        ui->exportImageToolbarAction->setToolTip(tr("Export to PNG file"));
    }
}
