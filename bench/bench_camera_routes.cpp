// The route check that every load runs before the ordinary pairing: a folder of short clips
// made with ffmpeg (video and sound, no subtitle stream, names no take-over camera uses, no side
// file), which takes the ordinary route. Goal: under 50 ms a load. Then the whole GPS-source
// step of a load of such a folder without GPS (route check, pairing, side-file search, the
// probe chain over the probe video and the candidates beside it, the last resort), once with
// the short clips and once with clips of about 24 MB (each clip followed by a "free" box of
// bytes that look like coded video).
//   ordinary_load_route_check_ms      median of the runs, the route check from call to answer
//   no_gps_folder_gps_step_ms         median of the runs, the short clips
//   no_gps_folder_large_gps_step_ms   median of the runs, the 24 MB clips
//   no_gps_folder_*_cpu_ms            the same steps' CPU time in this process, median
//   no_gps_folder_large_read_mb       megabytes this process read in one such step

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "camera_routes.h"
#include "configuration.h"
#include "cpu_clock.h"
#include "gps_source_step.h"
#include "point_arrays_ready.h"
#include "process_io.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "subtitle_extraction.h"
#include "test_clips.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kVideos = 5;
constexpr int kClipSeconds = 2;
constexpr int kRuns = 9;
constexpr int kLargeClipBytes = 24 * 1000 * 1000;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct StepFigures {
    double ms = -1.0;        // median
    double cpuMs = -1.0;     // median
    long long bytesRead = 0; // by the last run
};

// The GPS-source step of a load of files, as the main window runs it.
StepFigures gps_step(const QFileInfoList &files, const QString &folder)
{
    StepFigures figures;
    std::vector<double> times, cpuTimes;
    for (int run = 0; run < kRuns; ++run) {
        SilentProgress progress;
        const long long before = bytes_read();
        QElapsedTimer timer;
        timer.start();
        CpuClock cpu;
        read_gps_as_a_load_does(progress, files, QDir(folder), extract_once(extract_subtitles));
        cpuTimes.push_back(double(cpu.elapsed()));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        figures.bytesRead = bytes_read() - before;
        for (int i = 0; i < files.size(); ++i) {
            if (blocks[i].nPoints != 0) {
                std::fprintf(stderr, "a clip without GPS gave points\n");
                return StepFigures();
            }
        }
    }
    figures.ms = median(times);
    figures.cpuMs = median(cpuTimes);
    return figures;
}

// Copies of the clip, each followed by a "free" box of pseudo-random bytes.
QFileInfoList large_clips(const QFileInfoList &clips, const QString &folder)
{
    std::mt19937 rng(59);
    QByteArray filler(kLargeClipBytes, '\0');
    for (char &c : filler)
        c = char(rng());
    QFileInfoList files;
    for (const QFileInfo &clip : clips) {
        QFile in(clip.absoluteFilePath());
        QFile out(folder + QLatin1Char('/') + clip.fileName());
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return {};
        const QByteArray bytes = in.readAll() + box("free", filler);
        if (out.write(bytes) != bytes.size())
            return {};
        files << QFileInfo(out.fileName());
    }
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!point_arrays_ready())
        return 1;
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
    std::printf("ordinary_load_route_check_ms=%.1f\n", median(times));

    QTemporaryDir large(QStringLiteral("/tmp/korvane_bench_routes_large-XXXXXX"));
    if (!large.isValid() || !QDir(large.path()).mkpath(QStringLiteral("cache")))
        return 1;
    cacheFolder = large.filePath(QStringLiteral("cache"));
    config.useCache = false;
    const StepFigures small = gps_step(files, dir.path());
    const QFileInfoList largeFiles = large_clips(files, large.path());
    if (largeFiles.isEmpty()) {
        std::fprintf(stderr, "the large clips could not be written\n");
        return 1;
    }
    const StepFigures big = gps_step(largeFiles, large.path());
    if (small.ms < 0 || big.ms < 0)
        return 1;
    std::printf("no_gps_folder_gps_step_ms=%.1f\n", small.ms);
    std::printf("no_gps_folder_gps_step_cpu_ms=%.1f\n", small.cpuMs);
    std::printf("no_gps_folder_large_gps_step_ms=%.1f\n", big.ms);
    std::printf("no_gps_folder_large_gps_step_cpu_ms=%.1f\n", big.cpuMs);
    std::printf("no_gps_folder_large_read_mb=%.1f\n", double(big.bytesRead) / 1e6);
    return 0;
}
