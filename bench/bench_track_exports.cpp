// The track exports over a full table: 1200 videos of 3600 points (an hour at 1 Hz each,
// 4.32 million points), every optional column present, all videos written. Each file export
// streams its text into the file as the program's Save does (*_export_cpu_s: the processor
// time of it, the rest being waits); export_extra_mb is the peak
// resident memory during them less that before them. browser_view_s times the Data
// Browser's views of All Videos (the slowest of the four tabs).

#include "configuration.h"
#include "csv_text.h"
#include "data_browser_dialog.h"
#include "export_services.h"
#include "geojson_text.h"
#include "gpx_text.h"
#include "kml_text.h"
#include "play_order.h"
#include "point_arrays_ready.h"
#include "resident_memory.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "text_out.h"
#include "track_selection.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int kPoints = 3600;

void fill_table()
{
    reset_movie_blocks(1.0);
    for (int b = 0; b < kMaxBlocks; ++b) {
        MovieBlock &m = blocks[b];
        m.movieFile = QFileInfo(QStringLiteral("/videos/2024_0101_%1_F.MP4").arg(b, 6, 10, QLatin1Char('0')));
        m.enabled = true;
        m.nPoints = kPoints;
        m.hasAlt = m.hasHdop = m.hasSats = m.hasGforce = true;
        m.duration = 60.0f;
        for (int i = 0; i < kPoints; ++i) {
            m.time[i] = 1700000000 + b * kPoints + i;
            m.lat[i] = 37.0 + 1e-5 * i + 1e-3 * b;
            m.lon[i] = -122.0 - 1e-5 * i;
            m.speed[i] = 50.0f + float(i % 40);
            m.dist[i] = 0.0139;
            m.bearing[i] = (i * 7) % 360;
            m.gforceX[i] = m.gforceY[i] = m.gforceZ[i] = 0.01f * float(i % 100);
            m.alt[i] = 100.0 + (i % 50);
            m.hdop[i] = 0.9f;
            m.sats[i] = 9;
        }
    }
    nBlocks = kMaxBlocks;
    currentBlock = 0;
    rebuild_play_order();
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor time of this process, the kernel's share (copying into the file's pages)
// included: what remains of the wall time is waiting, for a disk or for a busy machine.
double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One export into a file of the folder, as the program writes it; the file goes again
// afterwards so that the disk holds one text at a time.
void export_file(const QTemporaryDir &dir, const char *name, const std::function<void(TextOut &)> &write)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpu_seconds();
    const bool written = save_export_file(path, write);
    const double s = seconds_since(start);
    std::printf("%s_export_s=%.2f\n", name, s);
    std::printf("%s_export_cpu_s=%.2f\n", name, cpu_seconds() - cpuStart);
    std::printf("%s_text_mb=%.0f\n", name, written ? QFileInfo(path).size() / 1048576.0 : -1.0);
    QFile::remove(path);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SettingsSandbox sandbox;
    QTemporaryDir dir;
    if (!point_arrays_ready() || !sandbox.isValid() || !dir.isValid())
        return 1;
    config.outUnits = 0;
    config.speedFactor = 0.621371;
    fill_table();
    const TrackSelection all{0, kMaxBlocks, 0, allVideos};
    const int nameWidth = csv_name_width(0, kMaxBlocks);

    const long before = peak_resident_kb();
    export_file(dir, "csv", [&](TextOut &out) { write_csv_text(out, all, nameWidth, false); });
    export_file(dir, "gpx", [&](TextOut &out) { write_gpx_text(out, all, false); });
    export_file(dir, "gpx10", [&](TextOut &out) { write_gpx_text(out, all, true); });
    export_file(dir, "kml", [&](TextOut &out) { write_kml_text(out, all, {}); });
    export_file(dir, "geojson", [&](TextOut &out) { write_geojson_text(out, all, {}); });
    export_file(dir, "plain_csv", [](TextOut &out) { write_plain_csv_text(out); });
    std::printf("export_extra_mb=%.1f\n", (peak_resident_kb() - before) / 1024.0);

    // The browser opens on the current video; All Videos then writes the tab shown, and
    // each other tab is written when it is shown.
    dataBrowserDialog browser;
    auto *allVideos = browser.findChild<QRadioButton *>(QStringLiteral("allVideosRadio"));
    auto *tabWidget = browser.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    if (!allVideos || !tabWidget)
        return 1;
    double slowest = 0.0;
    const char *const tabs[] = {"csv", "gpx", "kml", "geojson"};
    for (int tab = 0; tab < 4; ++tab) {
        const auto start = std::chrono::steady_clock::now();
        if (tab == 0)
            allVideos->click();
        else
            tabWidget->setCurrentIndex(tab);
        const double s = seconds_since(start);
        std::printf("browser_view_%s_s=%.3f\n", tabs[tab], s);
        slowest = std::max(slowest, s);
    }
    std::printf("browser_view_s=%.3f\n", slowest);
    std::printf("rss_mb=%.0f\n", peak_resident_kb() / 1024.0);
    release_point_arrays();
    return 0;
}
