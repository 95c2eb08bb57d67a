#include "gpgga_tail_reader.h"

#include "byte_search.h"
#include "camera_reader_frame.h"
#include "file_reads.h"
#include "finite_number.h"
#include "nmea_sentences.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QFile>
#include <QHash>
#include <QRegExp>

namespace {

// How far before the end of the file the tail is looked for.
constexpr int64_t kTailBytes = 100000;
const QByteArray kGgaStart = QByteArrayLiteral("$GPGGA,");

// The cameras' GGA sentence, every field optional but the fix quality (one digit). QRegExp keeps
// the nested repetitions over digit runs in linear time. Groups used: 10 satellites (two digits),
// 11 HDOP, 12 altitude in metres. Its time groups split the digits unpredictably, so the time is
// read from the field itself.
const QRegExp &gga_tail_pattern()
{
    static const QRegExp re(QStringLiteral(
        "\\$GPGGA,(\\d\\d)*(\\d\\d)*(\\d+.\\d+)*,(\\d\\d)*(\\d+.\\d+)*,([N|S])*,(\\d\\d\\d)*(\\d+.\\d+)*,"
        "([E|W])*,\\d,(\\d\\d)*,(\\d+.\\d+)*,(\\d+.\\d+)*,M*,([+\\\\-]?\\d+.\\d+)*"));
    return re;
}

struct GgaValues {
    int32_t sats = 0;
    float hdop = 0.0f;
    double alt = 0.0;
};

// The time of day of a GGA sentence's time field, "hhmmss" with or without a fraction; -1 when
// the field holds none.
int gga_time_of_day_ms(const QString &text, int matchStart)
{
    const int from = matchStart + kGgaStart.size();
    const int comma = text.indexOf(QLatin1Char(','), from);
    const QString field = text.mid(from, comma - from);
    if (field.size() < 6)
        return -1;
    return nmea_time_of_day_ms(field.mid(0, 2), field.mid(2, 2), field.mid(4));
}

// Every GGA sentence of the text by its time of day; of several with one time the first counts.
QHash<int, GgaValues> gga_by_time(const QString &text)
{
    QHash<int, GgaValues> byTime;
    for_each_sentence_match(gga_tail_pattern(), text, [&](const QRegExp &m) {
        const int time = gga_time_of_day_ms(text, m.pos());
        if (time >= 0 && !byTime.contains(time)) {
            GgaValues v;
            v.sats = m.cap(10).toInt();
            v.hdop = float_or_zero(m.cap(11));
            v.alt = number_or_zero(m.cap(12));
            byTime.insert(time, v);
        }
    });
    return byTime;
}

} // namespace

QString gpgga_tail_text(const QByteArray &bytes)
{
    QByteArray clean = bytes.left(qMax(0, bytes.size() - 1));
    for (char &c : clean) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80 || c == '\\')
            c = ' ';
    }
    return QString::fromLatin1(clean);
}

QVector<GpsPoint> gpgga_tail_points(const QString &text, int maxPoints)
{
    QVector<GpsPoint> points;
    const QHash<int, GgaValues> gga = gga_by_time(text);
    const QString clean = without_damaged_sentences(text);
    // A copy holds the captures: the shared expression's state is never written.
    QRegExp rmc(gprmcRegExp);
    // Each search begins one character after the start of the last match.
    int r = 0;
    while (points.size() < maxPoints && (r = rmc.indexIn(clean, r + 1)) != -1) {
        const RmcFix fix = gprmc_match_fix(rmc);
        GpsPoint p;
        p.time = fix.time;
        p.lat = fix.lat;
        p.lon = fix.lon;
        p.speed = finite_or_zero(knots_to_kmh(double(fix.knots)));
        const auto values = gga.constFind(nmea_time_of_day_ms(rmc.cap(1), rmc.cap(2), rmc.cap(3)));
        if (values != gga.constEnd()) {
            p.sats = values->sats;
            p.hdop = values->hdop;
            p.alt = values->alt;
        }
        points.append(p);
    }
    return points;
}

void load_gps_data_gpgga_tail(ReaderProgress &progress, int n)
{
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        const QString path = b.movieFile.absoluteFilePath();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return BlockRead::Next;
        uint64_t first = 0;
        if (find_all_strings_in_file(path, kTailBytes, kFromEnd, kGgaStart, &first, 1) < 1)
            return BlockRead::Next;
        // The tail is read whole: it begins within the last 100,000 bytes (and a few more where
        // the search overlaps), and never holds more than the shared text buffer would.
        const int64_t size = file.size();
        const int64_t length = qMin<int64_t>(size - int64_t(first), kSharedTextBufferSize - 1);
        if (length <= 0)
            return BlockRead::Next;
        QByteArray bytes(int(length), '\0');
        if (!read_exact(file, int64_t(first), bytes.data(), length))
            return BlockRead::Next;
        const QVector<GpsPoint> points = gpgga_tail_points(gpgga_tail_text(bytes), kMaxGatheredRecords);
        // Satellites, HDOP and altitude are written for every point, 0 without a GGA sentence
        // of its time: no value of an earlier load stays.
        for (const GpsPoint &p : points)
            if (!append_point(b, p, kGpggaTailValues))
                break;
        if (b.nPoints > 0)
            b.hasAlt = b.hasSats = b.hasHdop = true;
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, CameraReaderRun{}, readBlock);
}
