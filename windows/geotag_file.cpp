#include "geotag_file.h"

#include "static_tables.h"

#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

constexpr qint64 kMaxLineBytes = 1 << 20; // a longer "line" is read in pieces, none matches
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
QString one_field(const QString &text)
{
    QString field = text;
    for (QChar &c : field)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return field;
}

QString seconds_text(int64_t ms)
{
    const char *sign = ms < 0 ? "-" : "";
    const uint64_t magnitude = ms < 0 ? uint64_t(0) - uint64_t(ms) : uint64_t(ms);
    return QString::asprintf("%s%llu.%03llu", sign, (unsigned long long)(magnitude / 1000),
                             (unsigned long long)(magnitude % 1000));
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
        QString title = one_field(g.title);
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
                                int capacity)
{
    static const QRegularExpression line(QStringLiteral(
        "(\\b[0-9]+\\b)\\t([^\\t]+)\\t([^\\t]+)\\t([^\\t]+)\\t([^\\t]+)\\t([-+]?[0-9]*\\.?[0-9]+)"
        "\\t([-+]?[0-9]*\\.?[0-9]+)\\t([-+]?[0-9]*\\.?[0-9]+)\\t([-+]?[0-9]*\\.?[0-9]+)"
        "\\t([-+]?[0-9]*\\.?[0-9]+)\\t(\\b[0-9]+\\b)"));
    GeotagFileRead result;
    bool mph = false;
    while (result.count < capacity && !in->atEnd()) {
        const QByteArray bytes = in->readLine(kMaxLineBytes);
        if (bytes.isEmpty())
            break;
        const QString text = QString::fromUtf8(bytes);
        QRegularExpressionMatchIterator matches = line.globalMatch(text);
        // Only the header switches to mph: a title may well contain "(mph)".
        if (!matches.hasNext() && text.contains(QLatin1String("(mph)")))
            mph = true;
        while (matches.hasNext() && result.count < capacity) {
            const QRegularExpressionMatch m = matches.next();
            Geotag g; // fresh: nothing of an earlier slot or load survives
            g.id = m.captured(1).toInt();
            g.title = m.captured(2);
            g.movieFile = QFileInfo(videoFolder + QLatin1Char('/') + m.captured(5));
            if (!g.movieFile.exists())
                result.lastMissingVideo = g.movieFile.absoluteFilePath();
            const double seconds = m.captured(6).toDouble();
            g.positionMs = std::fabs(seconds) < 9.0e15 ? qRound64(seconds * 1000.0) : 0;
            const float speed = m.captured(7).toFloat();
            g.speed = mph ? float(double(speed) * kMphToKmh) : speed;
            g.lat = m.captured(8).toDouble();
            g.lon = m.captured(9).toDouble();
            g.duration = m.captured(10).toFloat();
            g.dateTime = QDateTime::fromMSecsSinceEpoch(m.captured(11).toLongLong());
            out[result.count++] = g;
        }
    }
    return result;
}
