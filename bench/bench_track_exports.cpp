// The four track writers over a full table: 1200 videos of 3600 points (an hour at 1 Hz
// each, 4.32 million points), every optional column present, all videos written.

#include "configuration.h"
#include "csv_text.h"
#include "geojson_text.h"
#include "gpx_text.h"
#include "kml_text.h"
#include "resident_memory.h"
#include "shared_tables.h"
#include "track_selection.h"

#include <QFileInfo>

#include <chrono>
#include <climits>
#include <malloc.h>
#include <cstdio>

namespace {

constexpr int kPoints = 3600;

void fill_table()
{
    reset_movie_blocks(1.0);
    for (int b = 0; b < kMaxBlocks; ++b) {
        MovieBlock &m = blocks[b];
        m.movieFile = QFileInfo(QStringLiteral("/videos/2024_0101_%1_F.MP4").arg(b, 6, 10, QLatin1Char('0')));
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
}

template <typename Writer>
double timed(Writer writer, QByteArray *text)
{
    const auto start = std::chrono::steady_clock::now();
    *text = writer();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The writer's own time, measured on memory the process has touched before; the first run
// also pays for the kernel handing out a gigabyte of fresh pages, which on some virtual
// machines costs more than the writing itself. Both figures are printed.
template <typename Writer>
void measure(const char *name, Writer writer)
{
    QByteArray text;
    const double cold = timed(writer, &text);
    text = QByteArray();
    const double warm = timed(writer, &text);
    std::printf("%s=%.2f\n", name, warm);
    std::printf("%s_first_run=%.2f\n", name, cold);
    std::printf("%s_text_mb=%.0f\n", name, text.size() / 1048576.0);
}

} // namespace

int main()
{
    // Freed texts stay with the process, so that the second run of a writer reuses pages.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    if (allocate_all_point_arrays() != -1)
        return 1;
    config.outUnits = 0;
    config.speedFactor = 0.621371;
    fill_table();
    const TrackSelection all{0, kMaxBlocks, 0, allVideos};
    measure("csv_export_s", [&] { return make_csv(all, csv_name_width(0, kMaxBlocks)); });
    measure("gpx_export_s", [&] { return make_gpx(all, false); });
    measure("kml_export_s", [&] { return make_kml(all, {}); });
    measure("geojson_export_s", [&] { return make_geojson(all, {}); });
    // The largest text and the table held at once.
    std::printf("rss_mb=%.0f\n", peak_resident_kb() / 1024.0);
    release_point_arrays();
    return 0;
}
