#include "nmea_sentences.h"

#include "finite_number.h"
#include "gps_points.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QDateTime>
#include <QRegExp>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The sentence patterns run on QRegExp: its engine gets through a crafted line of 64 KiB (long
// digit runs in a position, course or G-sensor field) in milliseconds, where a backtracking
// engine needs seconds per line and a hostile file would freeze the program. QRegExp's "."
// stands for any character, as the cameras' logs need.
const QRegExp &gga_pattern()
{
    // Groups: 1-3 time, 4-9 position, 10 satellites, 11 HDOP, 12 altitude, 13 geoid
    // separation. Every field must be present, or the sentence is ignored.
    static const QRegExp re(
        QStringLiteral("\\$GPGGA,(\\d\\d)(\\d\\d)(\\d\\d?.?\\d+),(\\d\\d)(\\d+.\\d+),([N|S]),(\\d\\d\\d)"
                       "(\\d+.\\d+),([E|W]),\\d,(\\d\\d),(\\d+.\\d+),(\\d+.\\d+),M,([+\\-]?\\d+.\\d+)"));
    return re;
}

const QRegExp &void_rmc_pattern()
{
    // Groups: 1-3 time, 4-6 the last six digits before the first character after "V" that
    // is not a digit, "*", "." or ",": the date of a sentence without a position.
    static const QRegExp re(
        QStringLiteral("\\$GPRMC,(\\d\\d)(\\d\\d)(\\d\\d?.?\\d+),V,[\\d*.\\d*\\,]*(\\d\\d)(\\d\\d)(\\d\\d)"));
    return re;
}

// The RMC forms whose degrees and minutes are separate groups: 1-3 time, 4 status, 5-6
// latitude degrees and minutes, 7 N|S, 8-9 longitude degrees and minutes, 10 E|W, 11 knots,
// 12 course, 13-15 day, month, year. GN admits status A only and any course text.
const QString &gnrmc_body()
{
    static const QString body = QStringLiteral(
        "GNRMC,(\\d\\d)(\\d\\d)(\\d\\d?.?\\d+),(A),(\\d\\d)(\\d+.\\d+),([N|S]),(\\d\\d\\d)"
        "(\\d+.\\d+),([E|W]),(\\d+.\\d+),(\\d*.*\\d*),(\\d\\d)(\\d\\d)(\\d\\d)");
    return body;
}

const QRegExp &gnrmc_pattern()
{
    static const QRegExp re(QStringLiteral("\\$") + gnrmc_body());
    return re;
}

// As cameras embed them in their videos, without the "$": GP with status A or V and a numeric
// course, GN as above.
const QRegExp &embedded_rmc_pattern(EmbeddedRmc form)
{
    static const QRegExp gp(
        QStringLiteral("GPRMC,(\\d\\d)(\\d\\d)(\\d\\d?.?\\d+),([A|V]),(\\d\\d)(\\d+.\\d+),([N|S]),(\\d\\d\\d)"
                       "(\\d+.\\d+),([E|W]),(\\d+.\\d+),([0-9]*\\.?[0-9]+)*,(\\d\\d)(\\d\\d)(\\d\\d)"));
    static const QRegExp gn(gnrmc_body());
    return form == EmbeddedRmc::GP ? gp : gn;
}

const QRegExp &gsensor_pattern()
{
    static const QRegExp re(
        QStringLiteral("\\$GSENSORD?,([-+]?[0-9]*\\.?[0-9]+),([-+]?[0-9]*\\.?[0-9]+),([-+]?[0-9]*\\.?[0-9]+)"));
    return re;
}

// The value of a hex digit of either case; -1 for any other character.
int hex_digit(ushort c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// C locale: a point whatever the user's locale; 0 when malformed or not finite.
double to_double(const QString &text)
{
    return number_or_zero(text);
}

// A ddmm.mmmm field as decimal degrees, negative for the given hemisphere letter.
double coordinate(const QString &text, const QString &hemisphere, QLatin1String negative)
{
    const double degrees = ddmm_to_degrees(to_double(text));
    return hemisphere == negative ? -degrees : degrees;
}

// The time of day of groups hour, minute, seconds in milliseconds; -1 when unreadable.
int time_of_day_ms(const QRegExp &m, int hourGroup)
{
    return nmea_time_of_day_ms(m.cap(hourGroup), m.cap(hourGroup + 1), m.cap(hourGroup + 2));
}

int32_t fix_time(const QRegExp &m, int dayGroup, int hourGroup)
{
    return nmea_fix_time(m.cap(dayGroup + 2), m.cap(dayGroup + 1), m.cap(dayGroup), m.cap(hourGroup),
                         m.cap(hourGroup + 1), m.cap(hourGroup + 2));
}

// A sentence matched by one of the forms of gnrmc_body's layout.
RmcFix split_rmc_fix(const QRegExp &m)
{
    RmcFix fix;
    fix.time = fix_time(m, 13, 1);
    fix.lat = to_double(m.cap(5)) + to_double(m.cap(6)) / 60.0;
    if (m.cap(7) == QLatin1String("S"))
        fix.lat = -fix.lat;
    fix.lon = to_double(m.cap(8)) + to_double(m.cap(9)) / 60.0;
    if (m.cap(10) == QLatin1String("W"))
        fix.lon = -fix.lon;
    fix.knots = float_or_zero(m.cap(11));
    return fix;
}

void store_gga(MovieBlock &block, int index, const NmeaFileState &state)
{
    block.sats[index] = state.ggaSats;
    block.hdop[index] = state.ggaHdop;
    block.alt[index] = state.ggaAlt;
    block.hasAlt = block.hasSats = block.hasHdop = true;
}

// Adds a fix at index n. Its altitude, satellites and HDOP come from the GGA sentence that came
// before it and did not belong to the fix before (one of this fix's time, or one whose time no
// fix had); without one they are 0, never a value left from an earlier load.
void add_fix(MovieBlock &block, NmeaFileState &state, int32_t time, int timeOfDayMs, double lat, double lon,
             float speed)
{
    const int n = state.n;
    if (!write_point(block, n, fix_point(time, lat, lon, speed), kPointFix | kPointSats | kPointHdop | kPointAlt))
        return;
    if (state.ggaWaiting) {
        store_gga(block, n, state);
        state.ggaWaiting = false;
    }
    state.lastFixTimeOfDayMs = timeOfDayMs;
    state.n = n + 1;
}

} // namespace

QString without_damaged_sentences(const QString &text)
{
    // A sentence is at most 82 characters; a camera's may be somewhat longer. A checksum looked
    // for no further, and every sentence scanned once from its start to the next "$", keep the
    // pass linear in the text whatever it holds.
    constexpr int kLongestSentence = 160;
    QString clean = text;
    const int n = text.size();
    // The text's start begins a sentence too: the embedded forms' windows begin after the "$".
    int start = 0;
    while (start < n) {
        int k = text.at(start) == QLatin1Char('$') ? start + 1 : start;
        const int end = qMin(n, k + kLongestSentence);
        uint sum = 0;
        for (; k < end; ++k) {
            const ushort c = text.at(k).unicode();
            if (c == '*' || c == '$' || c == '\r' || c == '\n')
                break;
            sum ^= uint(c & 0xFF);
        }
        if (k < end && text.at(k) == QLatin1Char('*')) {
            // Without two hex digits after it the "*" carries no checksum to compare.
            const int high = k + 1 < n ? hex_digit(text.at(k + 1).unicode()) : -1;
            const int low = k + 2 < n ? hex_digit(text.at(k + 2).unicode()) : -1;
            if (high >= 0 && low >= 0 && uint(high * 16 + low) != sum)
                clean.replace(start, k + 3 - start, QString(k + 3 - start, QLatin1Char(' ')));
        }
        const int next = text.indexOf(QLatin1Char('$'), qMax(k, start + 1));
        if (next < 0)
            break;
        start = next;
    }
    return clean;
}

void for_each_sentence_match(const QRegExp &pattern, const QString &text,
                             const std::function<void(const QRegExp &)> &handle)
{
    const QString clean = without_damaged_sentences(text);
    // A copy holds the captures, so the shared pattern is never written.
    QRegExp re(pattern);
    int pos = 0;
    while (pos <= clean.size() && (pos = re.indexIn(clean, pos)) != -1) {
        handle(re);
        pos += qMax(1, re.matchedLength());
    }
}

QVector<RmcFix> embedded_rmc_fixes(const QString &text, EmbeddedRmc form)
{
    QVector<RmcFix> fixes;
    for_each_sentence_match(embedded_rmc_pattern(form), text,
                            [&](const QRegExp &m) { fixes.append(split_rmc_fix(m)); });
    return fixes;
}

RmcFix gprmc_match_fix(const QRegExp &m)
{
    RmcFix fix;
    fix.time = fix_time(m, 11, 1);
    fix.lat = coordinate(m.cap(5), m.cap(6), QLatin1String("S"));
    fix.lon = coordinate(m.cap(7), m.cap(8), QLatin1String("W"));
    fix.knots = float_or_zero(m.cap(9));
    return fix;
}

int nmea_time_of_day_ms(const QString &hour, const QString &minute, const QString &seconds)
{
    bool okH = false, okM = false, okS = false;
    const int h = hour.toInt(&okH);
    const int mi = minute.toInt(&okM);
    const double s = seconds.toDouble(&okS);
    if (!(okH && okM && okS) || h < 0 || h > 99 || mi < 0 || mi > 99 || !(s >= 0.0 && s < 100.0))
        return -1;
    return h * 3600000 + mi * 60000 + int(std::lround(s * 1000.0));
}

double nmea_to_degrees(const QString &ddmm)
{
    return ddmm_to_degrees(number_or_zero(ddmm)); // C locale; a text that is no number is 0
}

double ddmm_to_degrees(double ddmm)
{
    const double d = std::trunc(ddmm / 100.0);
    return d + (ddmm - 100.0 * d) / 60.0;
}

float knots_to_kmh(double knots)
{
    // A speed beyond the range of a float is no speed.
    return finite_or_zero(float(knots * 1.852));
}

int32_t nmea_fix_time(const QString &yy, const QString &month, const QString &day, const QString &hour,
                      const QString &minute, const QString &seconds)
{
    return compact_fix_time(QStringLiteral("20") + yy + month + day + hour + minute + seconds);
}

int32_t compact_fix_time(const QString &text)
{
    // yyyyMMddhhmmss, optionally followed by a point and one to three digits.
    static const QRegularExpression layout(
        QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})([0-9]{2})([0-9]{2})([0-9]{2})(?:\\.[0-9]{1,3})?$"));
    const QRegularExpressionMatch m = layout.match(text);
    if (!m.hasMatch())
        return 0;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return 0;
    const qint64 secs = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    // After 2038-01-19 03:14:07 (or before 1901-12-13, a camera's year field read as a
    // century) the 32-bit time cannot hold it: stored as a bad time.
    if (secs > std::numeric_limits<int32_t>::max() || secs < std::numeric_limits<int32_t>::min())
        return -1;
    return int32_t(secs);
}

void apply_nmea_line(const QString &line, MovieBlock &block, NmeaFileState &state)
{
    for_each_sentence_match(gga_pattern(), line, [&](const QRegExp &m) {
        ++state.sentences;
        state.ggaTimeOfDayMs = time_of_day_ms(m, 1);
        state.ggaSats = m.cap(10).toInt();
        state.ggaHdop = float_or_zero(m.cap(11));
        state.ggaAlt = to_double(m.cap(12));
        if (state.n > 0 && state.ggaTimeOfDayMs >= 0 && state.ggaTimeOfDayMs == state.lastFixTimeOfDayMs) {
            store_gga(block, state.n - 1, state);
            state.ggaWaiting = false;
        } else {
            state.ggaWaiting = true;
        }
    });

    for_each_sentence_match(gprmcRegExp, line, [&](const QRegExp &m) {
        ++state.sentences;
        const RmcFix fix = gprmc_match_fix(m);
        add_fix(block, state, fix.time, time_of_day_ms(m, 1), fix.lat, fix.lon, knots_to_kmh(fix.knots));
        state.lastLat = fix.lat;
        state.lastLon = fix.lon;
        state.lastKnots = fix.knots;
    });

    // A void fix keeps the last position and speed of the file (0 before its first fix).
    const float voidSpeed = knots_to_kmh(state.lastKnots);
    for_each_sentence_match(void_rmc_pattern(), line, [&](const QRegExp &m) {
        ++state.sentences;
        add_fix(block, state, fix_time(m, 4, 1), time_of_day_ms(m, 1), state.lastLat, state.lastLon, voidSpeed);
    });

    for_each_sentence_match(gnrmc_pattern(), line, [&](const QRegExp &m) {
        ++state.sentences;
        const RmcFix fix = split_rmc_fix(m);
        add_fix(block, state, fix.time, time_of_day_ms(m, 1), fix.lat, fix.lon, knots_to_kmh(fix.knots));
        state.lastLat = fix.lat;
        state.lastLon = fix.lon;
        state.lastKnots = fix.knots;
    });

    // G-sensor values belong to the next fix; of several lines between two fixes the last
    // one stays.
    for_each_sentence_match(gsensor_pattern(), line, [&](const QRegExp &m) {
        ++state.sentences;
        if (state.n >= kMaxPoints)
            return;
        float z = float_or_zero(m.cap(3));
        // Some cameras write Z in cm/s^2 with gravity included.
        if (z > 100.0f)
            z -= 980.0f;
        block.gforceX[state.n] = float_or_zero(m.cap(1));
        block.gforceY[state.n] = float_or_zero(m.cap(2));
        block.gforceZ[state.n] = z;
        block.hasGforce = true;
    });
}
