/*
 * Decodes one GPS record at a given file offset into a GpsRecordFix, in one of two layouts. The
 * binary layout averages a run of big-endian samples; the text layout is unmasked in memory and
 * then cut at fixed columns. Both leave the time as text and the position and speed as floats, and
 * both rely on the caller for the record's offset.
 */
#include "gps_record_parsers.h"

#include "file_reads.h"
#include "finite_number.h"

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
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute,
                  second);
    return QByteArray(text);
}

// DDD.MMmmmm, read as DDDMMmmmm digits times 1e-6 in single precision, as decimal degrees.
float degrees_minutes(const QByteArray &digits, char hemisphere, char negative)
{
    const float v = float_or_zero(digits) * 1e-6f;
    // Digits 51305000 arrive here as 51.305: 51 whole degrees, then 0.305 * 100 / 60 = 0.50833,
    // together 51.50833.
    const float whole = std::trunc(v);
    float degrees = float(whole + (v - whole) * 100.0 / 60.0);
    // Setting bit 0x20 lower-cases an ASCII letter, so negative has to be passed in lower case.
    if ((hemisphere | 0x20) == negative)
        degrees = -degrees;
    return degrees;
}

} // namespace

bool parse_gps_record_bin(QIODevice &file, int64_t offset, GpsRecordFix *fix)
{
    double sumSpeed = 0.0, sumLat = 0.0, sumLon = 0.0;
    int counted = 0;
    fix->dateText.clear();
    for (int k = 0; k < kBinSampleCount; ++k) {
        uchar s[kBinSampleBytes];
        // A failed read ends the run but keeps the sums so far, so a truncated record can still
        // give a mean.
        if (!read_exact(file, offset + kBinFirstSample + int64_t(k) * kBinSampleBytes,
                        reinterpret_cast<char *>(s), kBinSampleBytes))
            break;
        const double speed = qFromBigEndian<quint16>(s) * 0.036;
        const int year = qFromBigEndian<quint16>(s + 4);
        // Integer division drops the remainder: 597 gives second 59.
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
    // The record is read whole before fix is touched, so a failed read leaves it as it was.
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
