// GoPro telemetry from a long video: a 1 GB MP4 (sparse, in the temporary folder, removed at
// the end) whose one-hour "gpmd" track (a payload a second, 18 GPS5 samples each) lies at its
// end. The index tells where the payloads are, so the extraction reads a small share of the
// file, and with few calls: the read calls per payload (goal: at most 1.1, one positioned read
// each and a handful for the index) and the time of the hour and of a 10-second clip. The
// clip's time is the one to compare with the public gpmf-parser library's own reader on a
// machine that has it (goal: at most twice its time); ExifTool's extraction of the hour
// ("exiftool -ee -n -p '$GPSLatitude'") is the yardstick here.

#include "point_arrays_ready.h"
#include "process_io.h"
#include "gopro_fixtures.h"
#include "gopro_gps.h"
#include "shared_tables.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int64_t kFileBytes = 1024LL * 1024 * 1024;
constexpr int kPayloads = 3600;
constexpr int kSamplesPerPayload = 18;
constexpr int kClipPayloads = 10;
constexpr int kRuns = 5;
constexpr int kClipRuns = 51;

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

QVector<QByteArray> gps5_payloads(int count)
{
    QVector<QByteArray> payloads;
    payloads.reserve(count);
    for (int i = 0; i < count; ++i)
        payloads.append(gopro_payload(gps5_stream(gps_fixes(kSamplesPerPayload, i % 1000))));
    return payloads;
}

struct Extraction {
    double medianMs = 0.0;
    long long bytes = 0; // of the last run
    long long calls = 0; // read calls of the last run
};

Extraction time_extraction(const QString &path, MovieBlock &track, int runs)
{
    std::vector<double> times;
    Extraction e;
    for (int run = 0; run < runs; ++run) {
        const long long bytesBefore = bytes_read();
        const long long callsBefore = read_calls();
        const auto start = std::chrono::steady_clock::now();
        load_gopro_gps(path, track);
        times.push_back(ms_since(start));
        e.calls = read_calls() - callsBefore;
        e.bytes = bytes_read() - bytesBefore;
    }
    std::sort(times.begin(), times.end());
    e.medianMs = times[times.size() / 2];
    return e;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath("GX010001.MP4");

    const QVector<QByteArray> payloads = gps5_payloads(kPayloads);
    GpmdLayout layout;
    layout.holeBytes = kFileBytes - gopro_file(payloads, layout).size;
    const GoProFile file = gopro_file(payloads, layout);
    if (!file.write(path))
        return 1;

    if (!point_arrays_ready())
        return 1;
    MovieBlock &track = blocks[0];
    const Extraction hour = time_extraction(path, track, kRuns);
    const double extractMs = hour.medianMs;
    const long long read = hour.bytes;
    const int points = track.nPoints;

    // A 10-second clip as the camera writes it: the telemetry at the end of a small file.
    const QString clip = dir.filePath("GX010002.MP4");
    if (!gopro_file(gps5_payloads(kClipPayloads)).write(clip))
        return 1;
    const Extraction tenSeconds = time_extraction(clip, track, kClipRuns);

    QProcess exiftool;
    const auto start = std::chrono::steady_clock::now();
    exiftool.start(QStringLiteral("exiftool"), {QStringLiteral("-ee"), QStringLiteral("-n"), QStringLiteral("-p"),
                                                QStringLiteral("$GPSLatitude"), path});
    const bool done = exiftool.waitForStarted(10000) && exiftool.waitForFinished(600000);
    const double exiftoolMs = ms_since(start);
    const int exiftoolLines = done ? exiftool.readAllStandardOutput().count('\n') : 0;

    std::printf("file_bytes=%lld\n", static_cast<long long>(QFileInfo(path).size()));
    std::printf("gopro_points=%d\n", points);
    std::printf("gopro_extract_ms=%.2f\n", extractMs);
    std::printf("gopro_reads_per_payload=%.3f\n", double(hour.calls) / double(kPayloads));
    std::printf("gopro_clip_points=%d\n", int(track.nPoints));
    std::printf("gopro_clip_extract_ms=%.3f\n", tenSeconds.medianMs);
    std::printf("gopro_clip_reads_per_payload=%.3f\n", double(tenSeconds.calls) / double(kClipPayloads));
    std::printf("gopro_bytes_read=%lld\n", read);
    std::printf("gopro_bytes_read_percent=%.3f\n", 100.0 * double(read) / double(kFileBytes));
    if (!done || exiftool.exitStatus() != QProcess::NormalExit) {
        std::printf("exiftool_ms=unavailable\n");
        return 0;
    }
    std::printf("exiftool_lines=%d\n", exiftoolLines);
    std::printf("exiftool_ms=%.0f\n", exiftoolMs);
    std::printf("gopro_vs_exiftool_ratio=%.1f\n", exiftoolMs / extractMs);
    return 0;
}
