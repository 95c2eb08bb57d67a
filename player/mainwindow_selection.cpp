// Which video is in the players and where playback stands in it: making a block current, the
// jump-to list with its "Vmax" entry, the channel actions of a block, and the one entry point
// through which the companion windows move playback.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "configuration.h"
#include "control_center_dialog.h"
#include "current_block.h"
#include "data_dialog.h"
#include "graph_dialog.h"
#include "load_guard.h"
#include "play_order.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "time_offset.h"
#include "video_geometry.h"
#include "video_selection.h"
#include "window_effects.h"
#include "window_forwarders.h"
#include "window_pointers.h"

#include <QMediaPlaylist>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionComboBox>

void MainWindow::select_video(int block)
{
    // Only a block of the current load can go into the players.
    if (!is_loaded_block(block))
        return;
    const MovieBlock &b = blocks[block];
    currentVideoFile = b.movieFile;
    currentBlock = block;
    pause_playback();
    layout_video_widget(ui->videoWidget);

    // A disabled block is in neither playlist: the players are then left without an entry.
    currentMBlock = mBlock_index_of(block);
    frontPlaylist->setCurrentIndex(currentMBlock);
    rearPlaylist->setCurrentIndex(currentMBlock);
    show_pip_widget(b);

    start_playback();
    show_video_labels(block, true);
}

// The picture-in-picture takes the frame's aspect at its current height; without a known
// frame size it keeps its width. It is hidden while the video shows one channel.
void MainWindow::show_pip_widget(const MovieBlock &b)
{
    if (!is_dual_channel()) {
        ui->videoWidget2->hide();
        return;
    }
    const int h = ui->videoWidget2->height();
    const int w = aspect_width(h, b.frameWidth, b.frameHeight, ui->videoWidget2->width());
    ui->videoWidget2->resize(w + 1, h + 1);
    ui->videoWidget2->resize(w, h);
    ui->videoWidget2->show();
    ui->videoWidget2->raise();
}

// The labels, slider and companion-window marks of the video that became current. When the
// second channel is the main picture, the frame details of the first would mislead, so
// selecting a video can show the size alone.
void MainWindow::show_video_labels(int block, bool sizeOnlyForSecondChannel)
{
    const MovieBlock &b = blocks[block];
    show_track_number();
    videoEndTime = currentVideoFile.lastModified();
    ui->masterSlider->setSliderPosition(currentMBlock);
    ui->fileNameLabel->setText(currentVideoFile.fileName());

    const double megabytes = double(currentVideoFile.size() / 1024) / 1000.0;
    if (sizeOnlyForSecondChannel && (channelMode == 1 || channelMode == 3))
        ui->fileSizeLabel->setText(QString::asprintf("%0.2f MB", megabytes));
    else
        ui->fileSizeLabel->setText(QString::asprintf("%0.2f MB, %.0f fps, %dx%d", megabytes, double(b.frameRate),
                                                     b.frameWidth, b.frameHeight));
    ui->movieToolButton->setToolTip(currentVideoFile.filePath());
    // Selecting a video plays it, unless it is not in the play order (nothing to play).
    set_play_icon(playing);
    ui->switchToolbarAction->setEnabled(has_both_channels(b));
    if (controlCenterWin)
        controlCenterWin->highlight_movie_row(block);
    update_movie_time_offset();
    if (dataWin)
        dataWin->set_fields_visible(b.hasAlt, b.hasHdop, b.hasSats);
    if (graphWin)
        graphWin->set_graph_tabs(b.hasAlt, b.hasHdop, b.hasSats, b.hasGforce);
}

void MainWindow::show_track_number()
{
    ui->trackNumberLabel->setText(tr("%1 of %2 videos").arg(currentMBlock + 1).arg(nMBlocks));
}

void MainWindow::update_channel_actions(int block, int layout)
{
    if (!is_loaded_block(block))
        return;
    if (has_both_channels(blocks[block])) {
        channelMode = layout;
        update_channel_button();
        if (layout == 0 || layout == 1) {
            ui->zoomIn_2_ToolbarAction->setVisible(true);
            ui->zoomOut_2_ToolbarAction->setVisible(true);
        }
    } else {
        ui->switchToolbarAction->setEnabled(false);
    }
}

namespace {
// The form's width of the Jump To box, kept as the least.
constexpr int kJumpToMinimumWidth = 130;
} // namespace

void MainWindow::fill_jump_to_list()
{
    compute_global_stats();
    QComboBox *list = ui->jumpToComboBoxMac;
    list->clear();
    // All entries in one call: added one by one, each of 1200 recomputed the box's size.
    QStringList entries{jump_to_vmax_text(GlobalStats.fastestSpeed, config.speedFactor, config.outUnits)};
    const int count = qMin(int(nBlocks), kMaxBlocks);
    for (int i = 0; i < count; ++i)
        if (blocks[i].enabled)
            entries << jump_to_entry_text(i, config.timeFormat);
    list->addItems(entries);
    fit_jump_to_width(entries.first());
}

void MainWindow::fit_jump_to_width(const QString &vmaxEntry)
{
    // The box is at least as wide as the Vmax entry at the desktop's font, so that it is never
    // cut ("Vmax (68 mph" at a font wider than the one the form was drawn for), and from the
    // start as wide as a Vmax of three digits, so that a load does not widen the window past
    // its first place beside the control center and the map.
    QComboBox *list = ui->jumpToComboBoxMac;
    QStyleOptionComboBox option;
    option.initFrom(list);
    const QFontMetrics metrics(list->font());
    int width = kJumpToMinimumWidth;
    for (const QString &entry : {vmaxEntry, jump_to_vmax_text(888.0f, 1.0, 0), jump_to_vmax_text(888.0f, 1.0, 1)}) {
        const QSize text(metrics.horizontalAdvance(entry), metrics.height());
        width = qMax(width, list->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, list).width());
    }
    list->setMinimumWidth(width);
}

void MainWindow::jump_to_activated_slot(int index)
{
    if (load_in_progress())
        return;
    // Entry k of the list is position k - 1 of the play order; select_video sets currentMBlock.
    if (index >= 1) {
        select_video(play_order_at(index - 1));
        return;
    }
    const int b = GlobalStats.maxSpeedBlock;
    if (index != 0 || !is_loaded_block(b))
        return;
    // A refused jump leaves currentMBlock alone: -1 there would make the end of the current
    // video go on to the first one.
    if (!blocks[b].enabled) {
        QMessageBox::warning(this, appTitle, tr("The movie containing the highest speed is hidden."));
        raise_main_window(this);
        return;
    }
    goto_video_position(b, vmax_jump_position_ms(b, GlobalStats.maxSpeedPoint));
}

void goto_video_position(int block, qint64 milliseconds)
{
    // Every window's "go to" (map, graph, control center, geotags) is refused while a load
    // fills the tables.
    if (load_in_progress())
        return;
    MainWindow *w = mainWin;
    if (!w || !is_loaded_block(block))
        return;
    const bool wasPlaying = w->front_player()->state() == QMediaPlayer::PlayingState;
    const bool otherVideo = block != currentBlock;
    if (otherVideo)
        w->select_video(block);
    // A jump lands where it was asked for, also within the start skip of a later video.
    w->seek_players(milliseconds);
    if (otherVideo && !wasPlaying)
        w->pause_playback();
    refresh_main_window();
}
