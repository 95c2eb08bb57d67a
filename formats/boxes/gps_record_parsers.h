#pragma once
// Two fixed GPS record layouts that several camera formats share. Both give the record's date
// and time as the text "yyyyMMddhhmmss" (a field out of range makes a text that does not parse
// as a date, which the readers store as a bad time).

#include "finite_number.h"
#include "gps_points.h"
#include "nmea_sentences.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>

// The one-byte mask over the 257-byte text record. ExifTool's QuickTimeStream.pl
// (ProcessFreeGPS: the encrypted ASCII "freeGPS" text of the Azdome GS63H and EEEkit cameras,
// decoded with XOR 0xaa over 0x101 bytes, with the same field positions) gives the value.
constexpr unsigned char kGpsRecord257Mask = 0xAA;
constexpr int kGpsRecord257Bytes = 257;

struct GpsRecordFix {
    QByteArray dateText; // "yyyyMMddhhmmss"; empty when no sample could be read
    float lat = 0.0f;    // degrees, south negative
    float lon = 0.0f;    // degrees, west negative
    float speed = 0.0f;  // km/h for the sample group; as written for the 257-byte record
};

// Ten big-endian samples of 32 bytes from offset + 46 (speed in 0.01 m/s, year, month, day,
// hour, minute, tenths of seconds, latitude and longitude in 1e-7 degrees). Position and speed
// are the means over the samples whose year is not 0; the date is that of the last sample
// read. Reading stops at the first sample cut short. False, with position and speed 0 ("no
// point"), when no sample has a year.
bool parse_gps_record_bin(QIODevice &file, int64_t offset, GpsRecordFix *fix);

// The masked 257-byte text record at offset: date at 22-35, N/S at 52, latitude DDMMmmmm at
// 53-60, E/W at 61, longitude DDDMMmmmm at 62-70, speed at 71-78 (as written; the camera
// gives the unit). False, leaving fix alone, when the record is cut short.
bool parse_gps_record_257(QIODevice &file, int64_t offset, GpsRecordFix *fix);

// The one-byte mask over the text records of the Azdome G63H/BT07 boxes and the LAMAX records
// after "IDIT". ExifTool's QuickTimeStream.pl decodes both with XOR 0xaa: ProcessFreeGPS for the
// Azdome GS63H ("decode encrypted ASCII-based GPS"), Process_gps0 for the "encrypted text format
// written by Lamax S9 dual dashcam" in 311-byte records.
constexpr unsigned char kTextRecordMask = 0xAA;
// The bytes of such a record that hold its fields (date .. the last G-sensor value).
constexpr int kTextRecordFieldBytes = 177;

// time from "yyyyMMddhhmmss" at 0, UTC (0 when it does not parse); lat and lon in degrees,
// negative for a latitude letter "s" or longitude letter "w" of either case; speed as written
// (the camera's unit); G-sensor values integers as written, unscaled (kPointFix, kPointGforce).
struct TextRecordFix : GpsPoint {
    char latLetter = 0; // the letter at 30 as written
};

// The fields of an unmasked text record of at least kTextRecordFieldBytes bytes: latitude letter
// at 30, latitude at 31-38 and longitude at 40-48 as D.MMmmmm × 1e6 (letter at 39), speed at
// 49-56 (when above 400, the number at 54-56 instead), G-sensor X, Y, Z at 165, 169, 173
// (4 characters each). Numbers are read from the field's first character like C's atof (blanks
// and a sign allowed, reading stops at the first character that cannot continue the number; no
// number, or one that is not finite in single precision, reads 0).
TextRecordFix parse_text_record(const char *unmasked);
// The decimal number at the start of a field of length characters, read as described above.
double leading_number(const char *field, int length);

// The 44-byte record that the Novatek-family cameras and the A/B front-and-rear cameras write
// after the tag of each "free" box tagged "GPS ": hour, minute, second, year (two digits in
// the usual layout), month and day as little-endian u32; fix status, latitude and longitude
// hemisphere letters and one unused byte; latitude and longitude as ddmm.mmmm and the speed in
// knots as little-endian f32 (a course follows, unused).
constexpr int kGpsBoxRecordBytes = 44;

// The record's fields (kPointFix): time from "20" + year, month .. second as UTC (0 when that
// is no date, -1 past 2038), a day outside 1 .. 31 becoming fileDay (the video file's day of
// month); lat and lon in degrees, negative for a latitude letter "s" or longitude letter "w" of
// either case; speed in km/h. A year above 1999 is taken as written, or (yearAfter20) still
// written after "20", which makes no date.
GpsPoint parse_gps_box_record(const char *record, int fileDay, bool yearAfter20 = false);

// A parsed record as the point of a reader's fix (any type with stored, time, lat, lon and
// speed): its date as seconds since 1970 UTC (0 when the text does not parse), values that
// are no numbers as 0.
template <typename Fix> Fix fix_of_record(const GpsRecordFix &record)
{
    Fix fix;
    fix.stored = true;
    fix.time = compact_fix_time(QString::fromLatin1(record.dateText));
    fix.lat = finite_or_zero(double(record.lat));
    fix.lon = finite_or_zero(double(record.lon));
    fix.speed = finite_or_zero(record.speed);
    return fix;
}
