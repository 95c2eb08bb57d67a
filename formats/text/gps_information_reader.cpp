#include "gps_information_reader.h"

#include "camera_reader_frame.h"
#include "file_reads.h"
#include "finite_number.h"
#include "shared_tables.h"
#include "speed_unit.h"
#include "tail_probes.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace {

// Records hold at most 83 characters: the backtracking of these expressions stays small.
const QRegularExpression &fix_form()
{
    static const QRegularExpression re(QStringLiteral(
        "(\\d+)/(\\d+)/(\\d+)\\s+(\\d+):(\\d+):(\\d+)\\s+([N|S]):([-+]?[0-9]*\\.?[0-9]+)\\s+([E|W]):"
        "([-+]?[0-9]*\\.?[0-9]+)\\s+([-+]?[0-9]*\\.?[0-9]+)\\s*([A-Za-z]+)/h\\s+x:([-+]?[0-9]*\\.?[0-9]+)"
        "\\s+y:([-+]?[0-9]*\\.?[0-9]+)\\s+z:([-+]?[0-9]*\\.?[0-9]+)"));
    return re;
}

const QRegularExpression &no_fix_form()
{
    static const QRegularExpression re(QStringLiteral(
        "(\\d+)/(\\d+)/(\\d+)\\s+(\\d+):(\\d+):(\\d+)\\s+-:--\\s+-:--\\s+[A-Za-z]+/h\\s+x:([-+]?[0-9]*\\.?"
        "[0-9]+)\\s+y:([-+]?[0-9]*\\.?[0-9]+)\\s+z:([-+]?[0-9]*\\.?[0-9]+)"));
    return re;
}

// The six groups joined and read as "yyyyMMddhhmmss" in the machine's time zone: a four-digit
// year and two digits for each other field, or no time.
int32_t local_time(const QRegularExpressionMatch &m)
{
    const QString year = m.captured(1);
    if (year.size() != 4)
        return 0;
    int fields[5];
    for (int g = 2; g <= 6; ++g) {
        const QString t = m.captured(g);
        if (t.size() != 2)
            return 0;
        fields[g - 2] = t.toInt();
    }
    const QDate date(year.toInt(), fields[0], fields[1]);
    const QTime time(fields[2], fields[3], fields[4]);
    if (!date.isValid() || !time.isValid())
        return 0;
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid())
        return 0;
    const qint64 secs = local.toSecsSinceEpoch();
    return secs > INT32_MAX || secs < INT32_MIN ? -1 : int32_t(secs);
}

template <typename Handle> void for_each_match(const QRegularExpression &re, const QString &text, Handle handle)
{
    int pos = 0;
    while (pos <= text.size()) {
        const QRegularExpressionMatch m = re.match(text, pos);
        if (!m.hasMatch())
            break;
        handle(m);
        pos = qMax(m.capturedEnd(), pos + 1);
    }
}

} // namespace

QByteArray information_record_text(const QByteArray &bytes)
{
    QByteArray text = bytes.left(kInformationRecordText);
    const int lineFeed = text.indexOf('\n');
    if (lineFeed >= 0)
        text.truncate(lineFeed + 1);
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    return text;
}

QVector<InformationPoint> information_record_points(const QByteArray &bytes)
{
    QVector<InformationPoint> points;
    const QString text = QString::fromLatin1(bytes);
    for_each_match(fix_form(), text, [&](const QRegularExpressionMatch &m) {
        InformationPoint p;
        p.fix = true;
        p.time = local_time(m);
        // The hemisphere letters count only as written: "S" and "W", not their lower case.
        p.lat = number_or_zero(m.captured(8));
        if (m.captured(7) == QLatin1String("S"))
            p.lat = -p.lat;
        p.lon = number_or_zero(m.captured(10));
        if (m.captured(9) == QLatin1String("W"))
            p.lon = -p.lon;
        const QString unit = m.captured(12);
        const float speed = float_or_zero(m.captured(11));
        p.speed = unit == QLatin1String("km") || unit == QLatin1String("Km")
                      ? speed
                      : finite_or_zero(float(double(speed) * kKmhPerMph));
        p.gforceX = float_or_zero(m.captured(13));
        p.gforceY = float_or_zero(m.captured(14));
        p.gforceZ = finite_or_zero(float(number_or_zero(m.captured(15)) - 1.0));
        points.append(p);
    });
    for_each_match(no_fix_form(), text, [&](const QRegularExpressionMatch &m) {
        InformationPoint p;
        p.time = local_time(m);
        p.gforceX = float_or_zero(m.captured(7));
        p.gforceY = float_or_zero(m.captured(8));
        p.gforceZ = float_or_zero(m.captured(9));
        points.append(p);
    });
    return points;
}

bool load_gps_data_gps_information(ReaderProgress &progress, int n)
{
    bool allOpened = true;
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        // The time of the last position point stored in this video.
        int32_t lastFixTime = 0;
        const QString path = b.movieFile.absoluteFilePath();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            allOpened = false;
            return BlockRead::Next;
        }
        const int64_t title = find_gps_information_title(path);
        if (title < 0)
            return BlockRead::Next;
        const int64_t size = file.size();
        char record[kInformationRecordText];
        for (int64_t at = title + kInformationFirstRecord; !b.cutAtMaxPoints && at < size;
             at += kInformationRecordBytes) {
            const qint64 got = file.seek(at) ? file.read(record, kInformationRecordText) : -1;
            if (got <= 0)
                break;
            const QByteArray text = information_record_text(QByteArray(record, int(got)));
            for (const InformationPoint &p : information_record_points(text)) {
                if (p.time == lastFixTime)
                    continue;
                // Without a fix the position and speed are stored as 0, never left from an
                // earlier load; the post-processing fills them from the neighbours.
                if (!append_point(b, p, kPointFix | kPointGforce))
                    break;
                if (p.fix)
                    lastFixTime = p.time;
            }
        }
        b.totalDist = 0.0;
        b.hasAlt = b.hasSats = b.hasHdop = false;
        b.hasGforce = true;
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, CameraReaderRun{}, readBlock);
    // A video that begins with the second the previous one ended on does not store it twice;
    // trimmed after the cache writes, as are the blocks restored from them.
    drop_repeats_of_earlier_videos(n, [](int32_t time, int32_t lastTime) { return time == lastTime; });
    return allOpened;
}
