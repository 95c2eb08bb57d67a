// The video area: fitting, zooming and panning the two pictures, cycling the channel layouts,
// the resize debounce, and the keys that act on the videos.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "configuration.h"
#include "current_block.h"
#include "key_ownership.h"
#include "load_guard.h"
#include "play_order.h"
#include "playback_clock.h"
#include "playlists.h"
#include "shared_tables.h"
#include "video_geometry.h"
#include "window_forwarders.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QVideoWidget>

namespace {

// The players report positions as qint64; anything outside an int's range counts as 0.
qint64 sane_position(qint64 ms)
{
    return (ms < 0 || ms > 2147483647) ? 0 : ms;
}

} // namespace

void MainWindow::fit_video_widgets(QWidget *w, int frameWidth, int frameHeight)
{
    const QRect r = fit_main_rect(ui->widget->size(), frameWidth, frameHeight, config.aspectMaintain);
    w->move(r.topLeft());
    w->resize(r.width() + 1, r.height() + 1);
    w->resize(r.size());
    // Lets the video surface take the new size before its aspect mode is set again; input
    // waits, so no key or click runs inside the fit.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    set_aspect_ratio_mode();
}

void MainWindow::reset_view_slot()
{
    const MovieBlock *b = current_movie_block();
    const int fw = b ? b->frameWidth : 0;
    const int fh = b ? b->frameHeight : 0;
    fit_video_widgets(ui->videoWidget, fw, fh);
    if (!is_dual_channel())
        return;
    const QRect pip = default_pip_rect(ui->videoWidget->frameGeometry(), fw, fh);
    ui->videoWidget2->move(pip.topLeft());
    ui->videoWidget2->resize(pip.width() + 1, pip.height() + 1);
    ui->videoWidget2->resize(pip.size());
    ui->videoWidget2->raise();
}

void MainWindow::zoom_main_video(int step)
{
    const std::optional<QRect> next = zoom_main_rect(ui->videoWidget->frameGeometry(), ui->widget->size(), step);
    if (!next)
        return;
    ui->videoWidget->hide();
    ui->videoWidget->move(next->topLeft());
    ui->videoWidget->resize(next->size());
    ui->videoWidget->show();
    if (is_dual_channel()) {
        ui->videoWidget2->hide();
        ui->videoWidget2->show();
    }
}

void MainWindow::zoom_pip_video(bool zoomIn)
{
    if (!is_dual_channel())
        return;
    const std::optional<QRect> next = zoom_pip_rect(ui->videoWidget2->frameGeometry(), zoomIn);
    if (!next)
        return;
    ui->videoWidget2->hide();
    ui->videoWidget2->resize(next->size());
    ui->videoWidget2->move(next->topLeft());
    ui->videoWidget2->show();
}

void MainWindow::zoomIn1_slot()
{
    if (nBlocks > 0)
        zoom_main_video(ZoomStepIn);
}

void MainWindow::zoomOut1_slot()
{
    if (nBlocks > 0)
        zoom_main_video(ZoomStepOut);
}

void MainWindow::zoomIn2_slot()
{
    zoom_pip_video(true);
}

void MainWindow::zoomOut2_slot()
{
    zoom_pip_video(false);
}

void MainWindow::switch_channels_slot()
{
    switch_channels();
}

void MainWindow::switch_channels()
{
    // A load fills the blocks and the playlists while it lets events run; swapping files
    // under it would pair the wrong videos.
    if (load_in_progress())
        return;
    bool anyRear = false;
    for (int i = 0; i < nBlocks && !anyRear; ++i)
        anyRear = !blocks[i].movieFile2.filePath().isEmpty();
    if (!anyRear)
        return;
    channelMode = (channelMode + 1) % 4;
    update_channel_button();
    if (channelMode == 0 || channelMode == 1) {
        ui->zoomIn_2_ToolbarAction->setVisible(true);
        ui->zoomOut_2_ToolbarAction->setVisible(true);
    }
    // Refilling the playlists moves them to their first entry, which would make the first
    // video current: the video shown before the switch is kept here.
    const int block = currentBlock;
    const qint64 position = sane_position(player1->position());
    pause_playback();
    for (int i = 0; i < nBlocks; ++i) {
        MovieBlock &b = blocks[i];
        if (!b.movieFile.filePath().isEmpty() && !b.movieFile2.filePath().isEmpty())
            std::swap(b.movieFile, b.movieFile2);
    }
    // The playlists hold the play order, hidden videos left out, as after every other
    // refill; entries of every block would no longer match the play order's positions. No
    // wait with its own event loop either: a second "R" would run inside it.
    rebuild_playlists_on_invert();
    select_video(block);
    // A jump to a moment: the start skip does not apply to the video coming back.
    seek_players(position);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    resizeTimer.start(500);
    // The notice stands in for the pictures while the size changes. While a load runs no video
    // is current (the window manager may still be placing the window): the load lays the
    // pictures out when it ends.
    if (nBlocks != 0 && !load_in_progress()) {
        ui->videoWidget2->hide();
        ui->videoWidget->hide();
        ui->resizeLabel->setStyleSheet(QStringLiteral("color: rgb(113, 137, 255)"));
        ui->resizeLabel->move((width() - ui->resizeLabel->width()) / 2, 30);
        ui->resizeLabel->show();
    } else {
        if (nBlocks == 0)
            ui->videoWidget->hide();
        ui->resizeLabel->hide();
    }
    QMainWindow::resizeEvent(event);
}

void MainWindow::resize_done_slot()
{
    if (nBlocks == 0 || load_in_progress())
        return;
    ui->videoWidget->show();
    if (is_dual_channel())
        ui->videoWidget2->show();
    ui->resizeLabel->hide();
    const MovieBlock *b = current_movie_block();
    fit_video_widgets(ui->videoWidget, b ? b->frameWidth : 0, b ? b->frameHeight : 0);
}

void MainWindow::step_video(bool forward)
{
    const MovieBlock *b = current_movie_block();
    if (!b)
        return;
    const int step = frame_step_ms(b->frameRate);
    if (playing)
        pause_playback();
    qint64 p = sane_position(player1->position());
    if (forward)
        p = std::min(p + step, step_limit_ms(b->duration, player1->duration(), b->timeLapseFactor));
    else
        p = std::max<qint64>(p - step, 0);
    player1->setPosition(p);
    player2->setPosition(p);
    refresh_main_window();
}

void MainWindow::step_backward()
{
    step_video(false);
}

void MainWindow::step_forward()
{
    step_video(true);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationActivate) {
        bring_to_front_slot();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // A modal dialog, a file chooser or any other window keeps its keys; so do the widgets
    // of the video windows that use the key themselves.
    if (!key_reaches_video_window(watched, this))
        return false;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
    case Qt::Key_C:
        if (!video_key_acts(watched, key->key(), this))
            return false;
        break;
    default: break;
    }
    switch (key->key()) {
    case Qt::Key_Return:
        if (key->modifiers() != Qt::AltModifier)
            return false;
        fullscreen_slot();
        return true;
    case Qt::Key_F11: fullscreen_slot(); return true;
    case Qt::Key_Left: step_backward(); return true;
    case Qt::Key_Right: step_forward(); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (nMBlocks > 0) {
            const int steps = key->key() == Qt::Key_Up       ? 1
                              : key->key() == Qt::Key_Down   ? -1
                              : key->key() == Qt::Key_PageUp ? 10
                                                             : -10;
            jump_videos(steps);
        }
        return true;
    case Qt::Key_Space:
    case Qt::Key_C:
        if (nBlocks != 0) {
            if (key->key() == Qt::Key_C) {
                copy_position_to_clipboard();
            } else if (playing) {
                pause_playback();
                set_play_icon(false);
            } else {
                start_playback();
                set_play_icon(true);
            }
        }
        return true;
    default: return false;
    }
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (nBlocks == 0)
        return;
    switch (event->key()) {
    case Qt::Key_0: reset_view_slot(); break;
    case Qt::Key_4:
    case Qt::Key_A: zoom_main_video(PanLeft); break;
    case Qt::Key_5:
    case Qt::Key_S: zoom_main_video(PanDown); break;
    case Qt::Key_6:
    case Qt::Key_D: zoom_main_video(PanRight); break;
    case Qt::Key_7:
    case Qt::Key_Q: zoom_main_video(ZoomStepOut); break;
    case Qt::Key_8:
    case Qt::Key_W: zoom_main_video(PanUp); break;
    case Qt::Key_9:
    case Qt::Key_E: zoom_main_video(ZoomStepIn); break;
    case Qt::Key_G: make_geotag_slot(); break;
    case Qt::Key_P: export_screenshot(true); break;
    case Qt::Key_R: switch_channels(); break;
    default: break;
    }
}

void MainWindow::copy_position_to_clipboard()
{
    const MovieBlock *b = current_movie_block();
    if (!b)
        return;
    const qint64 pos = playback_position_ms(player1->position(), b->timeLapseFactor, -1);
    const QDateTime t = playback_date_time(videoEndTime, video_duration_ms(), pos, config.timeOffset);
    // The playback loop's own search, from the block's first point; none found leaves 0, 0.
    const GpsSample point = find_gps_sample(currentBlock, gps_search_key(t), GpsSample()).sample;
    const QString text = QStringLiteral("%1, %2").arg(QLocale::c().toString(point.lat, 'f', 6),
                                                      QLocale::c().toString(point.lon, 'f', 6));
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    show_flash_message(QStringLiteral("'%1' copied to clipboard!").arg(text), 3);
}

// Pointer positions over the video area come from the framework's own mapping: the menu bar
// sits inside the window here, so subtracting the toolbar's height alone would miss.
QPoint MainWindow::area_point(const QPointF &windowPos) const
{
    return ui->widget->mapFrom(this, windowPos.toPoint());
}

void MainWindow::wheelEvent(QWheelEvent *event)
{
    const int d = wheel_delta(event->angleDelta());
    if (event->source() == Qt::MouseEventSynthesizedBySystem && std::abs(d) < 20)
        return;
    const int sign = config.invertMouseZoomDir ? -1 : 1;
    const QPoint p = area_point(event->position());
    if (is_dual_channel() && ui->videoWidget2->frameGeometry().contains(p)) {
        zoom_pip_video(sign * event->angleDelta().y() > 0);
        event->accept();
        return;
    }
    if (ui->widget->rect().contains(p) && !ui->videoWidget->isHidden()) {
        zoom_main_video(sign * d > 0 ? ZoomStepIn : ZoomStepOut);
        event->accept();
    }
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    dragPressPos = event->windowPos().toPoint();
    dragMainStart = ui->videoWidget->frameGeometry();
    dragPipStart = ui->videoWidget2->frameGeometry();
    event->accept();
    const QPoint p = area_point(event->windowPos());
    draggingMain = false;
    draggingPip = false;
    if (is_dual_channel() && dragPipStart.contains(p)) {
        draggingPip = true;
        return;
    }
    draggingMain = dragMainStart.contains(p);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint shift = event->windowPos().toPoint() - dragPressPos;
    if (draggingMain)
        ui->videoWidget->move(dragMainStart.topLeft() + shift);
    else if (draggingPip)
        ui->videoWidget2->move(dragPipStart.topLeft() + shift);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *)
{
    draggingMain = false;
    draggingPip = false;
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent *)
{
    reset_view_slot();
}
