// Moving through the videos and within one: the players' media status (skip at the start,
// the next video at the end, stop after the last), the seek and video sliders, instant
// replay, the previous/next buttons, play/pause and revealing the current file.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "configuration.h"
#include "control_center_dialog.h"
#include "current_block.h"
#include "data_dialog.h"
#include "graph_dialog.h"
#include "load_guard.h"
#include "play_order.h"
#include "player_feed.h"
#include "playback_clock.h"
#include "reveal_in_finder.h"
#include "shared_tables.h"
#include "time_offset.h"
#include "window_forwarders.h"
#include "window_pointers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMediaPlaylist>
#include <QSignalBlocker>
#include <QSlider>
#include <QtMath>

namespace {

// The slider value under a click at x of a slider `width` pixels wide.
int slider_value_at(const QSlider *slider, int x)
{
    const double span = double(slider->maximum()) - slider->minimum();
    return int(qFloor(slider->minimum() + span * x / slider->width() + 0.5));
}

} // namespace

void MainWindow::show_video_info(int block)
{
    if (!is_loaded_block(block))
        return;
    const MovieBlock &b = blocks[block];
    currentVideoFile = b.movieFile;
    currentBlock = block;
    update_channel_actions(block, channelMode);

    // Both playlists stand on the same entry, whichever picture shows. The rear playlist may
    // have moved on by itself already: setting its index again would load the same video a
    // second time while GStreamer is still switching to it, which can abort the player.
    if (rearPlaylist && rearPlaylist->currentIndex() != currentMBlock)
        rearPlaylist->setCurrentIndex(currentMBlock);
    show_pip_widget(b);

    show_video_labels(block, false);
}

void MainWindow::front_playlist_moved_slot(int index)
{
    // -1: the playlist was emptied, ran past its last entry or a hidden video was selected;
    // the labels stay on the video they show (the player's state tells the rest).
    if (index < 0 || index >= nMBlocks || index >= kMaxBlocks)
        return;
    // select_video has put the entry there and shows it itself.
    if (index == currentMBlock && mBlock[index] == currentBlock)
        return;
    currentMBlock = index;
    currentBlock = mBlock[index];
    layout_video_widget(ui->videoWidget);
    layout_video_widget(ui->videoWidget2);
    show_video_info(currentBlock);
}

void MainWindow::front_media_changed_slot()
{
    // A jump asked for while the player was still loading the video before goes in with the
    // video: the video does not come in from its beginning.
    startSkipPending = !frontFeed->position_waiting();
}

void MainWindow::seek_players(qint64 position)
{
    startSkipPending = false;
    endHeld = false;
    // A video still waiting to go into a player gets the position once it is in.
    frontFeed->set_position(position);
    rearFeed->set_position(position);
}

void MainWindow::mediaStateChanged(QMediaPlayer::State state)
{
    if (state != QMediaPlayer::StoppedState || !playing)
        return;
    // The player stops while it takes another video, and at the end of one it played or
    // refused when the play order goes on after it.
    if (frontFeed->switching())
        return;
    const QMediaPlayer::MediaStatus status = player1->mediaStatus();
    if (status == QMediaPlayer::LoadingMedia)
        return;
    const bool finished = status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia;
    if (finished && currentMBlock >= 0 && currentMBlock < nMBlocks - 1)
        return;
    // After the last video, or when nothing is left to play: playback is over, and the play
    // button says so.
    stop_playback_timers();
}

void MainWindow::media_status_changed_slot(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) {
        play_next_slot();
        return;
    }
    if (status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::BufferedMedia)
        return;
    // Only a video that came into the players from its beginning is skipped into; a jump to a
    // position (map, graph, geotag, "Vmax", the sliders) cancels the skip, even when the video
    // is still loading.
    if (!startSkipPending)
        return;
    if (status == QMediaPlayer::BufferedMedia)
        startSkipPending = false;
    if (!is_loaded_block(currentBlock) || nMBlocks <= 0 || currentBlock == mBlock[0])
        return;
    const qint64 skipMs = start_skip_ms(config.skip, blocks[currentBlock].duration);
    if (skipMs > 0 && valid_player_position(player1->position()) < skipMs) {
        player1->setPosition(skipMs);
        player2->setPosition(skipMs);
    }
}

void MainWindow::play_next_slot()
{
    // The video shown follows the entry the front playlist holds.
    const int index = frontPlaylist ? frontPlaylist->currentIndex() : -1;
    if (index >= 0 && index != currentMBlock) {
        front_playlist_moved_slot(index);
        return;
    }
    // The front player played the video to its end or cannot play it: the play order moves
    // on from the event loop, once the player is out of its own change.
    if (index >= 0)
        QMetaObject::invokeMethod(
            this, [this, index] { advance_after_end(index); }, Qt::QueuedConnection);
    // The last video of the play order ended (or the playlist stands before its first entry):
    // playback stops with the labels on that video.
    if (index < 0 || index >= nMBlocks - 1)
        stop_playback_timers();
}

void MainWindow::advance_after_end(int index)
{
    // A selection, a refill or Play may have come in between.
    if (!frontPlaylist || !rearPlaylist || frontPlaylist->currentIndex() != index)
        return;
    const QMediaPlayer::MediaStatus status = player1->mediaStatus();
    if (status != QMediaPlayer::EndOfMedia && status != QMediaPlayer::InvalidMedia)
        return;
    if (index + 1 < nMBlocks) {
        frontPlaylist->setCurrentIndex(index + 1);
        return;
    }
    if (status == QMediaPlayer::EndOfMedia) {
        hold_last_frame();
        return;
    }
    // After a last video the player refused, both playlists stand before their first entries
    // and the players are empty: Play puts the video the labels show in again (start_playback).
    frontPlaylist->setCurrentIndex(-1);
    rearPlaylist->setCurrentIndex(-1);
}

void MainWindow::hold_last_frame()
{
    // A player at the end of its video shows no picture, and GStreamer fails a pipeline that
    // is paused again after its end: the video goes in afresh, paused a frame before its end,
    // where it shows the last picture. The rear player may still be setting up its video (it
    // can lag the front one by a whole load): the feed holds the change back until it is done.
    const MovieBlock *b = current_movie_block();
    const qint64 at = last_frame_position_ms(player1->duration(), b ? b->frameRate : 0.0f);
    frontFeed->feed_paused();
    rearFeed->feed_paused();
    // Given once the videos have loaded (player_feed.h); no start skip applies.
    seek_players(at);
    endHeld = true;
    ui->seekSlider->setValue(ui->seekSlider->maximum());
}

void MainWindow::position_changed_slot(qint64 position)
{
    ui->seekSlider->setValue(endHeld ? ui->seekSlider->maximum() : int(valid_player_position(position)));
}

void MainWindow::seek_slider_pressed_slot()
{
    resumeAfterSeek = playing;
    // The playback timers keep running; only the pictures stop while the slider is held.
    player1->pause();
    player2->pause();
    set_play_icon(false);
    ui->seekSlider->setValue(ui->seekSlider->sliderPosition());
}

void MainWindow::set_position_slot(int position)
{
    seek_players(position);
}

void MainWindow::seek_slider_released_slot()
{
    if (resumeAfterSeek)
        play_players();
}

void MainWindow::seek_slider_value_changed_slot(int)
{
    jump_slider_to_click(ui->seekSlider);
}

void MainWindow::master_slider_value_changed_slot(int)
{
    jump_slider_to_click(ui->masterSlider);
}

void MainWindow::master_slider_released_slot()
{
    if (load_in_progress())
        return;
    // select_video sets currentMBlock to the position; nothing happens outside the order.
    select_video(play_order_at(ui->masterSlider->value()));
}

void MainWindow::master_slider_moved_slot(int) { }

void MainWindow::jump_slider_to_click(QSlider *slider)
{
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    const QPoint at = slider->mapFromGlobal(QCursor::pos());
    if (at.x() < 0 || at.y() < 0 || at.x() >= slider->width() || at.y() >= slider->height())
        return;
    const int value = slider_value_at(slider, at.x());
    {
        // The value change must not come back here through valueChanged.
        const QSignalBlocker blocker(slider);
        slider->setValue(value);
    }
    if (slider == ui->seekSlider) {
        // A position report between the two seeks would pull the slider back.
        disconnect(player1, &QMediaPlayer::positionChanged, this, &MainWindow::position_changed_slot);
        seek_players(value);
        connect(player1, &QMediaPlayer::positionChanged, this, &MainWindow::position_changed_slot);
        if (!playing)
            refresh_main_window();
    } else if (slider == ui->masterSlider) {
        master_slider_released_slot();
    }
}

void MainWindow::instant_replay_slot()
{
    const qint64 target = replay_target_ms(valid_player_position(player1->position()), config.instantReplay);
    pause_playback();
    // Both channels go to the same moment; the playback loop's resync keeps them together.
    seek_players(target);
    start_playback();
    refresh_main_window();
}

void MainWindow::jump_videos(int steps)
{
    if (load_in_progress())
        return;
    select_video(play_order_at(play_order_step(ui->masterSlider->value(), steps)));
}

void MainWindow::backX_button_slot()
{
    jump_videos(-1);
}

void MainWindow::forwardX_button_slot()
{
    jump_videos(1);
}

void MainWindow::backY_button_slot()
{
    jump_videos(-10);
}

void MainWindow::forwardY_button_slot()
{
    jump_videos(10);
}

void MainWindow::pause_button_slot()
{
    if (playing)
        pause_playback();
    else
        start_playback();
    // The icon tells what the players do: nothing plays when the play order is empty.
    set_play_icon(playing);
}

void MainWindow::show_in_finder_slot()
{
    if (QFileInfo::exists(currentVideoFile.absoluteFilePath()))
        reveal_in_finder(currentVideoFile.absoluteFilePath());
}
