#pragma once
// The program's single main window: the form, the two players (front channel with sound,
// rear channel muted), the playback timers, and the companion windows it creates.

#include <QDateTime>
#include <QDir>
#include <QFileInfoList>
#include <QFileInfo>
#include <QMainWindow>
#include <QMediaPlayer>
#include <QString>
#include <QTimer>

#include "playback_clock.h"

class FileDownloader;
class PlayerFeed;
class QSlider;
class Ui_MainWindow;
struct MovieBlock;
struct VersionFeed;
enum class VersionCheckOutcome;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up steps, in the order the constructor runs them.
    bool offer_clear_all_settings();
    bool allocate_point_arrays();
    bool read_configuration();
    void compute_default_placement();
    void reset_video_lists();

    void set_play_icon(bool isPlaying);
    void show_no_gps_label(bool hasGps);
    void enable_actions(bool disable);
    void update_channel_button();
    void update_settings_button(bool exists);
    bool settings_file_exists(bool useDefault);
    void set_export_image_button(int imageType);
    void restore_pip_geometry();
    // Puts the picture-in-picture at its default share of the main picture when no stored
    // rectangle was restored (the first run): at construction the main picture has no real
    // size yet, and a quarter of it would be a thumbnail, saved as such at close.
    void place_default_pip();
    void save_pip_geometry();
    void read_window_visibility(bool *graph, bool *map, bool *dashboard, bool *controlCenter);
    void update_sync_icons(bool locked);
    // The dashboard created again in the given orientation (mainwindow_desk.cpp), and the
    // short move (and, with a non-zero size, resize) animation of "Clean Up".
    void rebuild_dashboard(bool vertical);
    void animate_window(QWidget *w, int x, int y, int width, int height);
    void get_newest_version(bool automatic);
    void save_window_state();
    void restore_main_window_state();
    void apply_saved_av_settings(MainWindow *window);
    void apply_av_settings();
    // The video widget keeps or ignores the frame's aspect ratio, as aspectMaintain says.
    void set_aspect_ratio_mode();
    // True when a load ran (see load_videos).
    bool load_folder(const QString &folder);
    // The videos the "--input=" arguments name: the window is shown, then they load.
    void process_command_line(const QStringList &arguments);
    // Audio events (audio_events.cpp): whether ffprobe exists, with a warning when not; the
    // analysis of the enabled videos not analysed yet (false without ffprobe).
    bool check_ffprobe();
    bool process_audio();
    // The load pipeline (mainwindow_load.cpp) and its doors (mainwindow_open.cpp).
    // undecodable: files of the folder left out for the characters in their names, named in
    // the warning at the end of the load. False when no load ran: one was running, the window
    // is closing, or the user kept geotags that the load would have thrown away.
    bool load_videos(const QFileInfoList &files, const QDir &folder, const QStringList &undecodable = QStringList());
    // Before geotags not yet exported are thrown away (a load, quitting): the user's choice
    // of Export..., Discard or Cancel; true when the caller may go on.
    bool confirm_discarding_geotags();
    // The load itself, with load_in_progress() set throughout.
    void run_load(const QFileInfoList &files, const QDir &folder, const QStringList &undecodable);
    // The camera families that take a load over before the ordinary pairing, else the
    // ordinary pairing, side files and probe chain.
    bool pair_videos_and_load_gps_data(const QFileInfoList &files, const QDir &folder);
    bool analyze_videos();
    void set_playlists_and_wait(int count);
    void open_folder();
    void open_files();

    // Playback (timers, tick, rates).
    void start_playback();
    void pause_playback();
    void play_players();
    // Length of the current video in playback milliseconds (time-lapse factor applied).
    qint64 video_duration_ms() const;
    // Every load calls both before it fills the blocks: the rate goes back to "1x", and the
    // sample of the previous load no longer serves as the playback loop's fallback.
    void reset_playback_rate();
    void reset_current_sample();
    // The first-channel player (video surface, sound) and the muted second-channel player.
    QMediaPlayer *front_player() const { return player1; }
    QMediaPlayer *rear_player() const { return player2; }
    // Read by the cross-window entry points (window_forwarders.h).
    Ui_MainWindow *form() const { return ui; }
    bool is_playing() const { return playing; }
    int channel_mode() const { return channelMode; }
    QDateTime video_end_time() const { return videoEndTime; }
    // The playback tick; a null event runs one full tick at once (the forced refresh).
    void timerEvent(QTimerEvent *event) override;
    // Makes the block current and leaves the players playing.
    void select_video(int block);
    void fill_jump_to_list();
    // The Jump To box's least width for its Vmax entry and the widest a load can bring.
    void fit_jump_to_width(const QString &vmaxEntry);
    void update_channel_actions(int block, int layout);
    // The current video shows both channels (front/rear with picture-in-picture).
    bool is_dual_channel() const;
    // Nudges the widget's geometry so that its video surface lays itself out again.
    void layout_video_widget(QWidget *widget);
    // The video area (mainwindow_view.cpp): the main video fitted to the area, one zoom or pan
    // step of either picture, the channel layout cycle and the arrow-key frame steps.
    void fit_video_widgets(QWidget *w, int frameWidth, int frameHeight);
    void zoom_main_video(int step);
    void zoom_pip_video(bool zoomIn);
    void switch_channels();
    void step_backward();
    void step_forward();
    void copy_position_to_clipboard();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The labels, slider and companion-window fields of a video the players moved on to.
    void show_video_info(int block);
    // The "n of m videos" label: play-order position and length.
    void show_track_number();
    // Both players to a position given by the user or another window; a video that is still
    // loading is then not moved to the start skip.
    void seek_players(qint64 position);
    // Moves `steps` videos along the play order from the one the video slider shows
    // (back when negative), stopping at either end.
    void jump_videos(int steps);
    // A notice over the main window that hides itself after the given seconds.
    void show_flash_message(const QString &text, int seconds);
    // Asks the street-address service for the position; returns when addressText holds the
    // answer, or after five seconds with "No response from server".
    void lookup_address(double latitude, double longitude);
    // Runs addexif on a JPEG (position and comment into its EXIF data) and waits for it;
    // false when addexif is not installed (mainwindow_video_tools.cpp).
    bool add_exif_data(const char *sourceFilename, const char *destFilename, const char *comment, double lat,
                       double lon, double alt);

    // The resource folder beside the program (sounds, geoid grid, the user's manual).
    QString resourcesDir;

public slots:
    void mediaStateChanged(QMediaPlayer::State state);
    void durationChanged(qint64 duration);
    void handleError();
    void position_changed_slot(qint64 position);
    void media_status_changed_slot(QMediaPlayer::MediaStatus status);
    void play_next_slot();
    // The front player finished with the video at play-order position `index` (played it to
    // the end or refused it): the next one goes in, or after the last one both playlists
    // stand before their first entries; unless something else moved on already.
    void advance_after_end(int index);
    // The last video of the play order played to its end: its last picture stays, paused,
    // with the slider at the end.
    void hold_last_frame();
    // The front playlist moved to another entry: by itself at the end of a video or past one
    // it cannot play, or because a video was selected. The labels, the rear playlist and the
    // companion windows follow the entry it holds.
    void front_playlist_moved_slot(int index);
    // The player 1 video now in the players came in from its beginning.
    void front_media_changed_slot();
    void resize_done_slot();
    // The update check's feed has arrived (mainwindow_help.cpp).
    void loadFile();

    void open_folder_slot();
    void open_files_slot();
    void export_data_slot();
    // Direct exports of the enabled videos' tracks; no menu reaches them.
    void export_csv_slot();
    void export_gpx_slot();
    void export_kml_slot();
    void file_close_slot();
    void graph_dialog_slot();
    void map_dialog_slot();
    void control_center_dialog_slot();
    void bring_to_front_slot();
    void reset_windows_slot();
    void cleanup_windows_slot();
    void fullscreen_slot();
    void sync_windows_slot();
    void sync_windows_toggle_slot();
    void dashboard_vert_slot();
    void dashboard_horiz_slot();
    void about_slot();
    void preferences_slot();
    void show_users_manual_slot();
    void shortcuts_slot();
    void get_newest_version_slot();
    void export_screenshot_slot();
    // Saves the video area as an image named after the video, position and time; from a
    // keyboard shortcut into the stored folder without asking.
    void export_screenshot(bool fromKeyboardShortcut);
    void export_movie_slot();
    void switch_channels_slot();
    void merge_movies_slot();
    void audio_events_slot();
    void reset_view_slot();
    void zoomIn1_slot();
    void zoomOut1_slot();
    void zoomIn2_slot();
    void zoomOut2_slot();

    void pause_button_slot();
    void backY_button_slot();
    void backX_button_slot();
    void forwardX_button_slot();
    void forwardY_button_slot();
    void instant_replay_slot();
    void faster_slot();
    void slower_slot();
    void make_geotag_slot();
    void address_downloaded_slot();
    void delete_settings_slot();
    void show_in_finder_slot();
    void save_settings_slot();
    void set_position_slot(int position);
    void seek_slider_value_changed_slot(int value);
    void seek_slider_pressed_slot();
    void seek_slider_released_slot();
    void master_slider_value_changed_slot(int value);
    void master_slider_released_slot();
    void master_slider_moved_slot(int value);
    void jump_to_activated_slot(int index);
    void volume_changed_slot(int volume);
    void mute_clicked_slot();
    void brightness_changed_slot(int brightness);
    void brightness_reset_slot();
    void contrast_changed_slot(int contrast);
    void contrast_reset_slot();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // A door that loads nothing brings the window back and lets playback go on.
    void resume_after_door(bool wasPlaying);
    // Fits and shows the second channel's picture-in-picture, or hides it (one channel).
    void show_pip_widget(const MovieBlock &b);
    void show_video_labels(int block, bool sizeOnlyForSecondChannel);
    void prepare_widgets();
    void step_video(bool forward);
    QPoint area_point(const QPointF &windowPos) const;
    // Shows the rate row on the form and gives it to both players; the fast timer follows.
    void apply_rate_row(int row);
    void connect_form();
    // Stops the playback timers and shows the play icon, leaving the players alone (at the
    // end of the play order they are stopping by themselves).
    void stop_playback_timers();
    // A click on the seek or video slider jumps there instead of paging.
    void jump_slider_to_click(QSlider *slider);
    void create_companion_windows();
    void show_companion_windows();
    // The update check (mainwindow_help.cpp): what the feed means, and its message box.
    void evaluate_version_feed(const VersionFeed &feed);
    void show_version_check_outcome(VersionCheckOutcome outcome);

    // The downloader of the check under way (none once it is evaluated), and its mode.
    FileDownloader *versionDownloader = nullptr;
    bool automaticVersionCheck = false;

    bool autoloadConsidered = false;
    // The command line names videos: the first show does not autoload.
    bool commandLineLoad = false;
    // A player did not load the first video of the load under way: said once the load ends.
    bool playerTimeoutPending = false;
    // "Clean Up" or "Reset All Window Positions" is under way.
    bool arrangingWindows = false;
    int refreshTimerId = 0;
    int fastTimerId = 0;
    int dashTimerId = 0;
    bool playing = false;
    bool resumeAfterSeek = false; // playing when the seek slider was pressed
    // The player 1 video came in from its beginning and nothing has moved it since: the
    // start skip applies once it has loaded.
    bool startSkipPending = false;
    // The players hold the last picture of the play order (hold_last_frame): Play starts
    // that video again from its beginning, and the slider stays at the end until then.
    bool endHeld = false;
    bool nonUnitRate = false;
    int rateIndex = 5;
    int channelMode = 2;
    // Dragging a picture: the press point in window coordinates, both pictures' rectangles
    // at the press, and which picture follows the pointer.
    QPoint dragPressPos;
    QRect dragMainStart;
    QRect dragPipStart;
    bool draggingMain = false;
    bool draggingPip = false;
    bool pipAtDefault = false; // no stored picture-in-picture rectangle: placed at the first load
    bool settingsFileExists = false;
    QFileInfo currentVideoFile;
    QDateTime videoEndTime;
    Ui_MainWindow *ui = nullptr;
    QMediaPlayer *player1 = nullptr;
    QMediaPlayer *player2 = nullptr;
    // The players take their media from the playlists through these (player_feed.h).
    PlayerFeed *frontFeed = nullptr;
    PlayerFeed *rearFeed = nullptr;
    QTimer resizeTimer;
    // Geotag capture (mainwindow_geotag.cpp).
    QString addressText;
    FileDownloader *addressDownloader = nullptr;
    bool addressReceived = false;
    bool makingGeotag = false; // a second G during the address wait is refused
    // Track point of the last sample a tick found (mainwindow_playback.cpp).
    SamplePoint lastSamplePoint;
};
