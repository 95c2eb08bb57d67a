#include "nexar_beam_reader.h"

#include "gps_points.h"
#include "nmea_sentences.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "side_file_lines.h"
#include "side_file_names.h"
#include "unreadable_side_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

Q_LOGGING_CATEGORY(lcNexarLog, "korvane.nexar", QtInfoMsg)

// Latitude or longitude written as ddmm.mmmmm x 100000, signed.
double scaled_ddmm_to_degrees(double field)
{
    return ddmm_to_degrees(field * 0.00001);
}

// t0 + units x unit as whole seconds; a time the 32-bit field cannot hold is stored as bad.
int32_t record_time(double t0, double units, double unit)
{
    const double t = std::trunc(t0 + units * unit);
    if (!(t >= double(std::numeric_limits<int32_t>::min()) && t <= double(std::numeric_limits<int32_t>::max())))
        return -1;
    return int32_t(t);
}

bool read_header_number(SideFileLineReader &lines, double *value)
{
    static const QRegularExpression re(QStringLiteral("\\s+([-+]?[0-9]*\\.?[0-9]+)"));
    QByteArray line;
    if (!lines.next(&line))
        return false;
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(line));
    if (!m.hasMatch())
        return false;
    bool ok = false;
    *value = m.captured(1).toDouble(&ok);
    return ok;
}

// Stores the fix of one record line at index n; false when the line is no record.
bool store_record(const QString &line, double t0, double unit, MovieBlock &block, int n)
{
    static const QRegularExpression re(
        QStringLiteral("[+-]?\\d+,\\s*([+-]?\\d+),\\s*([+-]?\\d+),\\s*([+-]?\\d+),\\s*([+-]?\\d+),"
                       "\\s*([+-]?\\d+),\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return false;
    bool okTime = false, okLat = false, okLon = false, okSpeed = false;
    const double units = m.captured(1).toDouble(&okTime);
    const double lat = m.captured(4).toDouble(&okLat);
    const double lon = m.captured(5).toDouble(&okLon);
    const double knots = m.captured(6).toDouble(&okSpeed);
    if (!(okTime && okLat && okLon && okSpeed))
        return false;
    return write_point(block, n,
                       fix_point(record_time(t0, units, unit), scaled_ddmm_to_degrees(lat),
                                 scaled_ddmm_to_degrees(lon), knots_to_kmh(knots)),
                       kPointFix);
}

// Reads one log into block; false when its header cannot be read. The block is then left as
// it was: its ".txt" may be an NMEA log that the NMEA reader has already read into it.
// *records: the records read (0 without a header).
bool read_log(QFile &file, MovieBlock &block, int *records)
{
    SideFileLineReader lines(file);
    double t0 = 0.0;
    double unit = 0.0;
    *records = 0;
    if (!read_header_number(lines, &t0) || !read_header_number(lines, &unit))
        return false;
    int n = 0;
    block.cutAtMaxPoints = false;
    QByteArray line;
    while (lines.next(&line)) {
        const QString text = QString::fromUtf8(line);
        qCDebug(lcNexarLog).noquote() << text;
        // A full block keeps its first kMaxPoints fixes; later records are skipped.
        if (!block.cutAtMaxPoints && store_record(text, t0, unit, block, n))
            ++n;
    }
    block.nPoints = n;
    *records = n;
    return true;
}

} // namespace

int load_gps_data_nexar_beam(ReaderProgress &progress, const QDir &folder, int count)
{
    if (count <= 0)
        return 1;
    count = qMin(count, kMaxBlocks);
    progress.begin(count);
    int result = 1;
    for (int i = 0; i < count; ++i) {
        MovieBlock &block = blocks[i];
        const QString path = find_side_file_txt(folder, block.movieFile.fileName());
        if (path.isEmpty())
            continue;
        block.gpsFile = QFileInfo(path);
        if (!reader_next_video(progress, i, count))
            break;
        QFile file(path);
        int records = 0;
        if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && !read_log(file, block, &records))
            result = 0;
        // A log that gives no fix is named only when its video holds none either: a ".txt" whose
        // fixes the NMEA reader read before it met the first Nexar Beam log is no damaged log.
        if (records > 0 || block.nPoints == 0)
            note_side_file_outcome(block, file, records);
    }
    progress.end();
    return result;
}
