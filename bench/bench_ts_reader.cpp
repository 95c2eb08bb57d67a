// The transport-stream GPS reader over a 1 GB stream in the page cache: its packet walk must run
// near the speed of a plain sequential read of the same file (goal: within a factor of 2).

#include "configuration.h"
#include "point_arrays_ready.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "ts_fixtures.h"
#include "ts_gps_reader.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr qint64 kFileBytes = 1024LL * 1024 * 1024;

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double sequential_read_seconds(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1.0;
    QByteArray buffer(1 << 20, '\0');
    const auto start = std::chrono::steady_clock::now();
    volatile char sink = 0;
    qint64 n;
    while ((n = f.read(buffer.data(), buffer.size())) > 0)
        sink = char(sink ^ buffer[int(n - 1)]);
    return seconds_since(start);
}

} // namespace

int main()
{
    if (!point_arrays_ready())
        return 1;
    // In /tmp, removed with the folder when the bench ends.
    QTemporaryDir dir(QStringLiteral("/tmp/korvane_bench_ts-XXXXXX"));
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("20230513083000_000001.TS"));

    // A chunk of video packets with a GPS record every 2,600 packets, written whole until the
    // file holds 1 GB: about 2,200 records, below the point limit.
    const QDateTime start(QDate(2023, 5, 13), QTime(8, 30, 0), Qt::UTC);
    const QByteArray chunk = ts_stream(VIOFO_A119G_V3_TS, ts_records(start, 2), 2600);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        while (f.size() + chunk.size() <= kFileBytes)
            if (f.write(chunk) != chunk.size())
                return 1;
    }
    const double mb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);

    config.useCache = false;
    reset_movie_blocks(1.0);
    blocks[0].movieFile = QFileInfo(path);
    nBlocks = 1;

    // Warm the page cache, then the best of three of each.
    sequential_read_seconds(path);
    double readBest = 1e9, scanBest = 1e9;
    int points = 0;
    for (int round = 0; round < 3; ++round) {
        readBest = std::min(readBest, sequential_read_seconds(path));
        SilentProgress progress;
        const auto t0 = std::chrono::steady_clock::now();
        load_gps_data_TS(progress, VIOFO_A119G_V3_TS, 1);
        scanBest = std::min(scanBest, seconds_since(t0));
        points = blocks[0].nPoints;
    }
    std::printf("ts_file_mb=%.0f\n", mb);
    std::printf("ts_points=%d\n", points);
    std::printf("sequential_read_mb_per_s=%.0f\n", mb / readBest);
    std::printf("ts_scan_mb_per_s=%.0f\n", mb / scanBest);
    return 0;
}
