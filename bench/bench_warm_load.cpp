// A warm load of 1200 videos: every video's ".cache" and ".cacheF" already in the cache, as
// on the second load of a folder. Runs the load's widget-free road (listing, pairing with the
// name rules, the side-file search, the probe chain handing the load to a loader that takes
// every video's points from the GPS cache, the analysis from the ".cacheF" files, the
// post-processing and the statistics) without the players or windows.

#include "cache_folder.h"
#include "channel_pairing.h"
#include "configuration.h"
#include "folder_listing.h"
#include "gps_cache.h"
#include "gps_postprocess.h"
#include "probe_chain.h"
#include "reader_progress.h"
#include "resident_memory.h"
#include "shared_tables.h"
#include "side_file_search.h"
#include "video_analysis.h"
#include "video_lists.h"
#include "video_selection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kPointsPerVideo = 180; // three-minute clips at 1 Hz

// Names of a dual-channel camera whose rear videos are missing, so that every front costs
// its rear finder's full search.
QString video_name(int i)
{
    const QDateTime t = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC).addSecs(180 * i);
    return t.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral("_%1F.MP4").arg(i, 5, 10, QLatin1Char('0'));
}

void write_caches(const QDir &videos)
{
    reset_movie_blocks(1.0);
    for (int b = 0; b < kMaxBlocks; ++b) {
        MovieBlock &m = blocks[b];
        const QString path = videos.filePath(video_name(b));
        QFile(path).open(QIODevice::WriteOnly);
        m.movieFile = QFileInfo(path);
        m.nPoints = kPointsPerVideo;
        m.duration = float(kPointsPerVideo);
        m.frameWidth = 1920;
        m.frameHeight = 1080;
        const int32_t start = int32_t(1714550400 + 180 * b);
        for (int k = 0; k < kPointsPerVideo; ++k) {
            const double s = double(b * kPointsPerVideo + k);
            m.time[k] = start + k;
            m.lat[k] = 48.0 + s * 1.3e-4;
            m.lon[k] = 11.0 + s * 1.7e-4 + 1e-4 * std::sin(s / 30.0);
            m.speed[k] = float(60.0 + 10.0 * std::sin(s / 50.0));
        }
        nBlocks = b + 1;
        save_gps_cache(b);
        save_video_info_cache(b);
    }
}

// The loader a camera reader is: every video's points from its ".cache".
void cache_loader(ReaderProgress &progress, int64_t, int n)
{
    progress.begin(n);
    for (int i = 0; i < n; ++i) {
        if (!reader_next_video(progress, i, n))
            break;
        load_gps_cache(i);
    }
    progress.end();
}

int64_t any_video(MainWindow *) { return 1; }

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    if (!root.isValid() || allocate_all_point_arrays() != -1)
        return 1;
    config.useCache = true;
    cacheFolder = root.filePath(QStringLiteral("cache"));
    QDir().mkpath(cacheFolder);
    const QDir videos(root.filePath(QStringLiteral("DCIM")));
    QDir().mkpath(videos.path());
    write_caches(videos);

    const auto start = std::chrono::steady_clock::now();
    {
        FolderListingScope listings;
        reset_movie_blocks(1.0);
        const QFileInfoList files = list_folder_videos(videos, videoFolderPatterns, true);
        const int n = pair_channels(files, videos);
        probe_index = n / 2;
        SilentProgress progress;
        load_gps_data_for_videos(nullptr, progress, videos, n);
        // No side files: the program's chain would now examine the middle video. Its camera
        // readers come later, so a loader of the same shape stands in for them here.
        const ProbeChain chain{{{any_video, cache_loader, 0}}, nullptr};
        run_probe_chain(chain, nullptr, progress, n);
        analyze_loaded_videos(QStringLiteral("/nonexistent/ffmpeg"), nullptr);
        process_gps_data();
        compute_global_stats();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    int points = 0;
    for (int b = 0; b < nBlocks; ++b)
        points += blocks[b].nPoints;
    if (nBlocks != kMaxBlocks || points < kMaxBlocks * kPointsPerVideo || blocks[0].duration != kPointsPerVideo) {
        std::fprintf(stderr, "warm load incomplete: %d blocks, %d points\n", nBlocks, points);
        return 1;
    }
    std::printf("warm_load_1200_s=%.3f\n", seconds);
    std::printf("rss_mb=%.1f\n", double(resident_kb()) / 1024.0);
    return 0;
}
