#pragma once
// Entry points through which the companion windows, the dialogs and the readers reach the
// main window and each other without knowing their classes. Each one finds its window
// through the window pointers (window_pointers.h) and does nothing when that window does not
// exist. The GPS-cache entry points are in cache_folder.h, file_exists and resources_path in
// program_paths.h, play_order_at in play_order.h, add_point_correction in gps_points.h.

#include <QString>
#include <QtGlobal>

class QDateTime;

// Pushes the configured axis ranges of the seven graphs to the graph window and redraws them.
void apply_graph_ranges();

// Opens Preferences without parent (modal through its form, no local event loop) on the
// tab of that title, as select_tab finds it.
void open_preferences_tab(const QString &tabTitle);

// A forced full refresh of the playback loop, when one is allowed.
void refresh_main_window();
// Makes the block current when it is not, sets both players to the position and keeps
// playback running only when it ran before. The one way a companion window moves playback.
void goto_video_position(int block, qint64 milliseconds);

// The main window's "NO GPS DATA LOADED" notice: hidden when hasGps.
void set_gps_status(bool hasGps);
// Opens the address (read leniently) with the desktop's default handler when it is an
// "http", "https" or local "file" address; nothing is reported when none takes it, nor for
// an address of another scheme, which is not opened.
void open_url(const QString &url);
// The dashboard's gauge, and the control center's video and trip lists with the current
// video marked.
void refresh_current_video_views();
void map_redraw_route();
void map_recreate_marker();
void map_show_geotags();
void map_add_marker(const QString &label, const QString &tooltip, bool available, double latitude, double longitude);
void refresh_jump_to_list();
// Rebuilds the control center's trips and shows their tab.
void refresh_trip_list();
// A geotag at the current playback position.
void make_geotag();
// A notice over the main window for the given seconds.
void show_status_message(const QString &text, int seconds);
void update_export_image_button(int imageType);
// Moves every loaded GPS time by the hours (a change of the UTC offset).
void shift_all_gps_times(float hours);

// A warning box without parent: caption appTitle, the text, one OK button.
void show_warning(const QString &text);
// Makes show_warning the way widget-free code warns the user (warn_user).
void install_warning_box();

// The first-channel player's position (0 when out of range) times the current video's
// time-lapse factor; 0 without a main window.
qint64 playback_position_ms();
// The front player's length of its video in seconds, 0 when unknown or no main window.
double player_length_seconds();
// The main window's channel layout 0..3 (2, front only, without a main window).
int current_channel_mode();

// Start of the current video's recording: the file's end time less the video's length.
// False (nothing written) when its duration is unknown and the player is not playing, or
// without a main window.
bool current_video_start_time(QDateTime *out, int *block);
// Fits the first-channel video into its container, keeping the frame's aspect ratio when
// aspectMaintain is set and the frame size is known.
void fit_video_aspect();
// The control center's trip row holding the video; 0 when none does.
int control_center_row_for_index(int block);
// First video and one past the last of a trip row; false (nothing written) for no such row.
bool control_center_row_range(int row, int *first, int *end);
