// Every action and control of the form, wired to its command.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "window_pointers.h"

#include <QMediaPlaylist>

// Wires the form's actions, buttons and sliders, the front player, its playlist and the resize
// timer to this window's slots. Two local tables pair plain commands with argument-free slots and
// a loop connects each table; signals that carry a value or need an overload chosen are connected
// one by one below. The form, player1 and frontPlaylist have to exist before this runs, as their
// pointers are read here. A second run would double the connections, so that one click would run
// its slot twice.
void MainWindow::connect_form()
{
    // A menu action and its toolbar twin may share a slot, as with opening a folder or the
    // preferences. The window sync is different: the menu action goes to sync_windows_slot, the
    // toolbar one to sync_windows_toggle_slot.
    const struct {
        QAction *action;
        void (MainWindow::*slot)();
    } actions[] = {
        {ui->openFolderAction, &MainWindow::open_folder_slot},
        {ui->openFilesAction, &MainWindow::open_files_slot},
        {ui->exportDataAction, &MainWindow::export_data_slot},
        {ui->quitAction, &MainWindow::file_close_slot},
        {ui->graphWindowAction, &MainWindow::graph_dialog_slot},
        {ui->mapWindowAction, &MainWindow::map_dialog_slot},
        {ui->controlCenterWindowAction, &MainWindow::control_center_dialog_slot},
        {ui->bringToFrontAction, &MainWindow::bring_to_front_slot},
        {ui->resetWindowsAction, &MainWindow::reset_windows_slot},
        {ui->cleanUpWindowsAction, &MainWindow::cleanup_windows_slot},
        {ui->toggleFullscreenAction, &MainWindow::fullscreen_slot},
        {ui->arrangeWindowsAction, &MainWindow::sync_windows_slot},
        {ui->dashboardVerticalAction, &MainWindow::dashboard_vert_slot},
        {ui->dashboardHorizontalAction, &MainWindow::dashboard_horiz_slot},
        {ui->aboutAction, &MainWindow::about_slot},
        {ui->preferencesAction, &MainWindow::preferences_slot},
        {ui->manualAction, &MainWindow::show_users_manual_slot},
        {ui->shortcutsAction, &MainWindow::shortcuts_slot},
        {ui->newVersionAction, &MainWindow::get_newest_version_slot},
        {ui->openFolderToolbarAction, &MainWindow::open_folder_slot},
        {ui->openMovieFilesToolbarAction, &MainWindow::open_files_slot},
        {ui->exportDataToolbarAction, &MainWindow::export_data_slot},
        {ui->exportImageToolbarAction, &MainWindow::export_screenshot_slot},
        {ui->exportMovToolbarAction, &MainWindow::export_movie_slot},
        {ui->switchToolbarAction, &MainWindow::switch_channels_slot},
        {ui->mergeMoviesToolbarAction, &MainWindow::merge_movies_slot},
        {ui->arrangeWindowsToolbarAction, &MainWindow::sync_windows_toggle_slot},
        {ui->audioEventsToolbarAction, &MainWindow::audio_events_slot},
        {ui->preferencesToolbarAction, &MainWindow::preferences_slot},
        {ui->resetViewToolbarAction, &MainWindow::reset_view_slot},
        {ui->zoomIn_1_ToolbarAction, &MainWindow::zoomIn1_slot},
        {ui->zoomOut_1_ToolbarAction, &MainWindow::zoomOut1_slot},
        {ui->zoomIn_2_ToolbarAction, &MainWindow::zoomIn2_slot},
        {ui->zoomOut_2_ToolbarAction, &MainWindow::zoomOut2_slot},
    };
    // triggered comes from the user or from trigger(), not from setChecked(). So rebuild_dashboard
    // can set both orientation checks without starting another rebuild, and unlock_windows has to
    // call sync_windows_slot itself after it unchecks the action.
    for (const auto &entry : actions)
        connect(entry.action, &QAction::triggered, this, entry.slot);

    // A table of its own because the signal is clicked, not triggered; the base class pointer lets
    // different kinds of button stand in it.
    const struct {
        QAbstractButton *button;
        void (MainWindow::*slot)();
    } buttons[] = {
        {ui->pauseButton, &MainWindow::pause_button_slot},
        {ui->backYFilesButton, &MainWindow::backY_button_slot},
        {ui->backXFilesButton, &MainWindow::backX_button_slot},
        {ui->forwardXFilesButton, &MainWindow::forwardX_button_slot},
        {ui->forwardYFilesButton, &MainWindow::forwardY_button_slot},
        {ui->instantReplayButton, &MainWindow::instant_replay_slot},
        {ui->fasterButton, &MainWindow::faster_slot},
        {ui->slowerButton, &MainWindow::slower_slot},
        {ui->geotagButton, &MainWindow::make_geotag_slot},
        {ui->movieToolButton, &MainWindow::show_in_finder_slot},
        {ui->saveSettingsButton, &MainWindow::save_settings_slot},
        {ui->muteButtonMac, &MainWindow::mute_clicked_slot},
        {ui->brightnessResetButton, &MainWindow::brightness_reset_slot},
        {ui->contrastResetButton, &MainWindow::contrast_reset_slot},
    };
    // clicked also carries a checked flag; the slots take no argument, so Qt drops it.
    for (const auto &entry : buttons)
        connect(entry.button, &QAbstractButton::clicked, this, entry.slot);

    // sliderMoved is emitted only while the handle is held down, so a value set by code during
    // playback does not arrive here as a seek.
    connect(ui->seekSlider, &QSlider::sliderMoved, this, &MainWindow::set_position_slot);
    // Unlike sliderMoved, valueChanged also fires when code sets a new value, so this slot runs
    // for both; setting the same value again emits nothing.
    connect(ui->seekSlider, &QSlider::valueChanged, this, &MainWindow::seek_slider_value_changed_slot);
    // Press and release bracket a drag; resumeAfterSeek remembers between them whether playback
    // was running.
    connect(ui->seekSlider, &QSlider::sliderPressed, this, &MainWindow::seek_slider_pressed_slot);
    connect(ui->seekSlider, &QSlider::sliderReleased, this, &MainWindow::seek_slider_released_slot);
    connect(ui->masterSlider, &QSlider::valueChanged, this, &MainWindow::master_slider_value_changed_slot);
    connect(ui->masterSlider, &QSlider::sliderReleased, this, &MainWindow::master_slider_released_slot);
    connect(ui->masterSlider, &QSlider::sliderMoved, this, &MainWindow::master_slider_moved_slot);
    // activated fires only for a choice by the user, even of the entry already shown, so filling
    // the list from code causes no jump. The signal is overloaded, hence the explicit int version.
    connect(ui->jumpToComboBoxMac, QOverload<int>::of(&QComboBox::activated), this,
            &MainWindow::jump_to_activated_slot);
    // These three listen to sliderMoved, so the values apply_av_settings puts on the sliders do
    // not come back as changes by the user.
    connect(ui->volumeSliderMac, &QSlider::sliderMoved, this, &MainWindow::volume_changed_slot);
    connect(ui->brightnessSlider, &QSlider::sliderMoved, this, &MainWindow::brightness_changed_slot);
    connect(ui->contrastSlider, &QSlider::sliderMoved, this, &MainWindow::contrast_changed_slot);

    // Only the front player reports here; no signal of player2 is connected in this method.
    connect(player1, &QMediaPlayer::stateChanged, this, &MainWindow::mediaStateChanged);
    connect(player1, &QMediaPlayer::positionChanged, this, &MainWindow::position_changed_slot);
    connect(player1, &QMediaPlayer::durationChanged, this, &MainWindow::durationChanged);
    // error names both a getter and a signal in QMediaPlayer; the overload with an argument is the
    // signal.
    connect(player1, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this, &MainWindow::handleError);
    connect(player1, &QMediaPlayer::mediaStatusChanged, this, &MainWindow::media_status_changed_slot);
    connect(player1, &QMediaPlayer::currentMediaChanged, this, &MainWindow::front_media_changed_slot);
    // Where playback stands is read from the front playlist, never counted from the ends of
    // videos: the player skips a video it cannot play without an end of its own.
    connect(frontPlaylist, &QMediaPlaylist::currentIndexChanged, this, &MainWindow::front_playlist_moved_slot);
    connect(&resizeTimer, &QTimer::timeout, this, &MainWindow::resize_done_slot);
}
