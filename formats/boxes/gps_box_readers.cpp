#include "gps_box_readers.h"

#include "camera_reader_frame.h"
#include "file_reads.h"
#include "finite_number.h"
#include "gps_record_parsers.h"
#include "mp4_gps_tables.h"
#include "nmea_sentences.h"
#include "shared_tables.h"
#include "speed_unit.h"

#include <QFile>
#include <QVector>

#include <cmath>

namespace {

// JUNSUN_S590: status, latitude and longitude letters, a byte not used, u32 two-digit year,
// month, day, hour, minute, second, f32 longitude and latitude (ddmm.mmmm), f32 knots.
constexpr int64_t kJunsunRecordAt = 64;
constexpr int kJunsunRecordBytes = 40;
// DOD_RC500S: the sample group counts from the "free" type.
constexpr int64_t kDodGroupAt = 4;
// Azdome: the masked text record, 257 bytes.
constexpr int64_t kAzdomeRecordAt = 26;
constexpr int kAzdomeRecordBytes = 257;
// AKASO: hour, minute, second and the year word, then one of two layouts.
constexpr int64_t kAkasoRecordAt = 48;
constexpr int kAkasoRecordBytes = 52;
constexpr int32_t kAkasoCurrentLayoutYear = 2001;

int field(uint32_t v)
{
    return v > 100000u ? -1 : int(v);
}

double ddmm(float value)
{
    return ddmm_degrees(finite_or_zero(value));
}

// How one camera's reader runs around its record.
struct BoxReader {
    BoxFix (*read)(QIODevice &, int64_t);
    bool distances;     // the distance rule (AKASO)
    bool gforce;        // G-sensor values and hasGforce (Azdome)
    bool speedUnitPass; // the unit decided from the data, caches saved after it (Azdome)
};

void run_box_reader(ReaderProgress &progress, int n, const BoxReader &reader)
{
    DistanceTrail trail;
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        b.totalDist = 0.0;
        b.hasAlt = b.hasSats = b.hasHdop = false;
        b.hasGforce = reader.gforce;
        const QString path = b.movieFile.absoluteFilePath();
        QVector<int64_t> boxes;
        QFile file(path);
        if (index_mp4_gps_boxes(path, boxes, false) < 1 || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return BlockRead::Next;
        const unsigned values = reader.gforce ? kPointFix | kPointGforce : kPointFix;
        for (int k = 0; k < boxes.size() && !b.cutAtMaxPoints; ++k) {
            const BoxFix fix = reader.read(file, boxes[k]);
            if (!fix.stored)
                continue;
            if (reader.distances)
                trail.append_point(i, fix, values);
            else
                append_point(b, fix, values);
        }
        if (reader.distances)
            DistanceTrail::total_distance(i);
        return BlockRead::Next;
    };
    CameraReaderRun run = timed_records_run();
    run.speedUnitPass = reader.speedUnitPass;
    run_camera_reader(progress, n, run, readBlock);
}

} // namespace

BoxFix read_junsun_s590_fix(QIODevice &file, int64_t boxOffset)
{
    BoxFix fix;
    char r[kJunsunRecordBytes];
    if (!read_exact(file, boxOffset + kJunsunRecordAt, r, sizeof r))
        return fix;
    fix.stored = true;
    // The year is written "20" and its digits, whatever it holds.
    fix.time = camera_fix_time_20yy(field(le_u32_at(r, 4)), field(le_u32_at(r, 8)), field(le_u32_at(r, 12)),
                                    field(le_u32_at(r, 16)), field(le_u32_at(r, 20)), field(le_u32_at(r, 24)));
    fix.lon = ddmm(le_f32_at(r, 28)) * hemisphere_sign(r[2], 'w');
    fix.lat = ddmm(le_f32_at(r, 32)) * hemisphere_sign(r[1], 's');
    fix.speed = finite_or_zero(float(double(finite_or_zero(le_f32_at(r, 36))) * kKmhPerKnot));
    return fix;
}

BoxFix read_dodrc500s_fix(QIODevice &file, int64_t boxOffset)
{
    GpsRecordFix group;
    // A group without a dated sample has no position: no point rather than a mean of nothing.
    if (!parse_gps_record_bin(file, boxOffset + kDodGroupAt, &group))
        return BoxFix();
    return fix_of_record<BoxFix>(group);
}

BoxFix read_azdome_fix(QIODevice &file, int64_t boxOffset)
{
    BoxFix fix;
    char r[kAzdomeRecordBytes];
    if (!read_exact(file, boxOffset + kAzdomeRecordAt, r, sizeof r))
        return fix;
    for (char &c : r)
        c = char(uchar(c) ^ kTextRecordMask);
    static_cast<GpsPoint &>(fix) = parse_text_record(r);
    fix.stored = true;
    return fix;
}

BoxFix read_akaso_fix(QIODevice &file, int64_t boxOffset)
{
    BoxFix fix;
    char r[kAkasoRecordBytes];
    if (!read_exact(file, boxOffset + kAkasoRecordAt, r, sizeof r))
        return fix;
    fix.stored = true;
    const int hour = field(le_u32_at(r, 0)), minute = field(le_u32_at(r, 4)), second = field(le_u32_at(r, 8));
    if (le_i32_at(r, 12) >= kAkasoCurrentLayoutYear) {
        fix.time = camera_fix_time(field(le_u32_at(r, 12)), field(le_u32_at(r, 16)), field(le_u32_at(r, 20)), hour,
                                   minute, second, true);
        fix.lat = ddmm(le_f32_at(r, 36)) * hemisphere_sign(r[25], 's');
        fix.lon = ddmm(le_f32_at(r, 44)) * hemisphere_sign(r[26], 'w');
        fix.speed = finite_or_zero(le_f32_at(r, 48));
    } else {
        // The old layout: the position first, the date at its end.
        fix.time = camera_fix_time(field(le_u32_at(r, 40)), field(le_u32_at(r, 44)), field(le_u32_at(r, 48)), hour,
                                   minute, second, true);
        fix.lat = ddmm(le_f32_at(r, 16)) * hemisphere_sign(r[20], 's');
        fix.lon = ddmm(le_f32_at(r, 24)) * hemisphere_sign(r[28], 'w');
        fix.speed = finite_or_zero(le_f32_at(r, 32));
    }
    return fix;
}

void load_gps_data_junsun_s590(ReaderProgress &progress, int n)
{
    run_box_reader(progress, n, {read_junsun_s590_fix, false, false, false});
}

void load_gps_data_dodrc500s(ReaderProgress &progress, int n)
{
    run_box_reader(progress, n, {read_dodrc500s_fix, false, false, false});
}

void load_gps_data_azdome(ReaderProgress &progress, int n)
{
    run_box_reader(progress, n, {read_azdome_fix, false, true, true});
}

void load_gps_data_akaso(ReaderProgress &progress, int n)
{
    run_box_reader(progress, n, {read_akaso_fix, true, false, false});
}
