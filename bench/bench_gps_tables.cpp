// Reading GPS tables and searching for text in camera files of gigabytes: the index-driven
// box walk must touch a few kilobytes of a 2 GB file, and the search of the first 30 MB for a
// tag must run near the speed of a plain read of the same bytes from the page cache.

#include "byte_search.h"
#include "process_io.h"
#include "mp4_gps_tables.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QVector>
#include <QtEndian>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

QByteArray be32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

QByteArray box(const char *type, const QByteArray &payload)
{
    return be32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload;
}

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    // A 2 GB MP4-like file, sparse: ftyp, an mdat with a "free"/"GPS " box every 2 MB, and
    // the moov with its "gps " table at the end.
    constexpr qint64 kFileBytes = 2LL * 1024 * 1024 * 1024;
    constexpr int kBoxes = 1000;
    const QString big = dir.filePath("big.mp4");
    {
        QFile f(big);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(kFileBytes))
            return 1;
        const QByteArray ftyp = box("ftyp", "isom0000");
        f.write(ftyp);
        const qint64 moovAt = kFileBytes - 16 - 8 * kBoxes - 200;
        f.write(be32(quint32(moovAt - ftyp.size())) + "mdat");
        QByteArray table = be32(0) + be32(kBoxes);
        for (int k = 0; k < kBoxes; ++k) {
            const qint64 at = 4096 + qint64(k) * 2 * 1024 * 1024;
            f.seek(at);
            f.write(box("free", QByteArray("GPS ") + QByteArray(20, 'g')));
            table += be32(quint32(at)) + be32(32);
        }
        f.seek(moovAt);
        f.write(box("moov", box("mvhd", QByteArray(100, '\0')) + box("gps ", table)));
    }
    QVector<int64_t> list;
    const long long before = bytes_read();
    const auto walkStart = std::chrono::steady_clock::now();
    const int found = index_mp4_gps_boxes(big, list, false);
    const double walkMs = ms_since(walkStart);
    const long long walked = bytes_read() - before;

    // 32 MB of random bytes (as compressed video looks), read once so it is in the page cache.
    const QString real = dir.filePath("real.mp4");
    {
        QFile f(real);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        std::mt19937_64 rng(7);
        QByteArray chunk(1 << 20, '\0');
        for (int m = 0; m < 32; ++m) {
            for (int i = 0; i < chunk.size(); i += 8) {
                const quint64 v = rng();
                memcpy(chunk.data() + i, &v, 8);
            }
            f.write(chunk);
        }
    }
    constexpr int kRounds = 5;
    double plainMs = 1e9, scanMs = 1e9;
    qint64 plainBytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        QFile f(real);
        f.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QByteArray buffer(1 << 20, '\0');
        qint64 total = 0;
        const auto start = std::chrono::steady_clock::now();
        while (total < 30000000) {
            const qint64 n = f.read(buffer.data(), buffer.size());
            if (n <= 0)
                break;
            total += n;
        }
        plainMs = std::min(plainMs, ms_since(start));
        plainBytes = total;

        const auto scanStart = std::chrono::steady_clock::now();
        find_string_in_file(real, 0, kFromStart, "GPRMC", 30000000);
        scanMs = std::min(scanMs, ms_since(scanStart));
    }
    // The search reads whole passes of 1,048,576 bytes until one ends beyond the limit.
    const double scannedMb = 29.0 * 1048576 / 1e6;
    const double plainMbps = plainBytes / 1e6 / (plainMs / 1000.0);
    const double scanMbps = scannedMb / (scanMs / 1000.0);

    std::printf("gps_boxes_found=%d\n", found);
    std::printf("box_walk_bytes_read=%lld\n", walked);
    std::printf("box_walk_ms=%.2f\n", walkMs);
    std::printf("tag_scan_mb_per_s=%.0f\n", scanMbps);
    std::printf("sequential_read_mb_per_s=%.0f\n", plainMbps);
    std::printf("tag_scan_to_read_ratio=%.2f\n", plainMbps / scanMbps);
    return found == kBoxes ? 0 : 1;
}
