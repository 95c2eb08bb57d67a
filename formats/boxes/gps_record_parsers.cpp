#include "gps_record_parsers.h"

#include "camera_reader_frame.h"
#include "file_reads.h"
#include "finite_number.h"
#include "nmea_sentences.h"

#include <QtEndian>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kBinSampleCount = 10;
constexpr int kBinSampleBytes = 32;
constexpr int kBinFirstSample = 46;

QByteArray date_text(int year, int month, int day, int hour, int minute, int second)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);
    return QByteArray(text);
}

// DDD.MMmmmm, read as DDDMMmmmm digits times 1e-6 in single precision, as decimal degrees.
float degrees_minutes(const QByteArray &digits, char hemisphere, char negative)
{
    const float v = float_or_zero(digits) * 1e-6f;
    const float whole = std::trunc(v);
    float degrees = float(whole + (v - whole) * 100.0 / 60.0);
    if ((hemisphere | 0x20) == negative)
        degrees = -degrees;
    return degrees;
}

// A field read into a float: a number beyond single precision (9e99 fits in four characters)
// reads 0 like any other field that does not convert.
float text_float(const char *field, int length)
{
    return float_or_zero(leading_number(field, length));
}

// D.MMmmmm × 1e6 as text (the record's digits), in single precision as the cameras' own
// readers compute it.
float text_degrees_minutes(const char *field, int length, char hemisphere, char negative)
{
    const float v = text_float(field, length) * 1e-6f;
    const float whole = std::trunc(v);
    float degrees = finite_or_zero(float(whole + (v - whole) * 100.0 / 60.0));
    if ((hemisphere | 0x20) == negative)
        degrees = -degrees;
    return degrees;
}

} // namespace

double leading_number(const char *field, int length)
{
    int i = 0;
    while (i < length
           && (field[i] == ' ' || field[i] == '\t' || field[i] == '\n' || field[i] == '\r' || field[i] == '\v'
               || field[i] == '\f'))
        ++i;
    const int start = i;
    if (i < length && (field[i] == '+' || field[i] == '-'))
        ++i;
    int digits = 0;
    while (i < length && field[i] >= '0' && field[i] <= '9')
        ++i, ++digits;
    if (i < length && field[i] == '.') {
        ++i;
        while (i < length && field[i] >= '0' && field[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < length && (field[i] == 'e' || field[i] == 'E')) {
        int j = i + 1;
        if (j < length && (field[j] == '+' || field[j] == '-'))
            ++j;
        if (j < length && field[j] >= '0' && field[j] <= '9') {
            while (j < length && field[j] >= '0' && field[j] <= '9')
                ++j;
            i = j;
        }
    }
    // The C locale's reading of the digits found, whatever the process locale.
    return number_or_zero(QByteArray(field + start, i - start));
}

TextRecordFix parse_text_record(const char *r)
{
    TextRecordFix fix;
    fix.time = compact_fix_time(QString::fromLatin1(r, 14));
    fix.latLetter = r[30];
    fix.lat = double(text_degrees_minutes(r + 31, 8, r[30], 's'));
    fix.lon = double(text_degrees_minutes(r + 40, 9, r[39], 'w'));
    fix.speed = text_float(r + 49, 8);
    if (fix.speed > 400.0f)
        fix.speed = text_float(r + 54, 3);
    // Integers, as atoi reads them: the fraction of a damaged field is dropped.
    const auto integer = [](const char *f) { return std::trunc(text_float(f, 4)); };
    fix.gforceX = integer(r + 165);
    fix.gforceY = integer(r + 169);
    fix.gforceZ = integer(r + 173);
    return fix;
}

bool parse_gps_record_bin(QIODevice &file, int64_t offset, GpsRecordFix *fix)
{
    double sumSpeed = 0.0, sumLat = 0.0, sumLon = 0.0;
    int counted = 0;
    fix->dateText.clear();
    for (int k = 0; k < kBinSampleCount; ++k) {
        uchar s[kBinSampleBytes];
        if (!read_exact(file, offset + kBinFirstSample + int64_t(k) * kBinSampleBytes, reinterpret_cast<char *>(s),
                        kBinSampleBytes))
            break;
        const double speed = qFromBigEndian<quint16>(s) * 0.036;
        const int year = qFromBigEndian<quint16>(s + 4);
        const int second = qFromBigEndian<quint16>(s + 10) / 10;
        const double lat = qFromBigEndian<qint32>(s + 13) * 1e-7;
        const double lon = qFromBigEndian<qint32>(s + 17) * 1e-7;
        fix->dateText = date_text(year, s[6], s[7], s[8], s[9], second);
        if (year == 0)
            continue;
        sumSpeed += speed;
        sumLat += lat;
        sumLon += lon;
        ++counted;
    }
    if (counted == 0) {
        // Without a dated sample there is no position: 0/0 would store not-a-number.
        fix->lat = fix->lon = fix->speed = 0.0f;
        return false;
    }
    fix->speed = float(sumSpeed / counted);
    fix->lat = float(sumLat / counted);
    fix->lon = float(sumLon / counted);
    return true;
}

bool parse_gps_record_257(QIODevice &file, int64_t offset, GpsRecordFix *fix)
{
    char r[kGpsRecord257Bytes];
    if (!read_exact(file, offset, r, sizeof r))
        return false;
    for (char &c : r)
        c = char(uchar(c) ^ kGpsRecord257Mask);
    fix->dateText = QByteArray(r + 22, 14);
    fix->lat = degrees_minutes(QByteArray(r + 53, 8), r[52], 's');
    fix->lon = degrees_minutes(QByteArray(r + 62, 9), r[61], 'w');
    fix->speed = float_or_zero(QByteArray(r + 71, 8));
    return true;
}

GpsPoint parse_gps_box_record(const char *r, int fileDay, bool yearAfter20)
{
    uint32_t day = le_u32_at(r, 20);
    if (day < 1 || day > 31)
        day = uint32_t(fileDay);
    GpsPoint fix;
    // Fields beyond int range can form no valid date; -1 keeps them invalid.
    const auto field = [](uint32_t v) { return v > 100000u ? -1 : int(v); };
    const auto time = yearAfter20 ? camera_fix_time_20yy : [](int y, int mo, int d, int h, int mi, int s) {
        return camera_fix_time(y, mo, d, h, mi, s);
    };
    fix.time = time(field(le_u32_at(r, 12)), field(le_u32_at(r, 16)), field(day), field(le_u32_at(r, 0)),
                    field(le_u32_at(r, 4)), field(le_u32_at(r, 8)));
    fix.lat = ddmm_degrees(le_f32_at(r, 28)) * hemisphere_sign(r[25], 's');
    fix.lon = ddmm_degrees(le_f32_at(r, 32)) * hemisphere_sign(r[26], 'w');
    fix.speed = knots_to_kmh(le_f32_at(r, 36));
    return fix;
}
