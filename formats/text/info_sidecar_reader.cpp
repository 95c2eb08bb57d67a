#include "info_sidecar_reader.h"

#include "camera_reader_frame.h"
#include "finite_number.h"
#include "nmea_sentences.h"
#include "shared_tables.h"
#include "side_file_lines.h"
#include "side_file_names.h"

#include <QFile>
#include <QRegExp>

namespace {

// The record's text. QRegExp's engine keeps a line of long digit runs in linear time where a
// backtracking engine would try every split of them. Groups: 1-5 date, hour and minute, 6 the
// seconds, 7-16 the ten columns.
const QRegExp &record_pattern()
{
    static const QRegExp re = [] {
        const QString number = QStringLiteral("([-+]?[0-9]*\\.?[0-9]+)");
        QString p = QStringLiteral("(\\d\\d\\d\\d)(\\d\\d)(\\d\\d)_(\\d\\d):(\\d\\d):") + number
                    + QStringLiteral("\\s*,") + number;
        for (int column = 2; column <= 10; ++column)
            p += QStringLiteral(",\\s*") + number;
        return QRegExp(p);
    }();
    return re;
}

// Seconds written as two digits, with or without a fraction, give a time; the fraction is
// dropped. Any other seconds text (one digit, a sign) gives no valid time.
int32_t record_time(const QRegExp &m)
{
    static const QRegExp seconds(QStringLiteral("\\d\\d(\\.\\d+)?"));
    const QString s = m.cap(6);
    if (!seconds.exactMatch(s))
        return 0;
    return compact_fix_time(m.cap(1) + m.cap(2) + m.cap(3) + m.cap(4) + m.cap(5) + s.left(2));
}

} // namespace

QVector<GpsPoint> info_line_records(const QByteArray &line)
{
    QVector<GpsPoint> records;
    // Each byte one character, so that no byte sequence becomes a digit of another script.
    const QString text = QString::fromLatin1(line);
    QRegExp re(record_pattern());
    int pos = 0;
    while (pos <= text.size() && (pos = re.indexIn(text, pos)) != -1) {
        GpsPoint r;
        r.time = record_time(re);
        r.lat = number_or_zero(re.cap(7));
        r.lon = number_or_zero(re.cap(8));
        r.sats = re.cap(10).toInt(); // an integer text only: "7.0" is 0
        r.speed = float_or_zero(re.cap(12));
        r.gforceX = float_or_zero(re.cap(14));
        // The camera writes Z before Y.
        r.gforceZ = float_or_zero(re.cap(15));
        r.gforceY = float_or_zero(re.cap(16));
        records.append(r);
        pos += qMax(1, re.matchedLength());
    }
    return records;
}

void load_gps_data_info(ReaderProgress &progress, int n)
{
    CameraReaderRun run;
    run.useCache = false;
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        // The same lookup as the probe's: never the video itself, whatever its extension's case.
        const QString name = b.movieFile.fileName();
        const QString found = find_side_file_info(b.movieFile.absoluteDir(), name);
        const QString wanted = replace_extension(name, QStringLiteral(".info"));
        if (found.isEmpty() && wanted != name)
            b.gpsFile = QFileInfo(b.movieFile.absoluteDir().absoluteFilePath(wanted));
        else if (!found.isEmpty())
            b.gpsFile = QFileInfo(found);
        QFile file(found);
        if (found.isEmpty() || !file.open(QIODevice::ReadOnly))
            return BlockRead::Next;
        SideFileLineReader lines(file);
        QByteArray line;
        while (!b.cutAtMaxPoints && lines.next(&line))
            for (const GpsPoint &r : info_line_records(line))
                if (!append_point(b, r, kInfoRecordValues))
                    break;
        b.hasSats = b.hasGforce = true;
        b.hasAlt = b.hasHdop = false;
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, run, readBlock);
}
