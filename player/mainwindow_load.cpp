// The load pipeline: from an ordered list of videos and their folder to a complete load
// (blocks paired and filled with their GPS tracks, videos analysed, tracks post-processed,
// companion windows rebuilt, the first video playing). Every door into a load ends here.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "cache_file_io.h"
#include "camera_routes.h"
#include "channel_pairing.h"
#include "configuration.h"
#include "control_center_dialog.h"
#include "data_dialog.h"
#include "folder_listing.h"
#include "gps_postprocess.h"
#include "graph_dialog.h"
#include "load_camera.h"
#include "load_guard.h"
#include "map_dialog.h"
#include "playlists.h"
#include "program_paths.h"
#include "progress_pace.h"
#include "reader_progress_dialog.h"
#include "shared_tables.h"
#include "side_file_search.h"
#include "static_tables.h"
#include "subtitle_extraction.h"
#include "video_analysis.h"
#include "video_selection.h"
#include "window_effects.h"
#include "window_forwarders.h"
#include "window_pointers.h"
#include "window_state_keys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaPlaylist>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSettings>
#include <QTimer>

namespace {

constexpr int kPlayerWaitMs = 5000;

// The closing flag of the window whose load is running; the widget-free steps ask it
// through a plain function.
const bool *loadClosingFlag = nullptr;

bool load_abandoned()
{
    return loadClosingFlag && *loadClosingFlag;
}

// The readers' dialog, which also ends a reader when the window is closing.
class LoadReaderProgress : public ReaderProgressDialog
{
public:
    using ReaderProgressDialog::ReaderProgressDialog;
    bool next_video(int index, int count) override
    {
        return !load_abandoned() && ReaderProgressDialog::next_video(index, count) && !load_abandoned();
    }
    bool keep_going() override
    {
        return !load_abandoned() && ReaderProgressDialog::keep_going() && !load_abandoned();
    }
};

bool player_ready(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia: return true;
    default: return false;
    }
}

// Lets events run until the player has loaded, gave up on the media, or the time is over.
// True when the player loaded in time.
bool wait_for_player(QMediaPlayer *player, const bool &closing)
{
    QElapsedTimer clock;
    clock.start();
    while (!closing && clock.elapsed() < kPlayerWaitMs) {
        const QMediaPlayer::MediaStatus status = player->mediaStatus();
        if (player_ready(status))
            return true;
        // A file the player cannot read will not load by waiting longer.
        if (status == QMediaPlayer::InvalidMedia)
            return false;
        QEventLoop pause;
        QTimer::singleShot(10, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return closing || player_ready(player->mediaStatus());
}

int total_points()
{
    int sum = 0;
    for (int i = 0; i < qBound(0, int(nBlocks), kMaxBlocks); ++i)
        sum += qMax(0, int(blocks[i].nPoints));
    return sum;
}

} // namespace

void MainWindow::set_playlists_and_wait(int count)
{
    frontPlaylist->clear();
    rearPlaylist->clear();
    if (count <= 0)
        return;
    count = qMin(count, int(kMaxBlocks));
    for (int i = 0; i < count; ++i) {
        frontPlaylist->addMedia(playlist_entry(blocks[i].movieFile));
        rearPlaylist->addMedia(playlist_entry(blocks[i].movieFile2));
        keep_load_responsive();
        if (closingDown)
            return;
    }
    // One player at a time: the front's first video goes in, then the rear's. A player that
    // does not load is told once the load has ended: a box now would stand over an empty
    // window and hold the load until it is answered.
    frontPlaylist->setCurrentIndex(0);
    const bool frontLoaded = wait_for_player(player1, closingDown);
    if (closingDown)
        return;
    playerTimeoutPending = !frontLoaded;
    rearPlaylist->setCurrentIndex(0);
    if (!blocks[0].movieFile2.filePath().isEmpty()) {
        const bool rearLoaded = wait_for_player(player2, closingDown);
        if (closingDown)
            return;
        playerTimeoutPending = playerTimeoutPending || !rearLoaded;
    }
}

bool MainWindow::pair_videos_and_load_gps_data(const QFileInfoList &files, const QDir &folder)
{
    // A copy of a video's text stream that the route check made is the one the ordinary route's
    // last-resort reader reads: ffmpeg runs once for each video.
    const SubtitleExtractor extract = extract_once(extract_subtitles);
    // The route check's finding of the probe chain goes on to the ordinary route as well: the
    // chain is asked once a load, and the probe video read once.
    LoadCamera camera;
    {
        LoadReaderProgress progress(this);
        if (load_through_camera_route(
                this, progress, files, folder, [this](int n) { set_playlists_and_wait(n); }, extract, &camera))
            return true;
    }
    const int n = pair_channels(files, folder);
    set_playlists_and_wait(n);
    if (closingDown)
        return true;
    probe_index = n / 2;
    LoadReaderProgress progress(this);
    load_gps_data_for_videos(this, progress, folder, n, load_abandoned, extract, &camera);
    return true;
}

bool MainWindow::analyze_videos()
{
    QString ffmpeg;
    if (!find_ffmpeg(&ffmpeg))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Unreadable clips take one ffmpeg run each: the analysis can be cancelled, and what was
    // analysed until then stays.
    QProgressDialog dialog(tr("Analyzing..."), tr("Cancel"), 0, nBlocks, this);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    // It stays up past the last video: the runs that follow still report and can be cancelled.
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setValue(0);
    ProgressPace pace;
    // The bar always stands at the video the text names. The text goes first: a modal
    // dialog's setValue() lets events run, and they must see the two agree.
    const auto show_video = [&](int i) {
        dialog.setLabelText(QStringLiteral("Analyzing %1 of %2...").arg(i + 1).arg(nBlocks));
        dialog.setValue(i + 1);
        QCoreApplication::processEvents();
    };
    analyze_loaded_videos(
        ffmpeg,
        [&](int i) {
            if (i >= 0 && !pace.due(i, nBlocks))
                return;
            if (i >= 0) {
                show_video(i);
            } else {
                dialog.setLabelText(QStringLiteral("Finishing..."));
                QCoreApplication::processEvents();
            }
        },
        [this] { return closingDown; }, [&] { return closingDown || dialog.wasCanceled(); },
        // A run starting behind a file ffmpeg could not read says where it has got to.
        show_video);
    QApplication::restoreOverrideCursor();
    return true;
}

bool MainWindow::confirm_discarding_geotags()
{
    return !controlCenterWin || controlCenterWin->confirm_discarding_geotags(this);
}

bool MainWindow::load_videos(const QFileInfoList &files, const QDir &folder, const QStringList &undecodable)
{
    // One load at a time: a door used while a load runs is refused.
    if (load_in_progress() || closingDown)
        return false;
    // The load empties the geotag table.
    if (!confirm_discarding_geotags())
        return false;
    playerTimeoutPending = false;
    run_load(files, folder, undecodable);
    if (playerTimeoutPending && !closingDown)
        QMessageBox::warning(this, appTitle,
                             tr("Timeout occurred while trying to load or play a video. The most likely cause is that "
                                "the video codec is not compatible with the system's video playback framework. You "
                                "will not be able to see the video but you will be able to see the navigation data, "
                                "if it is from a compatible dashcam model."));
    playerTimeoutPending = false;
    return true;
}

void MainWindow::run_load(const QFileInfoList &files, const QDir &folder, const QStringList &undecodable)
{
    LoadInProgress running;
    // Between the long steps events run now and then; a window closed meanwhile ends the load.
    const auto responsive = [this] {
        QCoreApplication::processEvents();
        return !closingDown;
    };
    FolderListingScope listings;
    begin_cache_writes_of_load();
    loadClosingFlag = &closingDown;
    struct ClearFlag {
        ~ClearFlag() { loadClosingFlag = nullptr; }
    } clearFlag;

    pause_playback();
    reset_current_sample();
    reset_playback_rate();
    if (dataWin)
        dataWin->show_vehicle();
    open_settings()->setValue(QLatin1String(kMovieDirectoryKey), folder.absolutePath());
    reset_video_lists();
    if (graphWin)
        graphWin->set_audio_events_label(-1);

    pair_videos_and_load_gps_data(files, folder);
    if (closingDown)
        return;
    const bool analysed = analyze_videos();
    if (closingDown)
        return;
    if (!analysed) {
        QMessageBox::warning(this, appTitle,
                             tr("Warning: One or more videos did not have a valid duration. Examine "
                                "the video list in the Control Center window and note the FIRST "
                                "video with a duration of 00m-1s. Reload all videos except the "
                                "FIRST one with a duration of 00m-1s."));
        raise_main_window(this);
    }
    if (nBlocks == 0) {
        QMessageBox::warning(this, appTitle,
                             tr("You are trying to load one or more unpaired 2nd channel videos. You "
                                "must load the 1st channel videos and then the corresponding 2nd "
                                "channel videos will be loaded automatically. You cannot load a 2nd "
                                "channel video by itself."));
        raise_main_window(this);
        return;
    }
    if (config.ignoreGps)
        for (int i = 0; i < nBlocks; ++i)
            blocks[i].nPoints = 0;
    // As the readers left the tracks: the post-processing may drop points of a full one.
    const QStringList atPointLimit = videos_at_point_limit();
    const QStringList sideFilesNotRead = side_files_not_read();

    ui->videoWidget->show();
    ui->videoWidget2->raise();
    ui->widget->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 0);"));
    process_gps_data();
    if (!responsive())
        return;
    compute_global_stats();

    if (controlCenterWin) {
        controlCenterWin->show();
        controlCenterWin->refresh_after_load();
        if (!responsive())
            return;
    }
    const bool hasPoints = total_points() > 0;
    if (hasPoints && graphWin) {
        graphWin->set_current_tab(0);
        graphWin->draw_graph_curve(GraphSpeed);
        if (!responsive())
            return;
    }

    currentMBlock = 0;
    currentBlock = 0;
    ui->trackNumberLabel->setText(tr("%1 of %2 videos").arg(1).arg(nMBlocks));
    ui->masterSlider->setRange(0, qMax(0, int(nMBlocks) - 1));
    ui->masterSlider->setTickPosition(QSlider::TicksBelow);
    ui->masterSlider->setTickInterval(1);
    ui->openFolderToolbarAction->setToolTip(QString());
    ui->openMovieFilesToolbarAction->setToolTip(QString());
    enable_actions(false);
    fit_video_aspect();
    place_default_pip();
    const MovieBlock &first = blocks[0];
    if (dataWin)
        dataWin->set_fields_visible(first.hasAlt, first.hasHdop, first.hasSats);
    if (graphWin)
        graphWin->set_graph_tabs(first.hasAlt, first.hasHdop, first.hasSats, first.hasGforce);
    update_channel_actions(0, 0);
    fill_jump_to_list();
    if (!responsive())
        return;
    if (dataWin)
        dataWin->update_speed_range();
    if (mapWin)
        mapWin->show_route();
    if (!responsive())
        return;
    show_no_gps_label(hasPoints);
    reset_playback_rate();
    reset_current_sample();
    select_video(0);
    if (is_dual_channel()) {
        ui->videoWidget2->show();
        ui->videoWidget2->raise();
    }
    raise_main_window(this);
    // A load into a window not shown yet fitted the picture to a window without its real
    // size: fit it again once the window is up.
    if (!isVisible())
        QTimer::singleShot(0, this, [this] {
            if (!closingDown && nBlocks > 0) {
                fit_video_aspect();
                place_default_pip();
            }
        });

    // What the load could not use is named rather than passed over in silence: videos past the
    // limit of a load, files whose names cannot be opened, videos ffmpeg could not describe, GPS
    // side files that could not be read and tracks cut at the point limit.
    LoadLeftOut leftOut;
    leftOut.beyondBlockLimit = fronts_beyond_limit(files);
    leftOut.undecodable = undecodable;
    leftOut.withoutDuration = analysed ? videos_without_duration() : QStringList();
    leftOut.sideFilesNotRead = sideFilesNotRead;
    leftOut.atPointLimit = atPointLimit;
    const QString leftOutText = load_left_out_text(leftOut);
    if (!leftOutText.isEmpty() && !closingDown)
        QMessageBox::warning(this, appTitle, leftOutText);
}
