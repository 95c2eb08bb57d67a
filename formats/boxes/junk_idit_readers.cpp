#include "junk_idit_readers.h"

#include "byte_search.h"
#include "camera_reader_frame.h"
#include "file_reads.h"
#include "finite_number.h"
#include "geodesy.h"
#include "gps_points.h"
#include "gps_record_parsers.h"
#include "mp4_gps_tables.h"
#include "nmea_sentences.h"
#include "shared_tables.h"
#include "speed_unit.h"

#include <QFile>
#include <QVector>
#include <QtEndian>

#include <cmath>
#include <vector>

namespace {

// Garmin DC20: the "JUNK" header names the track block; the block's size word counts the
// bytes of its 38-byte records.
constexpr int64_t kJunkSearchLimit = 5000;
constexpr int kJunkHeaderBytes = 47;
constexpr int kJunkTrackOffsetAt = 13;
constexpr int kTrackHeaderBytes = 8;
constexpr int kDc20RecordBytes = 38;
// The camera's unit of angle: 11930464 units a degree exactly (not 2^31 / 180).
constexpr double kDc20UnitsPerDegree = 11930464.0;
// Computed speeds up to this many km/h are too slow to tell km/h from mph by; the region
// decides them.
constexpr double kDc20SpeedForUnitTest = 15.0;
constexpr double kMphPerKmh = 0.621371;

// Cobra CDR855BT: the date text, then 32-byte slots from 40 bytes after the "IDIT" type.
constexpr int kCobraFirstSlot = 40;
constexpr int kCobraSlotBytes = 32;
constexpr int kCobraMaxRecords = 9999;
constexpr int kCobraReadBytes = 2000000;

// LAMAX: 311-byte masked records from 48 bytes after the "IDIT" type.
constexpr int64_t kLamaxFirstRecord = 48;
constexpr int kLamaxRecordBytes = 311;

// The records of one DC20 load, for the unit decided after the last video.
struct Dc20Unit {
    double latSum = 0.0, lonSum = 0.0;
    int64_t count = 0;
    double lat[2] = {-1.0, -1.0}, lon[2] = {-1.0, -1.0}; // [0] the second-to-last, [1] the last
    float speed[2] = {0.0f, 0.0f};

    void add(double la, double lo, float sp)
    {
        latSum += la;
        lonSum += lo;
        ++count;
        lat[0] = lat[1], lon[0] = lon[1], speed[0] = speed[1];
        lat[1] = la, lon[1] = lo, speed[1] = sp;
    }

    // Whether the speeds are miles per hour: by the last two records, taken one second apart,
    // when they moved fast enough to tell; otherwise by where the track lies.
    bool mph() const
    {
        // A single record has (-1, -1) and speed 0 before it.
        double dist = 0.0, bearing = 0.0, v = 0.0;
        compute_distance_speed_bearing(0, 1, &dist, &bearing, &v, lat[0], lon[0], lat[1], lon[1]);
        if (v > kDc20SpeedForUnitTest) {
            const double m = (double(speed[0]) + double(speed[1])) / 2.0;
            return std::fabs(m - v) > std::fabs(m - kMphPerKmh * v);
        }
        return in_mph_region(latSum / double(count), lonSum / double(count)) != 0;
    }
};

// A coordinate of degrees × 100 + minutes in double precision.
double cobra_degrees(double c)
{
    return ddmm_degrees(finite_or_zero(c));
}

} // namespace

uint64_t find_dc20_junk_box(const QString &path)
{
    return find_mp4_box_near_start(path, QByteArrayLiteral("JUNK"), kJunkSearchLimit, kJunkHeaderBytes);
}

void load_gps_data_garminDC20(ReaderProgress &progress, uint64_t, int n)
{
    Dc20Unit unit;
    QVector<int> readFromVideo;
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        readFromVideo.append(i);
        const QString path = b.movieFile.absoluteFilePath();
        // This video's own header, found as the probe found the probe video's.
        const uint64_t junk = find_dc20_junk_box(path);
        QFile file(path);
        if (junk == 0 || !file.open(QIODevice::ReadOnly))
            return BlockRead::Next;
        char header[kJunkHeaderBytes];
        char track[kTrackHeaderBytes];
        if (!read_exact(file, int64_t(junk), header, kJunkHeaderBytes))
            return BlockRead::Next;
        const int64_t trackAt = int64_t(le_u32_at(header, kJunkTrackOffsetAt));
        if (!read_exact(file, trackAt, track, kTrackHeaderBytes))
            return BlockRead::Next;
        const int32_t size = le_i32_at(track, 4);
        if (size < kDc20RecordBytes)
            return BlockRead::Next;
        // The count the size gives, held to the file's end and to one more than a block holds.
        const int64_t first = trackAt + kTrackHeaderBytes;
        const int64_t inFile = (file.size() - first) / kDc20RecordBytes;
        const int count = int(qMin<int64_t>(qMin<int64_t>(size / kDc20RecordBytes, inFile), kMaxGatheredRecords));
        if (count <= 0)
            return BlockRead::Next;
        std::vector<char> bytes(size_t(count) * kDc20RecordBytes);
        if (!read_exact(file, first, bytes.data(), int64_t(bytes.size())))
            return BlockRead::Next;
        for (int k = 0; k < count; ++k) {
            const char *r = bytes.data() + size_t(k) * kDc20RecordBytes;
            const GpsPoint fix = fix_point(int32_t(le_u32_at(r, 16)), double(le_i32_at(r, 12)) / kDc20UnitsPerDegree,
                                           double(le_i32_at(r, 8)) / kDc20UnitsPerDegree,
                                           float(qFromLittleEndian<qint16>(r + 6)));
            if (!append_point(b, fix, kPointFix))
                break;
            unit.add(fix.lat, fix.lon, fix.speed);
        }
        return BlockRead::Next;
    };
    const auto afterLoop = [&]() {
        if (unit.count == 0 || !unit.mph())
            return;
        for (int i : readFromVideo) {
            MovieBlock &b = blocks[i];
            for (int k = 0; k < qMin(b.nPoints, kMaxPoints); ++k)
                b.speed[k] = float(double(b.speed[k]) * kKmhPerMph);
        }
    };
    CameraReaderRun run = timed_records_run();
    run.saveAfterEachBlock = false; // after the unit is known
    run_camera_reader(progress, n, run, readBlock, afterLoop);
}

CobraRecords scan_cobra_records(const QByteArray &payload, double *lat, double *lon, float *speed, int capacity)
{
    CobraRecords found;
    if (payload.size() >= 19) {
        const QByteArray d = payload.left(19);
        const QByteArray text = d.mid(0, 4) + d.mid(5, 2) + d.mid(8, 2) + d.mid(11, 2) + d.mid(14, 2) + d.mid(17, 2);
        found.start = compact_fix_time(QString::fromLatin1(text));
    }
    const char *p = payload.constData();
    for (int k = 0; k < kCobraMaxRecords; ++k) {
        const int64_t at = kCobraFirstSlot + int64_t(k) * kCobraSlotBytes;
        if (at + 8 > payload.size())
            break; // out of bytes before the end mark
        if (payload.mid(int(at) + 4, 4) == "gsea") {
            found.count = k;
            return found;
        }
        if (at + kCobraSlotBytes > payload.size())
            break;
        if (k < capacity) {
            lat[k] = cobra_degrees(le_f64_at(p + at, 0));
            lon[k] = cobra_degrees(le_f64_at(p + at, 8));
            speed[k] = float(qFromLittleEndian<quint16>(p + at + 20));
        }
    }
    found.count = 0;
    return found;
}

void load_gps_data_cobraCDR855BT(ReaderProgress &progress, int n)
{
    // The record read before, across videos, for out-of-range values; none before the first
    // record of a load: 0.
    double lastLat = 0.0, lastLon = 0.0;
    float lastSpeed = 0.0f;
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        const QString path = b.movieFile.absoluteFilePath();
        const uint64_t payloadAt = find_idit_after_any_four_boxes(path);
        QFile file(path);
        if (payloadAt == 0 || !file.open(QIODevice::ReadOnly) || !file.seek(int64_t(payloadAt)))
            return BlockRead::Next;
        const QByteArray payload = file.read(kCobraReadBytes);
        const CobraRecords records = scan_cobra_records(payload, b.lat, b.lon, b.speed, kMaxPoints);
        // Past the point limit the records are not read; the frame holds the count to it and
        // tells that the rest was left out.
        const int count = qMin(records.count, kMaxPoints);
        for (int k = 0; k < count; ++k) {
            if (b.lat[k] > 90.0 || b.lat[k] < -90.0)
                b.lat[k] = lastLat;
            if (b.lon[k] > 360.0 || b.lon[k] < -180.0)
                b.lon[k] = lastLon;
            if (b.speed[k] > 180.0f)
                b.speed[k] = lastSpeed;
            lastLat = b.lat[k];
            lastLon = b.lon[k];
            lastSpeed = b.speed[k];
            b.time[k] = int32_t(int64_t(records.start) + k);
        }
        b.nPoints = records.count;
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, timed_records_run(), readBlock);
}

void load_gps_data_lamax(ReaderProgress &progress, int n)
{
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        b.totalDist = 0.0;
        b.hasAlt = b.hasSats = b.hasHdop = false;
        b.hasGforce = true;
        const QString path = b.movieFile.absoluteFilePath();
        const uint64_t payloadAt = find_idit_box(path);
        QFile file(path);
        if (payloadAt == 0 || !file.open(QIODevice::ReadOnly))
            return BlockRead::Next;
        char r[kLamaxRecordBytes];
        for (int64_t at = int64_t(payloadAt) + kLamaxFirstRecord;; at += kLamaxRecordBytes) {
            if (!read_exact(file, at, r, kLamaxRecordBytes))
                break; // the end of the file
            for (char &c : r)
                c = char(uchar(c) ^ kTextRecordMask);
            // A record without a latitude letter ends the track.
            if (r[30] != 'N' && r[30] != 'S')
                break;
            if (!append_point(b, parse_text_record(r), kPointFix | kPointGforce))
                break;
        }
        return BlockRead::Next;
    };
    CameraReaderRun run = timed_records_run();
    run.speedUnitPass = true;
    run_camera_reader(progress, n, run, readBlock);
}
