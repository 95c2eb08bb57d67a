#pragma once
// The program's single main window: the form, the two players (front channel with sound,
// rear channel muted), the playback timers, and the companion windows it creates.

#include <QDateTime>
#include <QFileInfo>
#include <QMainWindow>
#include <QMediaPlayer>
#include <QString>
#include <QTimer>

class Ui_MainWindow;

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
    void save_pip_geometry();
    void read_window_visibility(bool *graph, bool *map, bool *dashboard, bool *controlCenter);
    void update_sync_icons(bool locked);
    void get_newest_version(bool automatic);
    void save_window_state();
    void restore_main_window_state();
    void apply_saved_av_settings(MainWindow *window);
    void apply_av_settings();
    void load_folder(const QString &folder);
    void process_command_line(const QStringList &arguments);

    // Playback (timers, tick, rates).
    void start_playback();
    void pause_playback();
    void play_players();
    // Makes the block current and leaves the players playing.
    void select_video(int block);

    QString gpsCacheDir;

public slots:
    void mediaStateChanged(QMediaPlayer::State state);
    void durationChanged(qint64 duration);
    void handleError();
    void position_changed_slot(qint64 position);
    void media_status_changed_slot(QMediaPlayer::MediaStatus status);
    void resize_done_slot();

    void open_folder_slot();
    void open_files_slot();
    void export_data_slot();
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

private:
    void prepare_widgets();
    void connect_form();
    void create_companion_windows();
    void show_companion_windows();

    bool autoloadConsidered = false;
    bool closingDown = false; // the close routine runs once
    int refreshTimerId = 0;
    int fastTimerId = 0;
    int dashTimerId = 0;
    bool playing = false;
    bool nonUnitRate = false;
    int rateIndex = 5;
    int channelMode = 2;
    bool settingsFileExists = false;
    QString resourcesDir;
    QFileInfo currentVideoFile;
    QDateTime videoEndTime;
    Ui_MainWindow *ui = nullptr;
    QMediaPlayer *player1 = nullptr;
    QMediaPlayer *player2 = nullptr;
    QTimer resizeTimer;
};
