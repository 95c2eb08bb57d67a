#include "marker_record_readers.h"

#include "byte_search.h"
#include "camera_reader_frame.h"
#include "file_reads.h"
#include "finite_number.h"
#include "gps_points.h"
#include "nmea_sentences.h"
#include "shared_tables.h"
#include "speed_unit.h"

#include <QFile>
#include <QtEndian>

#include <functional>
#include <vector>

namespace {

uint32_t u32_at(const char *r, int at)
{
    return qFromLittleEndian<quint32>(r + at);
}

uint8_t u8_at(const char *r, int at)
{
    return uint8_t(r[at]);
}

// A record's calendar fields printed by the camera format's own pattern and read back as
// "yyyyMMddhhmmss" in UTC; fields that print no valid date give 0.
int32_t printed_time(const char *pattern, qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                     qint64 second)
{
    return compact_fix_time(QString::asprintf(pattern, year, month, day, hour, minute, second));
}

float kmh(double speed, double factor)
{
    return finite_or_zero(float(finite_or_zero(speed) * factor));
}

// Reads one record of recordBytes at marker + fromMarker for each marker in file order and
// stores what decode makes of it (kPointFix, speed in km/h) as the next point (decode false:
// that marker gives none).
// A marker too close to the file's start or end for its record gives no point.
void read_marked_records(MovieBlock &b, const QString &path, const std::vector<uint64_t> &markers, int count,
                         int64_t fromMarker, int recordBytes,
                         const std::function<bool(const char *record, GpsPoint *fix)> &decode,
                         const std::function<void(int k)> &stored = {})
{
    QFile file(path);
    if (count <= 0 || !file.open(QIODevice::ReadOnly))
        return;
    const int64_t size = file.size();
    std::vector<char> r(static_cast<size_t>(recordBytes));
    for (int m = 0; m < count; ++m) {
        const int64_t at = int64_t(markers[size_t(m)]) + fromMarker;
        if (at < 0 || at + recordBytes > size || !read_exact(file, at, r.data(), recordBytes))
            continue;
        GpsPoint fix;
        if (!decode(r.data(), &fix))
            continue;
        if (!append_point(b, fix, kPointFix))
            break;
        if (stored)
            stored(b.nPoints - 1);
    }
}

void clear_block(MovieBlock &b)
{
    b.nPoints = 0;
    b.hasAlt = b.hasSats = b.hasHdop = b.hasGforce = false;
}

// Every occurrence of the marker from the start position to the end of the file.
int find_markers(const QString &path, int64_t offset, int whence, const char *marker, std::vector<uint64_t> &out)
{
    out.assign(size_t(kMaxGatheredRecords), 0);
    return int(find_all_strings_in_file(path, offset, whence, QByteArray(marker), out.data(),
                                        uint64_t(kMaxGatheredRecords)));
}

// --- Nextbase 302G: a 68-byte record from the first byte of "JUNK" -------------------------

constexpr int kNextbaseBytes = 68;

bool decode_nextbase302g(const char *r, GpsPoint *fix)
{
    if (QByteArray::fromRawData(r + 8, 3) != "GPS")
        return false;
    // Years up to 99 are counted from 2000.
    const qint64 year = u32_at(r, 56) <= 99 ? 2000 + qint64(u32_at(r, 56)) : qint64(u32_at(r, 56));
    fix->time = printed_time("%04lld%02lld%02lld%02lld%02lld%02lld", year, u32_at(r, 60), u32_at(r, 64),
                             u32_at(r, 16), u32_at(r, 20), u32_at(r, 24));
    fix->lat = ddmm_degrees(le_float(r + 32)) * hemisphere_sign(r[36], 's');
    fix->lon = ddmm_degrees(le_float(r + 40)) * hemisphere_sign(r[44], 'w');
    fix->speed = kmh(le_float(r + 48), kKmhPerMph);
    return true;
}

// --- 70mai Dash Cam Pro: a 9-byte header at "GPS ", then 36-byte records --------------------

constexpr int k70maiHeaderBytes = 9;
constexpr int k70maiRecordBytes = 36;
constexpr int k70maiMaxRecords = 3601; // the most records one run is read for
constexpr int64_t k70maiSearchBytes = 30000000;

// degrees × 100000 + minutes × 1000.
double scaled_ddmm_degrees(uint32_t value)
{
    const uint32_t d = value / 100000u;
    return d + (value - 100000.0 * d) / 60000.0;
}

void read_70mai_records(MovieBlock &b, const QString &path)
{
    const uint64_t marker = find_bytes_in_file_window(path, k70maiSearchBytes, kFromEnd, QByteArray("GPS "),
                                                      k70maiSearchBytes);
    if (marker == 0)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const int64_t t0 = file_modified_instant(path);
    const int64_t first = int64_t(marker) + k70maiHeaderBytes;
    // The whole run at once, as far as the file reaches: no record is read beyond its end.
    const int records = int(
        qBound<int64_t>(0, (file.size() - first) / k70maiRecordBytes, qMin(k70maiMaxRecords, kMaxPoints)));
    std::vector<char> run(size_t(records) * k70maiRecordBytes);
    if (records == 0 || !read_exact(file, first, run.data(), int64_t(run.size())))
        return;
    for (int k = 0; k < records; ++k) {
        const char *r = run.data() + size_t(k) * k70maiRecordBytes;
        const uint32_t seconds = qFromBigEndian<quint32>(r);
        // The records end where the numbering starts again.
        if (k > 0 && seconds == 0)
            break;
        const double lat = scaled_ddmm_degrees(u32_at(r, 12)) * hemisphere_sign(r[11], 's');
        const double lon = scaled_ddmm_degrees(u32_at(r, 17)) * hemisphere_sign(r[16], 'w');
        write_point(b, k, fix_point(point_time(t0, seconds), lat, lon, float(u32_at(r, 7) / 1000.0)), kPointFix);
        b.nPoints = k + 1;
    }
}

// --- AITG: a 36-byte record from the first byte of "AITG" ----------------------------------

constexpr int kAitgBytes = 36;
constexpr int64_t kAitgSearchBytes = 20000;
// Byte 35: bit 7 set for a southern latitude.
constexpr uint8_t kAitgSouthBit = 0x80;
// Byte 34: 2 for a western longitude, as ExifTool's QuickTimeStream.pl reads the same
// "AITG" records of the RIFF trailer's "gps0" list (its notes mark the value as observed, not
// documented by the maker).
constexpr int kAitgEastWestAt = 34;
constexpr uint8_t kAitgWest = 2;

double aitg_degrees(double ddmm)
{
    return finite_or_zero(ddmm_to_degrees(finite_or_zero(ddmm)));
}

bool decode_aitg(const char *r, GpsPoint *fix)
{
    fix->lat = aitg_degrees(le_double(r + 4));
    fix->lon = aitg_degrees(le_double(r + 12));
    if (u8_at(r, 35) & kAitgSouthBit)
        fix->lat = -fix->lat;
    if (u8_at(r, kAitgEastWestAt) == kAitgWest)
        fix->lon = -fix->lon;
    fix->speed = kmh(qFromLittleEndian<qint16>(r + 24), kKmhPerKnot);
    fix->time = printed_time("%04lld%02lld%02lld%02lld%02lld%02lld", 1900 + qint64(u8_at(r, 26)), u8_at(r, 27),
                             u8_at(r, 28), u8_at(r, 29), u8_at(r, 30), u8_at(r, 31));
    return true;
}

// --- KingSlim D4: the 76 bytes before "&&&&LIGOGPSINFO" ------------------------------------

constexpr int kKingSlimBytes = 76;

bool decode_kingslim(const char *r, GpsPoint *fix)
{
    fix->time = printed_time("20%02lld%02lld%02lld%02lld%02lld%02lld", u32_at(r, 12), u32_at(r, 16), u32_at(r, 20),
                             u32_at(r, 0), u32_at(r, 4), u32_at(r, 8));
    fix->lat = ddmm_degrees(le_float(r + 28)) * hemisphere_sign(r[25], 's');
    fix->lon = ddmm_degrees(le_float(r + 32)) * hemisphere_sign(r[26], 'w');
    fix->speed = kmh(le_float(r + 36), kKmhPerKnot);
    return true;
}

} // namespace

void load_gps_data_nextbase302g(ReaderProgress &progress, int n)
{
    DistanceTrail trail;
    std::vector<uint64_t> markers;
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        clear_block(b);
        b.totalDist = 0.0;
        const QString path = b.movieFile.absoluteFilePath();
        const int count = find_markers(path, 0, kFromStart, "JUNK", markers);
        read_marked_records(b, path, markers, count, 0, kNextbaseBytes, decode_nextbase302g,
                            [&](int k) { trail.add_point(i, k); });
        DistanceTrail::total_distance(i);
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, timed_records_run(), readBlock);
}

void load_gps_data_70mai_dashcam_pro(ReaderProgress &progress, int n)
{
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        clear_block(b);
        b.endStamped = true;
        read_70mai_records(b, b.movieFile.absoluteFilePath());
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, timed_records_run(), readBlock);
}

void load_gps_data_aitg(ReaderProgress &progress, int n)
{
    std::vector<uint64_t> markers;
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        clear_block(b);
        const QString path = b.movieFile.absoluteFilePath();
        const int count = find_markers(path, kAitgSearchBytes, kFromEnd, "AITG", markers);
        read_marked_records(b, path, markers, count, 0, kAitgBytes, decode_aitg, [&](int k) {
            b.dist[k] = 0.0;
            b.bearing[k] = 0.0;
        });
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, timed_records_run(), readBlock);
}

void load_gps_data_KingSlimD4(ReaderProgress &progress, int n)
{
    std::vector<uint64_t> markers;
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        clear_block(b);
        const QString path = b.movieFile.absoluteFilePath();
        const int count = find_markers(path, 0, kFromStart, "&&&&LIGOGPSINFO", markers);
        // A marker within the file's first 76 bytes has no record before it: no point.
        read_marked_records(b, path, markers, count, -kKingSlimBytes, kKingSlimBytes, decode_kingslim);
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, timed_records_run(), readBlock);
}
