// The route check that every load runs before the ordinary pairing: a folder of short clips
// made with ffmpeg (video and sound, no subtitle stream, names no take-over camera uses, no side
// file), which takes the ordinary route. Goal: under 50 ms a load.
//   ordinary_load_route_check_ms  median of the runs, the route check from call to answer

#include "camera_routes.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "test_clips.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kVideos = 5;
constexpr int kClipSeconds = 2;
constexpr int kRuns = 7;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (allocate_all_point_arrays() >= 0) {
        std::fprintf(stderr, "point arrays could not be allocated\n");
        return 1;
    }
    QTemporaryDir dir(QStringLiteral("/tmp/korvane_bench_routes-XXXXXX"));
    if (!dir.isValid())
        return 1;
    QFileInfoList files;
    for (int i = 0; i < kVideos; ++i) {
        const QString path = dir.filePath(QStringLiteral("CLIP%1.MP4").arg(i + 1, 4, 10, QLatin1Char('0')));
        if (!make_test_clip(path, kClipSeconds)) {
            std::fprintf(stderr, "ffmpeg could not make the clips\n");
            return 1;
        }
        files << QFileInfo(path);
    }

    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        reset_movie_blocks(1.0);
        SilentProgress progress;
        QElapsedTimer timer;
        timer.start();
        const bool takenOver = load_through_camera_route(nullptr, progress, files, QDir(dir.path()), [](int) {});
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (takenOver) {
            std::fprintf(stderr, "the plain clips were taken over\n");
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("ordinary_load_route_check_ms=%.1f\n", times[times.size() / 2]);
    return 0;
}
