#include "metadata_track_reader.h"

#include "camera_reader_frame.h"
#include "file_reads.h"
#include "gps_points.h"
#include "mp4_gps_tables.h"
#include "shared_tables.h"

#include <QFile>
#include <QtEndian>

#include <limits>
#include <vector>

namespace {

// Little-endian fields of a chunk's record, from its first byte.
constexpr int kYearAt = 96;       // u16, then u8 month, day, hour, minute, second
constexpr int kLonLetterAt = 121; // "W" is west
constexpr int kLatLetterAt = 122; // "S" is south
constexpr int kLonAt = 123;       // u8 degrees, u8 minutes, a byte not used, u16 1/100 s of arc
constexpr int kLatAt = 128;       // u8 degrees, u8 minutes, u16 1/100 s of arc
constexpr int kSpeedAt = 132;     // u8 km/h
constexpr int kRecordBytes = 133;

const uchar *u8s(const char *r)
{
    return reinterpret_cast<const uchar *>(r);
}

// Degrees, minutes and hundredths of a second of arc; negative only for the exact letter.
double dms_degrees(const char *r, int degreesAt, int hundredthsAt, int letterAt, char negative)
{
    const double degrees = u8s(r)[degreesAt]
                           + (u8s(r)[degreesAt + 1] + qFromLittleEndian<quint16>(r + hundredthsAt) / 6000.0) / 60.0;
    return r[letterAt] == negative ? -degrees : degrees;
}

} // namespace

bool read_metadata_track_fix(QIODevice &file, uint64_t c, GpsPoint *fix)
{
    char r[kRecordBytes];
    if (c > uint64_t(std::numeric_limits<int64_t>::max()) - kRecordBytes || int64_t(c) + kRecordBytes > file.size()
        || !read_exact(file, int64_t(c), r, kRecordBytes))
        return false;
    const uchar *u = u8s(r);
    fix->time = camera_fix_time(qFromLittleEndian<quint16>(r + kYearAt), u[kYearAt + 2], u[kYearAt + 3],
                                u[kYearAt + 4], u[kYearAt + 5], u[kYearAt + 6], true);
    fix->lat = dms_degrees(r, kLatAt, kLatAt + 2, kLatLetterAt, 'S');
    fix->lon = dms_degrees(r, kLonAt, kLonAt + 3, kLonLetterAt, 'W');
    fix->speed = float(u[kSpeedAt]);
    return true;
}

void load_gps_data_vantrueN2S(ReaderProgress &progress, int n)
{
    std::vector<uint32_t> chunks(kMaxGatheredRecords);
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        clear_block_track(b);
        const QString path = b.movieFile.absoluteFilePath();
        const int count = qBound(0, read_metadata_stco_table(path, chunks.data(), kMaxGatheredRecords),
                                 kMaxGatheredRecords);
        QFile file(path);
        if (count == 0 || !file.open(QIODevice::ReadOnly))
            return BlockRead::Next;
        for (int k = 0; k < count; ++k) {
            GpsPoint fix;
            if (!read_metadata_track_fix(file, chunks[size_t(k)], &fix))
                break; // a chunk beyond the end: the table is not this file's
            if (!append_point(b, fix, kPointFix))
                break;
        }
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, timed_records_run(), readBlock);
}
