// How often a load reads its probe video: one transport stream of about 7.5 MB (GPS packets of
// the VIOFO_A119G_V3_TS layout between video packets) loaded alone, as the program loads a
// folder (the route check, then the ordinary pairing, side-file search and probe chain, with
// the program's subtitle extraction and the GPS cache off), once under a name of that camera
// and once under a name no camera uses. The bytes read during the load, divided by the file's
// size, median of the runs. Goal: at most 1.5.
//   probe_video_reads_viofo_ts      the name "\d{14}_\d{6}.TS": the TS reader reads the track
//   probe_video_reads_plain_ts      the name "CLIP0001.TS": no probe answers, the last resort runs
//   probe_video_own_reads_*         the same less the reads of the ffmpeg runs that the load waited
//                                   for (copying the text stream out, which this stream lacks)
//   probe_video_points_viofo_ts     the points the camera's name gave (600), as a check
//   probe_video_load_ms_*           the same loads' time, median of the runs
//   probe_video_load_cpu_ms_*       this process's CPU time in them (ffmpeg's not counted), median

#include "cache_folder.h"
#include "configuration.h"
#include "cpu_clock.h"
#include "gps_source_step.h"
#include "point_arrays_ready.h"
#include "process_io.h"
#include "program_paths.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "subtitle_extraction.h"
#include "ts_fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRecords = 600;
constexpr int kPacketsBetween = 66; // 67 packets of 188 bytes a record: about 7.5 MB
constexpr int kRuns = 9;

struct LoadFigures {
    double reads = 0.0;    // bytes read / file size, median
    double ownReads = 0.0; // the same without ffmpeg's
    double ms = 0.0;       // median
    double cpuMs = 0.0;    // median
    int points = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

LoadFigures measure(const QString &path)
{
    const QFileInfo video(path);
    std::vector<double> reads, ownReads, times, cpuTimes;
    int points = 0;
    for (int run = 0; run < kRuns; ++run) {
        const long long before = bytes_read();
        const long long ownBefore = thread_bytes_read();
        QElapsedTimer timer;
        timer.start();
        CpuClock cpu;
        SilentProgress progress;
        read_gps_as_a_load_does(progress, {video}, video.absoluteDir(), extract_once(extract_subtitles));
        cpuTimes.push_back(double(cpu.elapsed()));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        reads.push_back(double(bytes_read() - before) / double(video.size()));
        ownReads.push_back(double(thread_bytes_read() - ownBefore) / double(video.size()));
        points = blocks[0].nPoints;
    }
    return {median(reads), median(ownReads), median(times), median(cpuTimes), points};
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!point_arrays_ready())
        return 1;
    QTemporaryDir dir(QStringLiteral("/tmp/korvane_bench_probe_reads-XXXXXX"));
    if (!dir.isValid() || !QDir(dir.path()).mkpath(QStringLiteral("viofo"))
        || !QDir(dir.path()).mkpath(QStringLiteral("plain")) || !QDir(dir.path()).mkpath(QStringLiteral("cache")))
        return 1;
    cacheFolder = dir.filePath(QStringLiteral("cache"));
    config.useCache = false;

    const QByteArray stream = ts_stream(
        VIOFO_A119G_V3_TS, ts_records(QDateTime(QDate(2023, 7, 15), QTime(8, 30, 12), Qt::UTC), kRecords),
        kPacketsBetween);
    const QString viofo = dir.filePath(QStringLiteral("viofo/20230715083012_000001.TS"));
    const QString plain = dir.filePath(QStringLiteral("plain/CLIP0001.TS"));
    if (!write_file(viofo, stream) || !write_file(plain, stream)) {
        std::fprintf(stderr, "the streams could not be written\n");
        return 1;
    }
    QString ffmpeg;
    const bool haveFfmpeg = find_ffmpeg(&ffmpeg);

    const LoadFigures camera = measure(viofo);
    const LoadFigures none = measure(plain);
    std::printf("probe_video_bytes=%lld\n", static_cast<long long>(stream.size()));
    std::printf("probe_video_ffmpeg_found=%d\n", haveFfmpeg ? 1 : 0);
    std::printf("probe_video_reads_viofo_ts=%.2f\n", camera.reads);
    std::printf("probe_video_reads_plain_ts=%.2f\n", none.reads);
    std::printf("probe_video_own_reads_viofo_ts=%.2f\n", camera.ownReads);
    std::printf("probe_video_own_reads_plain_ts=%.2f\n", none.ownReads);
    std::printf("probe_video_points_viofo_ts=%d\n", camera.points);
    std::printf("probe_video_load_ms_viofo_ts=%.1f\n", camera.ms);
    std::printf("probe_video_load_ms_plain_ts=%.1f\n", none.ms);
    std::printf("probe_video_load_cpu_ms_viofo_ts=%.1f\n", camera.cpuMs);
    std::printf("probe_video_load_cpu_ms_plain_ts=%.1f\n", none.cpuMs);
    return 0;
}
