#include "freegps_reader.h"

#include "byte_search.h"
#include "camera_reader_frame.h"
#include "file_reads.h"
#include "finite_number.h"
#include "gps_record_parsers.h"
#include "mp4_gps_tables.h"
#include "nmea_sentences.h"
#include "shared_tables.h"
#include "speed_unit.h"
#include "static_tables.h"
#include "video_length.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// Where a video's record offsets come from.
enum class Finder {
    GpsBoxTable, // the "gps " table in the last 300,000 bytes
    StcoOrGps,   // the "stco" table near the end (+ 65,540), else the "gps " table (+ 4)
    IndexTail,   // the "gps" index in the last 5000 bytes
    AllFreeGps,  // every "freeGPS" text of the file
};

enum class Layout {
    TwoDigitYear,   // u32 time and two-digit date, letters, f32 ddmm.mmmm and knots
    Undated,        // letters and f32 fields only: the time comes from the file date
    FloatsYearLast, // u32 time, f32 fields each with its letter, the date after them
    FourDigitYear,  // as TwoDigitYear with the year written in full
    Doubles,        // u32 time, f64 fields each with its letter, the date after them
    SampleGroup,    // parse_gps_record_bin
    MaskedText,     // parse_gps_record_257
};

enum class Speed {
    Knots,
    KnotsAsMph, // knots × 1.852, then × 1.60934
    Mph,
    AsRead,
    RexingUnits, // × 0.03465
};

struct FreeGpsType {
    CameraType type;
    Finder finder;
    Layout layout;
    int timeAt; // T - R: where the time fields begin after R = E + 12
    Speed speed;
};

// Camera type, finder, layout, the start of its fields, speed unit.
const FreeGpsType kTypes[] = {
    {NOVATEK, Finder::StcoOrGps, Layout::TwoDigitYear, 32, Speed::Knots}, // unit decided later
    {NOVATEK_ND, Finder::StcoOrGps, Layout::TwoDigitYear, 32, Speed::Knots},
    {PX90, Finder::StcoOrGps, Layout::Doubles, 32, Speed::KnotsAsMph},
    {PX90_ND, Finder::AllFreeGps, Layout::Doubles, 32, Speed::KnotsAsMph},
    {A119FW20, Finder::AllFreeGps, Layout::TwoDigitYear, 0, Speed::Knots},
    {VANTRUE_N2, Finder::StcoOrGps, Layout::Doubles, 32, Speed::Knots}, // unit decided later
    {NEXTBASE512G, Finder::StcoOrGps, Layout::SampleGroup, 0, Speed::AsRead},
    {DRIVEPRO2XX, Finder::GpsBoxTable, Layout::TwoDigitYear, 36, Speed::Knots},
    {DRIVEPRO55X, Finder::GpsBoxTable, Layout::TwoDigitYear, 36, Speed::Knots},
    {DRIVEPRO_UNK, Finder::GpsBoxTable, Layout::Doubles, 32, Speed::Knots},
    {PDG55H, Finder::StcoOrGps, Layout::FloatsYearLast, 32, Speed::AsRead}, // unit decided later
    {WASPCAM, Finder::StcoOrGps, Layout::FloatsYearLast, 32, Speed::AsRead},
    {REXING_V1P, Finder::AllFreeGps, Layout::FourDigitYear, 32, Speed::RexingUnits},
    {INNOVV_K5, Finder::StcoOrGps, Layout::Undated, 0, Speed::Knots},
    {INNOVV_K5V2, Finder::AllFreeGps, Layout::Undated, 0, Speed::Knots},
    {CROSSTOUR_CR750, Finder::AllFreeGps, Layout::MaskedText, 0, Speed::AsRead},
    {JUNSUN_S100G, Finder::StcoOrGps, Layout::FourDigitYear, 32, Speed::Knots},
    {PAPAGO_GS780, Finder::IndexTail, Layout::TwoDigitYear, 36, Speed::Knots},
    {APEMANC550v2, Finder::AllFreeGps, Layout::Doubles, 32, Speed::Mph},
    {WHEELWITNESS_HD_PRO_PLUS, Finder::StcoOrGps, Layout::Doubles, 32, Speed::AsRead}, // unit decided later
    {REDTIGER_F7N, Finder::AllFreeGps, Layout::TwoDigitYear, 32, Speed::Knots},        // moved fields
    {VIOFO_A229, Finder::AllFreeGps, Layout::TwoDigitYear, 32, Speed::Knots},
    {TRANSCEND_DP250, Finder::StcoOrGps, Layout::TwoDigitYear, 32, Speed::Knots},
};

constexpr double kRexingKmhPerUnit = 0.03465;
constexpr int64_t kRecordFromEntry = 12; // R = E + 12

const FreeGpsType *type_of(int cameraType)
{
    for (const FreeGpsType &t : kTypes)
        if (t.type == cameraType)
            return &t;
    return nullptr;
}

// The types whose unit the data decides after the loop; NOVATEK and VANTRUE_N2 first undo
// their knots.
bool unit_decided_later(int type)
{
    return type == NOVATEK || type == VANTRUE_N2 || type == PDG55H || type == WHEELWITNESS_HD_PRO_PLUS;
}

bool knots_undone(int type)
{
    return type == NOVATEK || type == VANTRUE_N2;
}

bool end_stamped(const FreeGpsType &t)
{
    return t.layout == Layout::Undated;
}

// The bytes of a record that its layout reads, as [from, from + count) counted from R.
struct Span {
    int from;
    int count;
};

Span span_of(const FreeGpsType &t)
{
    switch (t.layout) {
    case Layout::TwoDigitYear:
        // REDTIGER_F7N keeps its position 8 bytes before the time and its speed 48 after it.
        return t.type == REDTIGER_F7N ? Span{t.timeAt - 8, 60} : Span{t.timeAt, 40};
    case Layout::Undated: return {0, 16};
    case Layout::FloatsYearLast: return {t.timeAt, 52};
    case Layout::FourDigitYear: return {t.timeAt, 40};
    case Layout::Doubles: return {t.timeAt, 76};
    case Layout::SampleGroup:
    case Layout::MaskedText: break;
    }
    return {0, 0};
}

float speed_kmh(double value, Speed unit)
{
    switch (unit) {
    case Speed::Knots: return float(value * kKmhPerKnot);
    case Speed::KnotsAsMph:
        // Stored as knots first, as the cameras' own km/h, then taken as miles per hour.
        return float(double(float(value * kKmhPerKnot)) * kKmhPerMph);
    case Speed::Mph: return float(value * kKmhPerMph);
    case Speed::RexingUnits: return float(value * kRexingKmhPerUnit);
    case Speed::AsRead: break;
    }
    return float(value);
}

// A u32 date or time field as the calendar rules take it; beyond int range it forms no date.
int field(uint32_t v)
{
    return v > 100000u ? -1 : int(v);
}

int full_year(uint32_t year)
{
    return year < 100 ? int(2000 + year) : field(year);
}

FreeGpsFix fix_from_record(const FreeGpsType &t, const char *r, int k, const FreeGpsDates &dates)
{
    FreeGpsFix fix;
    fix.stored = true;
    switch (t.layout) {
    case Layout::TwoDigitYear: {
        // f is T: r starts there, or 8 bytes earlier for the moved fields of REDTIGER_F7N.
        const bool moved = t.type == REDTIGER_F7N;
        const char *f = r + (moved ? 8 : 0);
        uint32_t day = le_u32_at(f, 20);
        if (day < 1 || day > 31)
            day = uint32_t(dates.referenceDay);
        fix.time = camera_fix_time_20yy(field(le_u32_at(f, 12)), field(le_u32_at(f, 16)), field(day),
                                        field(le_u32_at(f, 0)), field(le_u32_at(f, 4)), field(le_u32_at(f, 8)));
        fix.lat = ddmm_degrees(finite_or_zero(le_f32_at(f, moved ? -8 : 28))) * hemisphere_sign(f[25], 's');
        fix.lon = ddmm_degrees(finite_or_zero(le_f32_at(f, moved ? -4 : 32))) * hemisphere_sign(f[26], 'w');
        fix.speed = speed_kmh(finite_or_zero(le_f32_at(f, moved ? 48 : 36)), t.speed);
        break;
    }
    case Layout::Undated:
        fix.time = point_time(dates.fileBase, k);
        fix.lat = ddmm_degrees(finite_or_zero(le_f32_at(r, 4))) * hemisphere_sign(r[1], 's');
        fix.lon = ddmm_degrees(finite_or_zero(le_f32_at(r, 8))) * hemisphere_sign(r[2], 'w');
        fix.speed = speed_kmh(finite_or_zero(le_f32_at(r, 12)), t.speed);
        break;
    case Layout::FloatsYearLast:
        fix.time = camera_fix_time(full_year(le_u32_at(r, 40)), field(le_u32_at(r, 44)), field(le_u32_at(r, 48)),
                                   field(le_u32_at(r, 0)), field(le_u32_at(r, 4)), field(le_u32_at(r, 8)), true);
        fix.lat = ddmm_degrees(finite_or_zero(le_f32_at(r, 16))) * hemisphere_sign(r[20], 's');
        fix.lon = ddmm_degrees(finite_or_zero(le_f32_at(r, 24))) * hemisphere_sign(r[28], 'w');
        fix.speed = speed_kmh(finite_or_zero(le_f32_at(r, 32)), t.speed);
        break;
    case Layout::FourDigitYear:
        fix.time = camera_fix_time(field(le_u32_at(r, 12)), field(le_u32_at(r, 16)), field(le_u32_at(r, 20)),
                                   field(le_u32_at(r, 0)), field(le_u32_at(r, 4)), field(le_u32_at(r, 8)), true);
        if (t.type == REXING_V1P) {
            // Signed 1e-7 degrees; the letters are not needed.
            fix.lat = single_precision(le_i32_at(r, 28) * 1e-7);
            fix.lon = single_precision(le_i32_at(r, 32) * 1e-7);
            fix.speed = speed_kmh(double(le_i32_at(r, 36)), t.speed);
        } else {
            fix.lat = ddmm_degrees(finite_or_zero(le_f32_at(r, 28))) * hemisphere_sign(r[25], 's');
            fix.lon = ddmm_degrees(finite_or_zero(le_f32_at(r, 32))) * hemisphere_sign(r[26], 'w');
            fix.speed = speed_kmh(finite_or_zero(le_f32_at(r, 36)), t.speed);
        }
        break;
    case Layout::Doubles:
        fix.time = camera_fix_time(full_year(le_u32_at(r, 64)), field(le_u32_at(r, 68)), field(le_u32_at(r, 72)),
                                   field(le_u32_at(r, 0)), field(le_u32_at(r, 4)), field(le_u32_at(r, 8)), true);
        fix.lat = ddmm_degrees(finite_or_zero(le_f64_at(r, 16))) * hemisphere_sign(r[24], 's');
        fix.lon = ddmm_degrees(finite_or_zero(le_f64_at(r, 32))) * hemisphere_sign(r[40], 'w');
        fix.speed = speed_kmh(finite_or_zero(le_f64_at(r, 48)), t.speed);
        break;
    case Layout::SampleGroup:
    case Layout::MaskedText: fix.stored = false; break;
    }
    fix.speed = finite_or_zero(fix.speed);
    return fix;
}

} // namespace

int freegps_entries(const QString &path, int cameraType, uint64_t *entries, int capacity)
{
    const FreeGpsType *t = type_of(cameraType);
    if (!t || capacity <= 0)
        return 0;
    capacity = qMin(capacity, kMaxGatheredRecords);
    switch (t->finder) {
    case Finder::GpsBoxTable: return read_gps_box_table(path, entries, capacity);
    case Finder::StcoOrGps: return read_stco_or_gps_table(path, entries, capacity);
    case Finder::IndexTail: return read_gps_index_tail(path, entries, capacity);
    case Finder::AllFreeGps:
        return int(find_all_strings_in_file(path, 0, kFromStart, QByteArrayLiteral("freeGPS"), entries,
                                            uint64_t(capacity)));
    }
    return 0;
}

FreeGpsFix read_freegps_fix(QIODevice &file, uint64_t entry, int k, int cameraType, const FreeGpsDates &dates)
{
    FreeGpsFix fix;
    const FreeGpsType *t = type_of(cameraType);
    // Offsets come from 32-bit tables (plus a constant) or from the file itself.
    if (!t || entry > uint64_t(file.size()))
        return fix;
    if (t->layout == Layout::SampleGroup || t->layout == Layout::MaskedText) {
        GpsRecordFix r;
        const bool ok = t->layout == Layout::SampleGroup ? parse_gps_record_bin(file, int64_t(entry), &r)
                                                         : parse_gps_record_257(file, int64_t(entry), &r);
        return ok ? fix_of_record<FreeGpsFix>(r) : fix;
    }
    const Span span = span_of(*t);
    std::vector<char> r(size_t(span.count));
    if (!read_exact(file, int64_t(entry) + kRecordFromEntry + span.from, r.data(), span.count))
        return fix; // a record cut short gives no point
    return fix_from_record(*t, r.data(), k, dates);
}

void load_gps_data_freeGPS(ReaderProgress &progress, int cameraType, int n)
{
    const FreeGpsType *t = type_of(cameraType);
    DistanceTrail trail;
    QVector<int> readFromVideo;
    std::vector<uint64_t> entries(static_cast<size_t>(kMaxGatheredRecords));
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        clear_block_track(b);
        readFromVideo.append(i);
        if (!t)
            return BlockRead::Next;
        const QString path = b.movieFile.absoluteFilePath();
        if (end_stamped(*t))
            b.endStamped = true;
        FreeGpsDates dates;
        dates.fileBase = file_wall_clock_base(path);
        // The day a record leaves out: that of the end of this video by the file's clock.
        const QDateTime modified = QFileInfo(path).lastModified();
        if (modified.isValid())
            dates.referenceDay = modified.addMSecs(video_length_ms(b.duration, 0, b.timeLapseFactor)).date().day();
        const int count = freegps_entries(path, cameraType, entries.data(), kMaxGatheredRecords);
        QFile file(path);
        if (count < 1 || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return BlockRead::Next;
        for (int k = 0; k < count && !b.cutAtMaxPoints; ++k) {
            const FreeGpsFix fix = read_freegps_fix(file, entries[size_t(k)], k, cameraType, dates);
            if (fix.stored)
                trail.append_point(i, fix, kPointFix);
        }
        DistanceTrail::total_distance(i);
        return BlockRead::Next;
    };
    const auto afterLoop = [&]() {
        if (!t || !knots_undone(t->type))
            return;
        // These cameras' boxes carry no unit: the knots are undone and the data decides.
        for (int i : readFromVideo) {
            MovieBlock &b = blocks[i];
            for (int k = 0; k < qMin(b.nPoints, kMaxPoints); ++k)
                b.speed[k] = float(double(b.speed[k]) / kKmhPerKnot);
        }
    };
    CameraReaderRun run = timed_records_run();
    run.saveAfterEachBlock = false;
    run.speedUnitPass = t && unit_decided_later(t->type);
    run_camera_reader(progress, n, run, readBlock, afterLoop);
}
