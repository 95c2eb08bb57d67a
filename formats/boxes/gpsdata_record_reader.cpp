#include "gpsdata_record_reader.h"

#include "camera_reader_frame.h"
#include "file_reads.h"
#include "finite_number.h"
#include "mp4_gps_tables.h"
#include "nmea_sentences.h"
#include "shared_tables.h"
#include "speed_unit.h"

#include <QFile>
#include <QRegExp>

#include <vector>

namespace {

// A record's text begins this far after the offset that the table lists.
constexpr int64_t kTextFromOffset = 18;
// The bytes looked at per record: a whole record fits, a second one is not read.
constexpr int kWindowBytes = 100;

// Date, time, N/S, latitude ddmm.mmmm, E/W, longitude dddmm.mmmm, speed in knots and two
// fields not read. "[N|S]" also admits "|", as the camera format's pattern has it.
const QRegExp &gpsdata_pattern()
{
    static const QRegExp pattern(QStringLiteral(
        "GPSDATA,(\\d{4})(\\d{2})(\\d{2}),(\\d{2})(\\d{2})(\\d{2}),([N|S]),([-+]?[0-9]*\\.?[0-9]+),([E|W]),"
        "([-+]?[0-9]*\\.?[0-9]+),([-+]?[0-9]*\\.?[0-9]+),([-+]?[0-9]*\\.?[0-9]+),([-+]?[0-9]*\\.?[0-9]+)"));
    return pattern;
}

} // namespace

GpsPoint parse_gpsdata_record(const QByteArray &window)
{
    GpsPoint fix;
    fix.time = 0;
    const int end = window.indexOf('\0');
    const QString text = QString::fromLatin1(end < 0 ? window : window.left(end));
    QRegExp m = gpsdata_pattern();
    if (m.indexIn(text) < 0)
        return fix;
    fix.time = compact_fix_time(m.cap(1) + m.cap(2) + m.cap(3) + m.cap(4) + m.cap(5) + m.cap(6));
    fix.lat = finite_or_zero(ddmm_to_degrees(number_or_zero(m.cap(8))));
    if (m.cap(7) == QLatin1String("S"))
        fix.lat = -fix.lat;
    fix.lon = finite_or_zero(ddmm_to_degrees(number_or_zero(m.cap(10))));
    if (m.cap(9) == QLatin1String("W"))
        fix.lon = -fix.lon;
    fix.speed = finite_or_zero(float(double(finite_or_zero(float(number_or_zero(m.cap(11))))) * kKmhPerKnot));
    return fix;
}

void load_gps_data_miofive_s1(ReaderProgress &progress, int n)
{
    std::vector<uint64_t> offsets(kMaxGatheredRecords);
    QByteArray window(kWindowBytes, '\0');
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        QFile file(b.movieFile.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return BlockRead::Next;
        const int count = qBound(0, read_gpsdata_box(i, offsets.data(), kMaxGatheredRecords), kMaxGatheredRecords);
        const int64_t size = file.size();
        for (int k = 0; k < count; ++k) {
            // A window reaching past the end holds the bytes up to the end; one beyond it, none.
            const int64_t at = int64_t(offsets[size_t(k)]) + kTextFromOffset;
            const int64_t length = qBound<int64_t>(0, size - at, kWindowBytes);
            window.fill('\0');
            if (length > 0 && !read_exact(file, at, window.data(), length))
                window.fill('\0');
            // Every record is a point, even one without a fix: all its fields are written, so
            // nothing of an earlier load can show through.
            if (!append_point(b, parse_gpsdata_record(window.left(int(length))), kPointFix))
                break;
        }
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, timed_records_run(), readBlock);
}
