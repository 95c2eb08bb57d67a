// Commands of the main window whose behaviour arrives with playback, loading, the companion
// windows, the exports and the preferences. They are connected from the start so that the
// form is complete; until then they do nothing.

#include "mainwindow.h"
#include "window_forwarders.h"

void MainWindow::start_playback() {}
void MainWindow::pause_playback() {}
void MainWindow::play_players() {}
void MainWindow::select_video(int) {}
void refresh_main_window() {}
void goto_video_position(int, qint64) {}

void MainWindow::position_changed_slot(qint64) {}
void MainWindow::media_status_changed_slot(QMediaPlayer::MediaStatus) {}
void MainWindow::resize_done_slot() {}
void MainWindow::get_newest_version(bool) {}
void MainWindow::load_folder(const QString &) {}
void MainWindow::process_command_line(const QStringList &) {}

void MainWindow::open_folder_slot() {}
void MainWindow::open_files_slot() {}
void MainWindow::export_data_slot() {}
void MainWindow::bring_to_front_slot() {}
void MainWindow::reset_windows_slot() {}
void MainWindow::cleanup_windows_slot() {}
void MainWindow::fullscreen_slot() {}
void MainWindow::sync_windows_slot() {}
void MainWindow::sync_windows_toggle_slot() {}
void MainWindow::dashboard_vert_slot() {}
void MainWindow::dashboard_horiz_slot() {}
void MainWindow::about_slot() {}
void MainWindow::preferences_slot() {}
void MainWindow::show_users_manual_slot() {}
void MainWindow::shortcuts_slot() {}
void MainWindow::get_newest_version_slot() {}
void MainWindow::export_screenshot_slot() {}
void MainWindow::export_movie_slot() {}
void MainWindow::switch_channels_slot() {}
void MainWindow::merge_movies_slot() {}
void MainWindow::audio_events_slot() {}
void MainWindow::reset_view_slot() {}
void MainWindow::zoomIn1_slot() {}
void MainWindow::zoomOut1_slot() {}
void MainWindow::zoomIn2_slot() {}
void MainWindow::zoomOut2_slot() {}

void MainWindow::pause_button_slot() {}
void MainWindow::backY_button_slot() {}
void MainWindow::backX_button_slot() {}
void MainWindow::forwardX_button_slot() {}
void MainWindow::forwardY_button_slot() {}
void MainWindow::instant_replay_slot() {}
void MainWindow::faster_slot() {}
void MainWindow::slower_slot() {}
void MainWindow::make_geotag_slot() {}
void MainWindow::show_in_finder_slot() {}
void MainWindow::save_settings_slot() {}
void MainWindow::set_position_slot(int) {}
void MainWindow::seek_slider_value_changed_slot(int) {}
void MainWindow::seek_slider_pressed_slot() {}
void MainWindow::seek_slider_released_slot() {}
void MainWindow::master_slider_value_changed_slot(int) {}
void MainWindow::master_slider_released_slot() {}
void MainWindow::master_slider_moved_slot(int) {}
void MainWindow::jump_to_activated_slot(int) {}
void MainWindow::volume_changed_slot(int) {}
void MainWindow::mute_clicked_slot() {}
void MainWindow::brightness_changed_slot(int) {}
void MainWindow::brightness_reset_slot() {}
void MainWindow::contrast_changed_slot(int) {}
void MainWindow::contrast_reset_slot() {}
