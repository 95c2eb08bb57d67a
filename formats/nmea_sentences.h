#pragma once
// What one line of an NMEA side file stores in a movie block: fixes from $GPRMC (valid and
// void) and $GNRMC, altitude, satellites and HDOP from $GPGGA, G-forces from "$GSENSOR" and
// "$GSENSORD" lines. Sentences may share a line. A sentence whose "*hh" checksum does not
// match its characters is no sentence, for every reader of NMEA text.

#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>

class QRegExp;

struct MovieBlock;

// A sentence's checksum as written after it: "*" and two hex digits.
constexpr int kNmeaChecksumBytes = 3;

// The text with every damaged sentence blanked out (spaces, so that positions stay): one that
// carries a "*hh" checksum that is not the XOR of its characters between "$" (or the text's
// start, where the embedded forms begin) and "*". A sentence without a checksum (no "*" and
// two hex digits before the next "$" or the line's end) stays. Damaged by a changed digit, a
// sentence would put a point far off the track.
QString without_damaged_sentences(const QString &text);
// Hands every match of pattern in text that is no damaged sentence to handle, in order, each
// search going on where the previous match ended. The shared pattern is not written.
void for_each_sentence_match(const QRegExp &pattern, const QString &text,
                             const std::function<void(const QRegExp &)> &handle);

// Reading state of one side file; a fresh one for every file.
struct NmeaFileState {
    int n = 0;         // points stored so far: the index of the next fix
    int sentences = 0; // sentences of any kind read so far, damaged ones not counted
    double lastLat = 0.0;
    double lastLon = 0.0;
    float lastKnots = 0.0f;
    int lastFixTimeOfDayMs = -1; // of fix n - 1; -1 when unknown

    // A GGA sentence is stored with the last fix when that one has its time of day, else with
    // the next fix: the one of its time in a log that writes GGA first, and in any case the
    // fix that follows it, so a GGA whose time no fix has still gives its altitude.
    bool ggaWaiting = false;
    int ggaTimeOfDayMs = -1;
    int32_t ggaSats = 0;
    float ggaHdop = 0.0f;
    double ggaAlt = 0.0;
};

// Applies every sentence of the line to block, in the order GGA, valid RMC, void RMC, GNRMC,
// G-sensor. No fix is stored at or beyond kMaxPoints.
void apply_nmea_line(const QString &line, MovieBlock &block, NmeaFileState &state);

// A fix of an RMC sentence: position in degrees (south and west negative), speed as written.
struct RmcFix {
    int32_t time = 0; // as nmea_fix_time gives it
    double lat = 0.0;
    double lon = 0.0;
    float knots = 0.0f;
};

// The fix of a match of the program's gprmcRegExp: the time from "20" + year, month, day, hour,
// minute and seconds with or without a fraction (as nmea_fix_time reads them), the position
// negative when its whole hemisphere group is "S" or "W", the knots as written (0 when no finite
// number).
RmcFix gprmc_match_fix(const QRegExp &match);

// Milliseconds since midnight of the hour, minute and seconds texts ("ss" or "ss.fff"), for
// pairing sentences of one fix; -1 when they do not read as numbers.
int nmea_time_of_day_ms(const QString &hour, const QString &minute, const QString &seconds);

// RMC sentences as cameras embed them in their videos, without the leading "$": "GPRMC," with
// status A or V, or "GNRMC," with status A only; degrees and minutes are read as separate
// fields (two latitude and three longitude degree digits). Every match in text, in order, each
// search going on after the previous match.
enum class EmbeddedRmc { GP, GN };
QVector<RmcFix> embedded_rmc_fixes(const QString &text, EmbeddedRmc form);

// A text ddmm.mmmm (or dddmm.mmmm) as decimal degrees, no hemisphere sign; 0 for a text that
// is no number.
double nmea_to_degrees(const QString &ddmm);
// A coordinate written ddmm.mmmm (or dddmm.mmmm) as decimal degrees; the sign is kept.
double ddmm_to_degrees(double ddmm);
// A speed in knots as km/h; 0 when that is beyond single precision.
float knots_to_kmh(double knots);

// Seconds since 1970-01-01 UTC of the date and time fields of a sentence (two-digit year
// read as 20yy; seconds "ss" or "ss.f" with one to three digits of fraction, dropped).
// 0 when the text is no valid date and time; -1 when it lies beyond the 32-bit range.
int32_t nmea_fix_time(const QString &yy, const QString &month, const QString &day, const QString &hour,
                      const QString &minute, const QString &seconds);

// The same for a text "yyyyMMddhhmmss", optionally followed by "." and one to three digits.
int32_t compact_fix_time(const QString &text);
