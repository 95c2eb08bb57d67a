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
constexpr int kLineRoom = 4096;         // more than a line the program writes
constexpr double kMphToKmh = 1.60934;

// `digits` significant digits in fixed notation, trailing zeros removed.
QString fixed_significant(double value, int digits)
{
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = qBound(0, digits - 1 - exponent, 340);
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

// Columns are separated by tabs and lines by line feeds: neither may occur inside a field.
// A NUL would end the text for many a reader of the file; it becomes a space as well.
QString one_field(const QString &text)
{
    QString field = text;
    for (QChar &c : field)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
            || c == QChar(0))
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

QString seconds_text(int64_t ms)
{
    const char *sign = ms < 0 ? "-" : "";
    const uint64_t magnitude = ms < 0 ? uint64_t(0) - uint64_t(ms) : uint64_t(ms);
    return QString::asprintf("%s%llu.%03llu", sign, (unsigned long long)(magnitude / 1000),
                             (unsigned long long)(magnitude % 1000));
}

// A decimal number as the file writes it: an optional sign, digits with at most one point and
// at least one digit after it, no exponent.
bool is_plain_number(const QByteArray &field)
{
    int i = 0;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        ++i;
    int digitsAfterPoint = 0;
    bool point = false;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '.' && !point) {
            point = true;
            digitsAfterPoint = 0;
        } else if (c >= '0' && c <= '9') {
            ++digitsAfterPoint;
        } else {
            return false;
        }
    }
    return digitsAfterPoint > 0;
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
        if (!is_plain_number(f[i]))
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

QString plain_decimal(float value)
{
    for (int digits = 1; digits < 9; ++digits) {
        const QString text = fixed_significant(value, digits);
        if (text.toFloat() == value)
            return text;
    }
    return fixed_significant(value, 9);
}

QString plain_decimal(double value)
{
    for (int digits = 1; digits < 17; ++digits) {
        const QString text = fixed_significant(value, digits);
        if (text.toDouble() == value)
            return text;
    }
    return fixed_significant(value, 17);
}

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
            seconds_text(g.positionMs),
            plain_decimal(float(double(g.speed) * speedFactor)),
            plain_decimal(g.lat),
            plain_decimal(g.lon),
            plain_decimal(g.duration),
            QString::number(when.toMSecsSinceEpoch()),
        };
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

GeotagFileRead read_geotag_file(QIODevice *in, const QString &videoFolder, Geotag *out,
                                int capacity, const std::function<bool(qint64)> &keepGoing)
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
