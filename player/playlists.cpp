#include "playlists.h"

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "graph_dialog.h"
#include "map_dialog.h"
#include "play_order.h"
#include "playback_clock.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "video_selection.h"
#include "window_forwarders.h"
#include "window_pointers.h"

#include <QMediaPlaylist>

namespace {

void fill_playlists()
{
    if (!frontPlaylist || !rearPlaylist)
        return;
    frontPlaylist->clear();
    rearPlaylist->clear();
    for (int k = 0; k < nMBlocks; ++k) {
        frontPlaylist->addMedia(playlist_entry(blocks[mBlock[k]].movieFile));
        rearPlaylist->addMedia(playlist_entry(blocks[mBlock[k]].movieFile2));
    }
}

// Where the front player stood before the last refill, which empties the players.
qint64 positionBeforeRebuild = 0;
bool playingBeforeRebuild = false;

bool enabled_blocks_have_points()
{
    for (int k = 0; k < nMBlocks; ++k)
        if (blocks[mBlock[k]].nPoints > 0)
            return true;
    return false;
}

} // namespace

QMediaContent playlist_entry(const QFileInfo &file)
{
    return file.filePath().isEmpty() ? QMediaContent() : QMediaContent(QUrl::fromLocalFile(file.filePath()));
}

void rebuild_playlists(int first, int count, bool enable)
{
    set_blocks_enabled(first, count, enable);
    rebuild_playlists_on_invert();
    update_video_counter();
    select_after_rebuild(block_after_range_change(first, count, enable));
}

void rebuild_playlists_on_toggle(int block, bool enabled)
{
    set_blocks_enabled(block, 1, enabled);
    rebuild_playlists_on_invert();
    update_video_counter();
    select_after_rebuild(block_after_toggle(block));
}

void rebuild_playlists_on_invert()
{
    if (mainWin) {
        positionBeforeRebuild = valid_player_position(mainWin->front_player()->position());
        playingBeforeRebuild = mainWin->is_playing();
    }
    rebuild_play_order();
    fill_playlists();
}

void select_after_rebuild(int block)
{
    if (!mainWin)
        return;
    if (block >= 0) {
        mainWin->select_video(block);
        return;
    }
    const int kept = block_to_keep_after_rebuild();
    if (kept < 0) {
        // The emptied players may still report that they play.
        mainWin->front_player()->stop();
        mainWin->rear_player()->stop();
        mainWin->pause_playback();
        return;
    }
    const bool sameVideo = kept == currentBlock;
    mainWin->select_video(kept);
    if (!sameVideo)
        return;
    mainWin->seek_players(positionBeforeRebuild);
    if (!playingBeforeRebuild)
        mainWin->pause_playback();
}

void update_video_counter()
{
    // The route's colour bands and the jump-to list's Vmax come from the statistics of the
    // videos now enabled: compute them before anything is drawn from them.
    compute_global_stats();
    if (mainWin) {
        mainWin->fill_jump_to_list();
        Ui_MainWindow *ui = mainWin->form();
        // An empty play order keeps the range at 0..0: a negative maximum would drag the
        // minimum below 0 and let the slider ask for position -1.
        ui->masterSlider->setMaximum(qMax(0, int(nMBlocks) - 1));
        ui->masterSlider->setTickInterval(1);
        mainWin->show_track_number();
    }
    if (mapWin) {
        mapWin->draw_route_polylines();
        mapWin->add_start_markers();
    }
    if (nBlocks > 0 && enabled_blocks_have_points() && graphWin) {
        for (int kind = 0; kind < kGraphKindCount; ++kind)
            graphWin->clear_graph(kind);
        // Redraws all seven graphs at once.
        apply_graph_ranges();
    }
    refresh_main_window();
}
