// The freeGPS reader over a 2 GB video with 1000 GPS boxes (a sparse file in the temporary
// folder, removed afterwards): an index-driven type must read a few hundred kilobytes of it,
// and a type that finds its records by scanning for "freeGPS" must scan near the speed of a
// plain sequential read of the same file.

#include "binary_fixtures.h"
#include "point_arrays_ready.h"
#include "process_io.h"
#include "configuration.h"
#include "freegps_reader.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One reader run over the video as block 0; the points it stored.
int read_as(const QString &path, int cameraType)
{
    reset_movie_blocks(1.0);
    blocks[0].movieFile = QFileInfo(path);
    nBlocks = 1;
    SilentProgress progress;
    load_gps_data_freeGPS(progress, cameraType, 1);
    return blocks[0].nPoints;
}

} // namespace

int main()
{
    if (!point_arrays_ready())
        return 1;
    config.useCache = false;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    // ftyp, an mdat with a "free" box tagged "GPS " every 2 MB (a record of the A119FW20 layout
    // after it), and at the end the "gps " table that lists them (E = the box) for the DrivePro
    // types.
    constexpr qint64 kFileBytes = 2LL * 1024 * 1024 * 1024;
    constexpr int kBoxes = 1000;
    const QString big = dir.filePath("big.mp4");
    {
        SparseFile file(kFileBytes);
        file.at(0, box("ftyp", "isom0000") + be32(uint32_t(kFileBytes - 400000)) + "mdat");
        QVector<uint32_t> offsets, sizes;
        for (int k = 0; k < kBoxes; ++k) {
            const qint64 at = 4096 + qint64(k) * 2 * 1024 * 1024;
            const QByteArray record = le32(8) + le32(30) + le32(uint32_t(k % 60)) + le32(23) + le32(7) + le32(15)
                                      + "ANE" + QByteArray(1, '\0') + lef32(4807.5f) + lef32(1131.25f)
                                      + lef32(10.0f);
            const QByteArray b = free_gps_box(le32(0) + record + QByteArray(64, '\0'));
            file.at(at, b);
            offsets.append(uint32_t(at));
            sizes.append(uint32_t(b.size()));
        }
        file.at(kFileBytes - 100000, full_box("gps ", offset_table_payload(offsets, sizes)));
        if (!file.write(big))
            return 1;
    }

    // Index-driven: DRIVEPRO2XX, its table near the end.
    long long before = bytes_read();
    const int indexed = read_as(big, DRIVEPRO2XX);
    const long long indexBytes = bytes_read() - before;

    // String scan (A119FW20, every "freeGPS" of the file) and a plain sequential read of the
    // same file, in turns, the best of three each: the machine is shared.
    double scanSeconds = 1e9, readSeconds = 1e9;
    int scanned = 0;
    qint64 total = 0;
    for (int round = 0; round < 3; ++round) {
        auto start = std::chrono::steady_clock::now();
        scanned = read_as(big, A119FW20);
        scanSeconds = std::min(scanSeconds, seconds_since(start));

        start = std::chrono::steady_clock::now();
        total = 0;
        QFile f(big);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return 1;
        QByteArray buffer(10 * 1024 * 1024, '\0');
        for (qint64 n; (n = f.read(buffer.data(), buffer.size())) > 0;)
            total += n;
        readSeconds = std::min(readSeconds, seconds_since(start));
    }
    QFile::remove(big);

    const double mb = double(kFileBytes) / 1e6;
    std::printf("freegps_index_points=%d\n", indexed);
    std::printf("freegps_index_bytes_read=%lld\n", indexBytes);
    std::printf("freegps_scan_points=%d\n", scanned);
    std::printf("freegps_scan_mb_per_s=%.0f\n", mb / scanSeconds);
    std::printf("sequential_read_mb_per_s=%.0f\n", double(total) / 1e6 / readSeconds);
    std::printf("freegps_scan_to_read_ratio=%.2f\n", (double(total) / 1e6 / readSeconds) / (mb / scanSeconds));
    return indexed == kBoxes && scanned == kBoxes ? 0 : 1;
}
