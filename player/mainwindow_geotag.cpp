// Geotag capture: the moment and GPS sample at the playback position, a click, the street
// address when wanted, then the control center stores and shows the geotag.

#include "mainwindow.h"

#include "configuration.h"
#include "control_center_dialog.h"
#include "current_block.h"
#include "file_downloader.h"
#include "geotag_capture.h"
#include "geotags.h"
#include "load_guard.h"
#include "play_sound.h"
#include "playback_clock.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "web_services.h"
#include "window_pointers.h"

#include <QEventLoop>
#include <QTimer>

namespace {
constexpr int kAddressWaitMs = 5000;
} // namespace

void MainWindow::make_geotag_slot()
{
    if (load_in_progress())
        return;
    // Geotags belong to loaded videos; the control center's G may come before any load.
    if (!is_loaded_block(currentBlock) || !controlCenterWin || makingGeotag)
        return;
    const MovieBlock *b = &blocks[currentBlock];
    makingGeotag = true;
    const int block = currentBlock;
    const QFileInfo movieFile = b->movieFile;
    const float duration = b->duration;
    QString title = QStringLiteral("Untitled Event");
    const qint64 position = playback_position_ms(player1->position(), b->timeLapseFactor);
    const GeotagMoment m = geotag_moment(block, position, video_duration_ms(), videoEndTime, config.timeOffset,
                                         config.clockBias);
    play_sound(clickSoundName);
    if (config.geotagAddress) {
        lookup_address(m.lat, m.lon);
        if (!addressText.isEmpty())
            title = addressText;
    }
    if (controlCenterWin->add_geotag_row(nGeotags, title, block, movieFile, m.dateTime, position, m.hasAlt,
                                         m.pointBlock, m.pointIndex, true, duration, m.lat, m.lon, m.alt, m.speed)) {
        ++nGeotags;
        controlCenterWin->update_geotag_count();
    }
    makingGeotag = false;
}

void MainWindow::lookup_address(double latitude, double longitude)
{
    addressText.clear();
    addressReceived = false;
    // No key is built in: without one stored the service cannot answer, so nothing is asked.
    const QString key = read_service_key(QString::fromLatin1(kAddressLookupKeyEntry));
    if (key.isEmpty())
        return;
    addressDownloader = new FileDownloader(
        address_request_url(address_lookup_service_address(), latitude, longitude, key), this);
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    // A coarse timer may end the wait up to 5 % early; the service is given its full time.
    limit.setTimerType(Qt::PreciseTimer);
    connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    connect(addressDownloader, &FileDownloader::downloaded, this, &MainWindow::address_downloaded_slot);
    connect(addressDownloader, &FileDownloader::downloaded, &wait, &QEventLoop::quit);
    limit.start(kAddressWaitMs);
    wait.exec();
    // Later replies of this downloader must not overwrite the answer of a newer lookup.
    disconnect(addressDownloader, nullptr, this, nullptr);
    if (!addressReceived)
        addressText = QStringLiteral("No response from server");
}

void MainWindow::address_downloaded_slot()
{
    auto *downloader = qobject_cast<FileDownloader *>(sender());
    if (!downloader)
        return;
    addressText.clear();
    if (parse_address_reply(downloader->downloaded_bytes(), &addressText))
        addressReceived = true;
}
