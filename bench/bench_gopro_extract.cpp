// GoPro telemetry from a long video: a 1 GB MP4 (sparse, in the temporary folder, removed at
// the end) whose one-hour "gpmd" track (a payload a second, 18 GPS5 samples each) lies at its
// end. The index tells where the payloads are, so the extraction reads a small share of the
// file; ExifTool's extraction of the same track ("exiftool -ee -n -p '$GPSLatitude'") is the
// yardstick.

#include "bytes_read.h"
#include "gopro_fixtures.h"
#include "gopro_gps.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int64_t kFileBytes = 1024LL * 1024 * 1024;
constexpr int kPayloads = 3600;
constexpr int kSamplesPerPayload = 18;
constexpr int kRuns = 5;

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath("GX010001.MP4");

    QVector<QByteArray> payloads;
    payloads.reserve(kPayloads);
    for (int i = 0; i < kPayloads; ++i)
        payloads.append(gopro_payload(gps5_stream(gps_fixes(kSamplesPerPayload, i % 1000))));
    GpmdLayout layout;
    layout.holeBytes = kFileBytes - gopro_file(payloads, layout).size;
    const GoProFile file = gopro_file(payloads, layout);
    if (!file.write(path))
        return 1;

    std::unique_ptr<GoProTrack> track(new GoProTrack());
    std::vector<double> times;
    long long read = 0;
    for (int run = 0; run < kRuns; ++run) {
        const long long before = bytes_read();
        const auto start = std::chrono::steady_clock::now();
        load_gopro_gps(path, track.get());
        times.push_back(ms_since(start));
        read = bytes_read() - before;
    }
    std::sort(times.begin(), times.end());
    const double extractMs = times[times.size() / 2];

    QProcess exiftool;
    const auto start = std::chrono::steady_clock::now();
    exiftool.start(QStringLiteral("exiftool"),
                   {QStringLiteral("-ee"), QStringLiteral("-n"), QStringLiteral("-p"), QStringLiteral("$GPSLatitude"), path});
    const bool done = exiftool.waitForStarted(10000) && exiftool.waitForFinished(600000);
    const double exiftoolMs = ms_since(start);
    const int exiftoolLines = done ? exiftool.readAllStandardOutput().count('\n') : 0;

    std::printf("file_bytes=%lld\n", static_cast<long long>(QFileInfo(path).size()));
    std::printf("gopro_points=%u\n", track->count);
    std::printf("gopro_extract_ms=%.2f\n", extractMs);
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
