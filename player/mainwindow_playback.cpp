// The playback loop: three timers drive the tick that turns the front player's position into a
// date-time and a GPS sample, writes the time, date and speed labels and hands the sample to
// the visible companion windows; the rear player is kept within half a second of the front.
// Also starting, pausing and the playback rate.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "configuration.h"
#include "control_center_dialog.h"
#include "current_block.h"
#include "data_dialog.h"
#include "graph_dialog.h"
#include "load_guard.h"
#include "map_dialog.h"
#include "formatting.h"
#include "play_order.h"
#include "playback_clock.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "window_forwarders.h"
#include "window_pointers.h"

#include <QMediaPlaylist>
#include <QTimerEvent>

namespace {

void stop_timer(QObject *owner, int *id)
{
    if (*id) {
        owner->killTimer(*id);
        *id = 0;
    }
}

} // namespace

void MainWindow::start_playback()
{
    // Nothing plays once the window is closing (a load may still be unwinding).
    if (closingDown)
        return;
    if (frontPlaylist && frontPlaylist->currentIndex() < 0) {
        // After the last video ended the playlist stands before its first entry, and the
        // player would start the first video while the labels show the last: the video the
        // labels show plays again. With no video in the play order there is nothing to play.
        if (currentMBlock < 0 || currentMBlock >= nMBlocks || frontPlaylist->isEmpty()) {
            stop_playback_timers();
            return;
        }
        frontPlaylist->setCurrentIndex(currentMBlock);
        rearPlaylist->setCurrentIndex(currentMBlock);
    }
    if (endHeld) {
        // Held at the end of the last video: it plays again from its beginning, past the
        // start skip as when it came in by itself.
        const MovieBlock *b = current_movie_block();
        const bool skips = b && nMBlocks > 0 && currentBlock != mBlock[0];
        seek_players(skips ? start_skip_ms(config.skip, b->duration) : 0);
    }
    if (nonUnitRate && fastTimerId == 0)
        fastTimerId = startTimer(kFastTickMs, Qt::CoarseTimer);
    if (player1->state() != QMediaPlayer::PlayingState)
        play_players();
    if (refreshTimerId == 0)
        refreshTimerId = startTimer(kRefreshTickMs, Qt::CoarseTimer);
    if (dashTimerId == 0)
        dashTimerId = startTimer(kDashTickMs, Qt::CoarseTimer);
    playing = true;
}

void MainWindow::pause_playback()
{
    if (player1->state() == QMediaPlayer::PlayingState) {
        player1->pause();
        player2->pause();
    }
    stop_playback_timers();
}

void MainWindow::stop_playback_timers()
{
    // The fast timer runs only at another rate than "1x"; stopping it whenever it runs keeps
    // it from outliving a pause.
    stop_timer(this, &fastTimerId);
    stop_timer(this, &refreshTimerId);
    stop_timer(this, &dashTimerId);
    playing = false;
    set_play_icon(false);
}

void MainWindow::play_players()
{
    player1->play();
    layout_video_widget(ui->videoWidget);
    player2->play();
    if (is_dual_channel()) {
        layout_video_widget(ui->videoWidget2);
        ui->videoWidget2->show();
        ui->videoWidget2->raise();
    }
    set_play_icon(true);
}

bool MainWindow::is_dual_channel() const
{
    const MovieBlock *b = current_movie_block();
    return (channelMode == 0 || channelMode == 1) && b && has_both_channels(*b);
}

void MainWindow::layout_video_widget(QWidget *widget)
{
    const QSize size = widget->size();
    const QPoint pos = widget->pos();
    widget->resize(size + QSize(1, 1));
    widget->move(pos + QPoint(2, 2));
    widget->move(pos);
    widget->resize(size);
}

qint64 MainWindow::video_duration_ms() const
{
    const MovieBlock *b = current_movie_block();
    return video_length_ms(b ? b->duration : -1.0f, player1->duration(), b ? b->timeLapseFactor : 1);
}

void MainWindow::timerEvent(QTimerEvent *event)
{
    const int id = event ? event->timerId() : 0;
    if (event && id != refreshTimerId && id != fastTimerId && id != dashTimerId) {
        QMainWindow::timerEvent(event);
        return;
    }
    // "Ignore GPS data": no label, window or player is touched.
    if (config.ignoreGps)
        return;
    const bool fastTick = event && id == fastTimerId;
    const bool dashTick = event && id == dashTimerId;

    const MovieBlock *b = current_movie_block();
    const int lapse = b ? b->timeLapseFactor : 1;
    const qint64 pos = playback_position_ms(player1->position(), lapse, fastTick ? rateIndex : -1);
    const qint64 total = video_duration_ms();
    ui->durationLabel->setText(duration_label_text(pos, total));
    const QDateTime t = playback_date_time(videoEndTime, total, pos, config.timeOffset);
    const int32_t key = gps_search_key(t);

    if (dashTick) {
        // The needle eases over ten calls a second; nothing else happens on this tick.
        if (dataWin && dataWin->isVisible()) {
            const SampleLookup found = find_gps_sample(currentBlock, key, currentSample);
            currentSample = found.sample;
            dataWin->update_speed_heading(t, float(currentSample.speed * config.speedFactor), currentSample.bearing);
        }
        return;
    }

    const SampleLookup found = find_gps_sample(currentBlock, key, currentSample);
    currentSample = found.sample;
    const SamplePoint at = window_sample_point(found, currentBlock, &lastSamplePoint);
    const GpsSample &s = currentSample;
    const QDateTime shown = displayed_date_time(t, config.timeOffset, config.clockBias);
    ui->dateLabel->setText(date_label_text(shown));
    const float speed = float(s.speed * config.speedFactor);
    ui->speedLabel->setText(speed_label_text(speed, config.outUnits));
    const double distance = s.distanceSoFar * config.speedFactor;

    // A forced tick shows a moment that no needle tick follows while paused: the needle stands
    // at its speed at once, as the read-outs below do.
    if (!event && dataWin && dataWin->isVisible())
        dataWin->show_speed_heading(t, speed, s.bearing);
    if (dataWin && dataWin->isVisible())
        dataWin->update_position(shown, s.hasAlt, s.hasHdop, s.hasSats, s.sats, s.lat, s.lon, speed, distance,
                                 s.bearing, float(s.hdop), s.alt);
    if (mapWin && mapWin->isVisible())
        mapWin->update_map_position(s.lat, s.lon, speed, s.bearing);
    if (graphWin && graphWin->isVisible())
        for (int kind = 0; kind < kGraphKindCount; ++kind)
            graphWin->update_graph_cursor(kind, at.block, at.point, shown, s.sats, s.alt, distance, s.bearing, speed,
                                          float(s.hdop), float(s.gforceX), float(s.gforceY), float(s.gforceZ));
    if (controlCenterWin && controlCenterWin->isVisible())
        controlCenterWin->update_geotag_distances(s.hasAlt, at.block, at.point, s.lat, s.lon, s.alt);

    const qint64 first = player1->position();
    if (second_player_needs_resync(first, player2->position()))
        player2->setPosition(first);
}

void refresh_main_window()
{
    // While a load fills the tables no video is current yet: a moment shown then (the
    // companion windows' redraws during a load ask for one) would be a stale one, "0 mph".
    if (mainWin && nBlocks != 0 && !config.ignoreGps && !load_in_progress())
        mainWin->timerEvent(nullptr);
}

void MainWindow::faster_slot()
{
    if (rateIndex == kFastestRateRow)
        return;
    apply_rate_row(faster_rate_row(rateIndex));
}

void MainWindow::slower_slot()
{
    if (rateIndex == 0)
        return;
    apply_rate_row(slower_rate_row(rateIndex));
}

void MainWindow::reset_playback_rate()
{
    apply_rate_row(kUnitRateRow);
}

void MainWindow::apply_rate_row(int row)
{
    rateIndex = qBound(0, row, kPlaybackRateCount - 1);
    const PlaybackRate &rate = playbackRateTable[rateIndex];
    ui->rate->setText(QString::fromLatin1(rate.label));
    player1->setPlaybackRate(rate.factor);
    player2->setPlaybackRate(rate.factor);
    nonUnitRate = rate_needs_fast_tick(rateIndex);
    if (!nonUnitRate)
        stop_timer(this, &fastTimerId);
    // Starting again adds the fast timer at another rate.
    if (playing)
        start_playback();
}

void MainWindow::reset_current_sample()
{
    currentSample = GpsSample();
    lastSamplePoint = SamplePoint();
}
