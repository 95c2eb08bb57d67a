#include "geotag_file.h"

#include "finite_number.h"
#include "side_file_lines.h"
#include "static_tables.h"

#include <QIODevice>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {

constexpr int kMaxLineBytes = 1 << 20; // a longer "line" is passed over
constexpr int kLineRoom = 4096;        // more than a line the program writes
constexpr double kMphToKmh = 1.60934;

// Significant digits of the number columns: the position, the speed, latitude and
// longitude, the video's duration.
constexpr int kPositionDigits = 4;
constexpr int kSpeedDigits = 3;
constexpr int kDegreeDigits = 12;
constexpr int kDurationDigits = 12;

// `digits` significant digits in the general notation of formatted output: no trailing
// zeros, an exponent for very small or large values, always a point as the separator.
QString significant(double value, int digits)
{
    return QLocale::c().toString(finite_or_zero(value), 'g', digits);
}

// Columns are separated by tabs and lines by line feeds: neither may occur inside a field.
// A NUL would end the text for many a reader of the file; it becomes a space as well.
QString one_field(const QString &text)
{
    QString field = text;
    for (QChar &c : field)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0))
            c = QLatin1Char(' ');
    return field;
}

// A title longer than this is cut when written, so that its line stays far below the
// longest line the reader takes.
constexpr int kMaxWrittenTitle = 4096;

QString written_title(const QString &title)
{
    QString text = one_field(title.left(kMaxWrittenTitle + 1));
    if (text.size() > kMaxWrittenTitle) {
        int cut = kMaxWrittenTitle;
        if (text.at(cut - 1).isHighSurrogate())
            --cut; // never half a character
        text.truncate(cut);
    }
    return text;
}

// A decimal number as the file writes it: an optional sign, digits with at most one point
// (at least one digit in all), and an optional exponent ("1.235e+04", "-5e-05"), which the
// general notation uses for the very small and the very large.
bool is_decimal_number(const QByteArray &field)
{
    int i = 0;
    const int n = field.size();
    if (i < n && (field[i] == '-' || field[i] == '+'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = field[i];
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i == n)
        return true;
    if (field[i] != 'e' && field[i] != 'E')
        return false;
    ++i;
    if (i < n && (field[i] == '-' || field[i] == '+'))
        ++i;
    int exponentDigits = 0;
    for (; i < n; ++i, ++exponentDigits)
        if (field[i] < '0' || field[i] > '9')
            return false;
    return exponentDigits > 0;
}

bool is_digits(const QByteArray &field, bool signAllowed)
{
    int i = signAllowed && field.startsWith('-') ? 1 : 0;
    if (i >= field.size())
        return false;
    for (; i < field.size(); ++i)
        if (field[i] < '0' || field[i] > '9')
            return false;
    return true;
}

// Only ASCII white space, as QByteArray::trimmed() counts it (no copy of the line is made
// to find out).
bool is_blank(const QByteArray &line)
{
    for (const char c : line)
        if (c != ' ' && (c < '\t' || c > '\r'))
            return false;
    return true;
}

struct GeotagLine {
    int id = 0;
    QString title;
    QString videoName;
    double seconds = 0.0;
    float speed = 0.0f;
    double lat = 0.0;
    double lon = 0.0;
    float duration = 0.0f;
    qint64 ms = 0;
};

// One geotag line: eleven tab-separated columns (the date and the time are two), the line
// feed and a carriage return before it dropped. The tabs are counted before anything is
// split, and every check is one pass over its field: the time grows with the line's length
// only.
bool split_geotag_line(QByteArray line, GeotagLine *out)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.count('\t') != 10)
        return false;
    const QList<QByteArray> f = line.split('\t');
    // Times before 1970 (a camera whose clock was never set) are written negative.
    if (!is_digits(f[0], false) || !is_digits(f[10], true))
        return false;
    for (int i = 1; i <= 4; ++i)
        if (f[i].isEmpty())
            return false;
    for (int i = 5; i <= 9; ++i)
        if (!is_decimal_number(f[i]))
            return false;
    out->id = f[0].toInt();
    out->title = QString::fromUtf8(f[1]);
    out->videoName = QString::fromUtf8(f[4]);
    out->seconds = number_or_zero(f[5]);
    out->speed = float_or_zero(f[6]);
    out->lat = number_or_zero(f[7]);
    out->lon = number_or_zero(f[8]);
    out->duration = float_or_zero(f[9]);
    out->ms = f[10].toLongLong();
    return true;
}

} // namespace

QByteArray geotag_file_text(const Geotag *tags, int count, int outUnits, double speedFactor)
{
    QString text = QStringLiteral("ID\tGeoTag Name\tGeoTag Date\tGeoTag Time\tVideo Name\t"
                                  "Video Point (sec)\tSpeed (%1)\tLatitude (deg)\t"
                                  "Longitude (deg)\tVideo Duration (secs)\tmSeconds1970\n")
                       .arg(speedUnitNames.value(outUnits));
    const QLocale c = QLocale::c();
    for (int i = 0; i < count; ++i) {
        const Geotag &g = tags[i];
        // A time is needed to read the line back; a tag without one counts from 1970.
        const QDateTime when = g.dateTime.isValid() ? g.dateTime : QDateTime::fromMSecsSinceEpoch(0);
        QString title = written_title(g.title);
        if (title.isEmpty())
            title = QStringLiteral("Untitled Event");
        const QStringList fields = {
            QString::number(g.id),
            title,
            c.toString(when, QStringLiteral("yyyy-MM-dd\thh:mm:ss")),
            one_field(g.movieFile.fileName()),
            significant(double(float(g.positionMs) / 1000.0f), kPositionDigits),
            significant(double(g.speed) * speedFactor, kSpeedDigits),
            significant(g.lat, kDegreeDigits),
            significant(g.lon, kDegreeDigits),
            significant(double(g.duration), kDurationDigits),
            QString::number(when.toMSecsSinceEpoch()),
        };
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

GeotagFileRead read_geotag_file(QIODevice *in, const QString &videoFolder, Geotag *out, int capacity,
                                const std::function<bool(qint64)> &keepGoing)
{
    GeotagFileRead result;
    bool mph = false;
    bool firstLine = true;
    // One reused line buffer, filled from blocks of the file: a line costs what its bytes
    // cost, however short it is. A line longer than kMaxLineBytes comes back one byte longer
    // than that and is passed over.
    SideFileLineReader lines(*in, kMaxLineBytes + 1);
    QByteArray bytes;
    bytes.reserve(kLineRoom);
    qint64 reported = in->pos();
    while (result.count < capacity && lines.next(&bytes)) {
        if (keepGoing && in->pos() != reported) {
            reported = in->pos(); // once for every block read
            if (!keepGoing(reported)) {
                result.cancelled = true;
                break;
            }
        }
        if (bytes.isEmpty()) {
            firstLine = false;
            continue;
        }
        if (bytes.size() > kMaxLineBytes) {
            firstLine = false;
            ++result.skipped;
            continue;
        }
        if (firstLine && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3); // a byte-order mark an editor may have put in front
        firstLine = false;
        GeotagLine fields;
        if (!split_geotag_line(bytes, &fields)) {
            // Only the header switches to mph: a title may well contain "(mph)".
            if (bytes.contains("(mph)"))
                mph = true;
            if (!bytes.startsWith("ID\t") && !is_blank(bytes))
                ++result.skipped;
            continue;
        }
        Geotag g; // fresh: nothing of an earlier slot or load survives
        g.id = fields.id;
        g.title = fields.title;
        g.movieFile = QFileInfo(videoFolder + QLatin1Char('/') + fields.videoName);
        if (!g.movieFile.exists())
            result.lastMissingVideo = g.movieFile.absoluteFilePath();
        g.positionMs = std::fabs(fields.seconds) < 9.0e15 ? qRound64(fields.seconds * 1000.0) : 0;
        g.speed = mph ? float(double(fields.speed) * kMphToKmh) : fields.speed;
        g.lat = fields.lat;
        g.lon = fields.lon;
        g.duration = fields.duration;
        g.dateTime = QDateTime::fromMSecsSinceEpoch(fields.ms);
        out[result.count++] = g;
    }
    return result;
}
