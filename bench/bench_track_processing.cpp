// The cost of a full load's track work: the post-processing of 1200 videos of an hour each
// (3600 points at 1 Hz, every optional field present), then writing and reading back every
// video's GPS cache file.

#include "cache_folder.h"
#include "gps_cache.h"
#include "gps_postprocess.h"
#include "point_arrays_ready.h"
#include "resident_memory.h"
#include "shared_tables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kBenchBlocks = kMaxBlocks;
constexpr int kBenchPoints = 3600;

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One continuous drive, videos back to back: about 20 m/s to the north-east with a gentle
// weave, so distances, bearings and speeds are all non-trivial.
void fill_drive(const QDir &videos)
{
    // With b = 1 and i = 0, k is 3600, so a video's first time is one second after the last time
    // of the video before it. Across 1200 videos k stays below 4,320,000, and start + k still fits
    // in 32 bits.
    const int32_t start = 1622542830;
    for (int b = 0; b < kBenchBlocks; ++b) {
        MovieBlock &m = blocks[b];
        const QString video = videos.filePath(QStringLiteral("VID%1.MP4").arg(b, 4, 10, QLatin1Char('0')));
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        QFile(video).open(QIODevice::WriteOnly);
        m.movieFile = QFileInfo(video);
        m.nPoints = kBenchPoints;
        m.duration = float(kBenchPoints);
        m.frameRate = 30.0f;
        m.frameWidth = 1920;
        m.frameHeight = 1080;
        m.hasAlt = m.hasSats = m.hasHdop = m.hasGforce = true;
        for (int i = 0; i < kBenchPoints; ++i) {
            const int k = b * kBenchPoints + i;
            m.time[i] = start + k;
            // Near latitude 45 a step is about 14.5 m north and 14.2 m east, together about 20 m
            // in a second, which matches the 72 km/h below.
            m.lat[i] = 45.0 + k * 0.00013 + 0.0001 * std::sin(k * 0.01);
            m.lon[i] = -73.0 + k * 0.00018;
            m.speed[i] = 72.0f + 5.0f * float(std::sin(k * 0.003));
            m.gforceX[i] = 0.01f * float(i % 7);
            m.gforceY[i] = -0.02f * float(i % 5);
            m.gforceZ[i] = 1.0f;
            m.alt[i] = 100.0 + 10.0 * std::sin(k * 0.0007);
            m.geoidCorrection[i] = -32.0;
            m.hdop[i] = 0.9f;
            m.sats[i] = 9;
        }
    }
    nBlocks = kBenchBlocks;
}

} // namespace

int main()
{
    // The arrays must exist before fill_drive writes through their pointers.
    if (!point_arrays_ready())
        return 1;
    reset_movie_blocks(0.621371);
    QTemporaryDir root;
    if (!root.isValid() || !QDir(root.path()).mkdir(QStringLiteral("cache"))
        || !QDir(root.path()).mkdir(QStringLiteral("videos")))
        return 1;
    // Set before any save or load, so that the cache files land in the temporary folder and go
    // with it.
    cacheFolder = root.filePath(QStringLiteral("cache"));
    fill_drive(QDir(root.filePath(QStringLiteral("videos"))));

    auto start = std::chrono::steady_clock::now();
    // Runs once over all videos, before the saves, so its cost stays out of the write time.
    process_gps_data();
    const double postprocessMs = ms_since(start);

    int failures = 0;
    start = std::chrono::steady_clock::now();
    for (int b = 0; b < kBenchBlocks; ++b)
        failures += save_gps_cache(b) != kCacheDone;
    const double writeMs = ms_since(start);

    // Clearing the counts, outside the timed stretch, keeps a load that sets nothing from passing
    // on the old 3600.
    for (int b = 0; b < kBenchBlocks; ++b)
        blocks[b].nPoints = 0;
    start = std::chrono::steady_clock::now();
    // A video adds at most one failure here, but a failed write has already counted separately.
    for (int b = 0; b < kBenchBlocks; ++b)
        failures += load_gps_cache(b) != kCacheDone || blocks[b].nPoints != kBenchPoints;
    const double readMs = ms_since(start);

    const qint64 fileBytes = QFileInfo(cache_file_name(kGpsCacheKind, blocks[0].movieFile)).size();
    // Taken after the loads; an unreadable value of -1 would print as -0.0.
    const long rssKb = resident_kb();
    if (failures)
        std::fprintf(stderr, "%d cache writes or reads failed\n", failures);

    std::printf("postprocess_ms_per_block=%.3f\n", postprocessMs / kBenchBlocks);
    std::printf("cache_write_ms_per_block=%.3f\n", writeMs / kBenchBlocks);
    std::printf("cache_read_ms_per_block=%.3f\n", readMs / kBenchBlocks);
    std::printf("cache_file_bytes=%lld\n", static_cast<long long>(fileBytes));
    std::printf("rss_mb=%.1f\n", rssKb / 1024.0);
    // The figures are printed even after failures, so a script must check the exit status before
    // using them.
    return failures ? 1 : 0;
}
