#include "window_forwarders.h"
#include "window_effects.h"

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "configuration.h"
#include "control_center_dialog.h"
#include "current_block.h"
#include "data_dialog.h"
#include "gps_postprocess.h"
#include "graph_dialog.h"
#include "map_dialog.h"
#include "playback_clock.h"
#include "preferences_dialog.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "user_notice.h"
#include "video_geometry.h"
#include "window_pointers.h"

#include <QDesktopServices>
#include <QListWidget>
#include <QMessageBox>
#include <QUrl>

namespace {

// The (first video, video count) a trip row carries; false for a row without them.
bool trip_row(int row, int *first, int *count)
{
    if (!controlCenterWin || !controlCenterWin->tripsListWidget)
        return false;
    const QListWidgetItem *item = controlCenterWin->tripsListWidget->item(row);
    if (!item)
        return false;
    const QStringList data = item->data(Qt::UserRole).toStringList();
    bool firstOk = false, countOk = false;
    if (data.size() >= 2) {
        *first = data[0].toInt(&firstOk);
        *count = data[1].toInt(&countOk);
    }
    return firstOk && countOk;
}

} // namespace

void apply_graph_ranges()
{
    if (!graphWin)
        return;
    for (int kind = 0; kind < kGraphKindCount; ++kind) {
        graphWin->draw_graph_frame(kind, config.graphTicks[kind], config.graphMin[kind], config.graphMax[kind]);
        graphWin->draw_graph_curve(kind);
    }
}

void set_gps_status(bool hasGps)
{
    if (mainWin)
        mainWin->show_no_gps_label(hasGps);
}

void open_url(const QString &url)
{
    // Addresses come from outside (a version history read from the web): only web pages and
    // local files are handed to the desktop, never another scheme whose handler might run
    // or mount something.
    const QUrl address(url, QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || address.isLocalFile())
        QDesktopServices::openUrl(address);
}

void open_preferences_tab(const QString &tabTitle)
{
    // Without parent, as the dashboard opens it; released once closed.
    auto *preferences = new preferencesDialog(nullptr);
    preferences->setAttribute(Qt::WA_DeleteOnClose);
    preferences->select_tab(tabTitle);
    preferences->show();
}

void refresh_current_video_views()
{
    if (dataWin)
        dataWin->setup_speedometer();
    if (controlCenterWin) {
        controlCenterWin->build_video_list();
        controlCenterWin->build_trip_list();
        controlCenterWin->highlight_movie_row(currentBlock);
    }
}

void map_redraw_route()
{
    if (mapWin)
        mapWin->draw_route_polylines();
}

void map_recreate_marker()
{
    if (mapWin)
        mapWin->recreate_position_marker();
}

void map_show_geotags()
{
    if (mapWin)
        mapWin->show_geotags();
}

void map_add_marker(const QString &label, const QString &tooltip, bool available, double latitude, double longitude)
{
    if (mapWin)
        mapWin->add_poi_marker(label, tooltip, available, latitude, longitude);
}

void refresh_jump_to_list()
{
    if (mainWin)
        mainWin->fill_jump_to_list();
}

void refresh_trip_list()
{
    if (!controlCenterWin)
        return;
    controlCenterWin->build_trip_list();
    controlCenterWin->show_trips_tab();
}

void make_geotag()
{
    if (mainWin)
        mainWin->make_geotag_slot();
}

void show_status_message(const QString &text, int seconds)
{
    if (mainWin)
        mainWin->show_flash_message(text, seconds);
}

void update_export_image_button(int imageType)
{
    if (mainWin)
        mainWin->set_export_image_button(imageType);
}

void shift_all_gps_times(float hours)
{
    shift_gps_times(hours);
}

void show_warning(const QString &text)
{
    QMessageBox::warning(nullptr, appTitle, text, QMessageBox::Ok);
}

void install_warning_box()
{
    // The services that warn run while the main window may be behind a companion window;
    // after the box the main window comes back to the front, where the user was working.
    set_warning_handler([](const QString &text) {
        show_warning(text);
        if (mainWin)
            raise_main_window(mainWin);
    });
}

qint64 playback_position_ms()
{
    const MovieBlock *b = current_movie_block();
    if (!mainWin || !b)
        return 0;
    return playback_position_ms(mainWin->front_player()->position(), b->timeLapseFactor);
}

double player_length_seconds()
{
    return mainWin ? qMax<qint64>(0, mainWin->front_player()->duration()) / 1000.0 : 0.0;
}

int current_channel_mode()
{
    return mainWin ? mainWin->channel_mode() : 2;
}

bool current_video_start_time(QDateTime *out, int *block)
{
    const MovieBlock *b = current_movie_block();
    if (!mainWin || !b)
        return false;
    // Without a measured duration only a playing player knows the video's length.
    if (b->duration < 0.0f && mainWin->front_player()->state() != QMediaPlayer::PlayingState)
        return false;
    // The same length the playback loop counts back from the end time.
    *out = mainWin->video_end_time().addMSecs(-mainWin->video_duration_ms());
    *block = currentBlock;
    return true;
}

void fit_video_aspect()
{
    const MovieBlock *b = current_movie_block();
    if (!mainWin || !b)
        return;
    Ui_MainWindow *ui = mainWin->form();
    const QRect r = fit_main_rect(ui->widget->frameSize(), b->frameWidth, b->frameHeight, config.aspectMaintain);
    ui->videoWidget->move(r.topLeft());
    // One pixel more first, so that a resize takes place even at an unchanged size.
    ui->videoWidget->resize(r.width() + 1, r.height() + 1);
    ui->videoWidget->resize(r.size());
}

int control_center_row_for_index(int block)
{
    if (!controlCenterWin || !controlCenterWin->tripsListWidget)
        return 0;
    const int rows = controlCenterWin->tripsListWidget->count();
    for (int r = 0; r < rows; ++r) {
        int first = 0, count = 0;
        if (trip_row(r, &first, &count) && first <= block && block < first + count)
            return r;
    }
    return 0;
}

bool control_center_row_range(int row, int *first, int *end)
{
    int start = 0, count = 0;
    if (!trip_row(row, &start, &count))
        return false;
    *first = start;
    *end = start + count;
    return true;
}
