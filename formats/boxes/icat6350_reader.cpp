#include "icat6350_reader.h"

#include "byte_search.h"
#include "camera_reader_frame.h"
#include "finite_number.h"
#include "gps_points.h"
#include "nmea_sentences.h"
#include "shared_tables.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The tail searched for the first "udat", and the most text taken from it.
constexpr int64_t kUdatTailBytes = 100000;
constexpr int64_t kMaxTextBytes = 100005;

// "$" yy MM dd hh mm ss, any character, N|S, the latitude, E|W, the longitude, the speed. The
// latitude is matched as an atomic group: a letter E or W must follow it, which no shorter
// match of the number could change, and a long run of digits without that letter would
// otherwise be tried at every split (time growing with the square of the run).
const QRegularExpression &line_form()
{
    static const QRegularExpression form(QStringLiteral(
        "\\$(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d).(N|S)\\s*(?>([-+]?[0-9]*\\.?[0-9]+))(E|W)\\s*"
        "([-+]?[0-9]*\\.?[0-9]+)\\s*([-+]?[0-9]*\\.?[0-9]+)"));
    return form;
}

} // namespace

int read_icat6350_text(const QByteArray &tail, MovieBlock &block)
{
    QByteArray clean = tail;
    for (char &c : clean)
        if (uchar(c) < 0x20 || uchar(c) > 0x7F || c == '\\')
            c = ' ';
    const QString text = QString::fromLatin1(clean);
    int n = 0;
    // One pass over the text, each search from the end of the previous match (a search of its
    // own per line would check the whole text again every time).
    QRegularExpressionMatchIterator matches = line_form().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        QString date = QStringLiteral("20");
        for (int g = 1; g <= 6; ++g)
            date += m.captured(g);
        const double lat = ddmm_degrees(number_or_zero(m.captured(8)))
                           * (m.captured(7) == QLatin1String("S") ? -1 : 1);
        const double lon = ddmm_degrees(number_or_zero(m.captured(10)))
                           * (m.captured(9) == QLatin1String("W") ? -1 : 1);
        const float speed = finite_or_zero(float(number_or_zero(m.captured(11))));
        if (!write_point(block, n, fix_point(compact_fix_time(date), lat, lon, speed), kPointFix))
            break;
        ++n;
    }
    return n;
}

void load_gps_data_icat6350(ReaderProgress &progress, int n)
{
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        const QString path = b.movieFile.absoluteFilePath();
        uint64_t udat = 0;
        if (find_all_strings_in_file(path, kUdatTailBytes, kFromEnd, QByteArrayLiteral("udat"), &udat, 1) < 1)
            return BlockRead::Next;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(int64_t(udat)))
            return BlockRead::Next;
        b.nPoints = read_icat6350_text(file.read(kMaxTextBytes), b);
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, timed_records_run(), readBlock);
}
