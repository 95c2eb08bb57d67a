#include "playlists.h"

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "graph_dialog.h"
#include "map_dialog.h"
#include "play_order.h"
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

bool enabled_blocks_have_points()
{
    for (int k = 0; k < nMBlocks; ++k)
        if (blocks[mBlock[k]].nPoints > 0)
            return true;
    return false;
}

// select_video ignores -1 (none to make current).
void select(int block)
{
    if (mainWin)
        mainWin->select_video(block);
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
    select(block_after_range_change(first, count, enable));
}

void rebuild_playlists_on_toggle(int block, bool enabled)
{
    set_blocks_enabled(block, 1, enabled);
    rebuild_playlists_on_invert();
    update_video_counter();
    select(block_after_toggle(block));
}

void rebuild_playlists_on_invert()
{
    rebuild_play_order();
    fill_playlists();
}

void update_video_counter()
{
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
    compute_global_stats();
    if (nBlocks > 0 && enabled_blocks_have_points() && graphWin) {
        for (int kind = 0; kind < kGraphKindCount; ++kind)
            graphWin->clear_graph(kind);
        // Redraws all seven graphs at once.
        apply_graph_ranges();
    }
    refresh_main_window();
}
