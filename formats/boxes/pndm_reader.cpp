#include "pndm_reader.h"

#include "camera_reader_frame.h"
#include "file_reads.h"
#include "shared_tables.h"
#include "subtitle_extraction.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The packet's first 10 bytes (its length word and the "PNDM" text) are not read; the fix
// ends with the longitude's last byte.
constexpr int kFixBytes = 22;
constexpr int kSpeedAt = 10;
constexpr int kLatAt = 14;
constexpr int kLonAt = 18;
// 180 / 2^31: a full 32-bit turn of semicircles.
constexpr double kDegreesPerUnit = 8.381903171539307e-8;

// A coordinate in semicircles; the lowest value (-180 degrees) is the camera's "no fix".
double semicircle_degrees(int32_t raw)
{
    const double degrees = double(raw) * kDegreesPerUnit;
    return std::fabs(degrees + 180.0) < 1e-7 ? 0.0 : degrees;
}

// The whole seconds of a packet time, truncated toward zero; times that no clip can have
// (not finite, beyond a 32-bit second count) read as 0.
int64_t whole_seconds(double packetTime)
{
    if (!std::isfinite(packetTime) || std::fabs(packetTime) > double(std::numeric_limits<int32_t>::max()))
        return 0;
    return int64_t(std::trunc(packetTime));
}

} // namespace

bool read_pndm_fix(QIODevice &file, uint64_t pos, GpsPoint *fix)
{
    char r[kFixBytes];
    if (pos > uint64_t(std::numeric_limits<int64_t>::max()) - kFixBytes || int64_t(pos) + kFixBytes > file.size()
        || !read_exact(file, int64_t(pos), r, kFixBytes))
        return false;
    fix->speed = float(qFromBigEndian<qint16>(r + kSpeedAt));
    fix->lat = semicircle_degrees(qFromBigEndian<qint32>(r + kLatAt));
    fix->lon = semicircle_degrees(qFromBigEndian<qint32>(r + kLonAt));
    return true;
}

void load_gps_data_garmin(ReaderProgress &progress, int n)
{
    std::vector<uint64_t> positions(kMaxGatheredRecords);
    std::vector<double> times(kMaxGatheredRecords);
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        b.hasAlt = b.hasSats = b.hasHdop = b.hasGforce = false;
        b.endStamped = true;
        const QString path = b.movieFile.absoluteFilePath();
        const int64_t t0 = file_wall_clock_base(path);
        const int packets = qBound(0, dump_subtitle_packets(QFileInfo(path), positions.data(), times.data()),
                                   kMaxGatheredRecords);
        QFile file(path);
        if (packets == 0 || !file.open(QIODevice::ReadOnly))
            return BlockRead::Next;
        bool taken = false;
        int64_t lastSecond = 0;
        for (int p = 0; p < packets && !b.cutAtMaxPoints; ++p) {
            const int64_t s = whole_seconds(times[size_t(p)]);
            // One point per whole second, from its first packet.
            if (taken && s == lastSecond)
                continue;
            GpsPoint fix;
            if (!read_pndm_fix(file, positions[size_t(p)], &fix))
                break; // a position beyond the video: the listing is not this file's
            taken = true;
            lastSecond = s;
            fix.time = point_time(t0, s);
            if (!append_point(b, fix, kPointFix))
                break;
        }
        return BlockRead::Next;
    };
    CameraReaderRun run = timed_records_run();
    run.speedUnitPass = true;
    run_camera_reader(progress, n, run, readBlock);
}
