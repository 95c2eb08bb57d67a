#include "orbix_reader.h"

#include "finite_number.h"
#include "folder_listing.h"
#include "gps_points.h"
#include "nmea_sentences.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "side_file_lines.h"
#include "unreadable_side_file.h"

#include <QFile>
#include <QRegExp>
#include <QRegularExpression>
#include <QVector>

namespace {

// The record patterns run on QRegExp: a backtracking engine spends seconds on one crafted
// line of long digit runs (a number group with nothing after it to match), so a hostile log
// would freeze the program; QRegExp reads such a line in milliseconds.
QRegExp record_pattern(const char *text)
{
    return QRegExp(QString::fromLatin1(text));
}

// Dated records with a slash date: 1-6 date and time, 7 longitude, 8 latitude, 10 satellites,
// 12 speed in km/h.
const QRegExp &slash_date_record()
{
    static const QRegExp re = record_pattern(
        R"((\d\d\d\d)/(\d\d)/(\d\d)-(\d\d):(\d\d):(\d\d),([-+]?[0-9]*\.?[0-9]+),)"
        R"(([-+]?[0-9]*\.?[0-9]+)(,\d+){9},(\d+),([-+]?[0-9]*\.?[0-9]+),(\d+),(\d+),)"
        R"(([-+]?[0-9]*\.?[0-9]+),(\d+),(\d+),(\d+))");
    return re;
}

// Status records: 1 A|V, 2-4 date pairs, 5-7 time, 8-11 position ddmm.mmmm, 12 knots, then the
// three G-sensor values right after the speed ...
const QRegExp &status_record()
{
    static const QRegExp re = record_pattern(
        R"((A|V),(\d\d)(\d\d)(\d\d),(\d\d)(\d\d)([-+]?[0-9]*\.?[0-9]+),)"
        R"(([-+]?[0-9]*\.?[0-9]+),([N|S]),([-+]?[0-9]*\.?[0-9]+),([E|W]),)"
        R"(\s*([-+]?[0-9]*\.?[0-9]+),([+-]*\d+.\d+),([+-]*\d+.\d+),([+-]*\d+.\d+))");
    return re;
}

// ... or as the last three values of the line, after further fields.
const QRegExp &status_record_with_fields()
{
    static const QRegExp re = record_pattern(
        R"((A|V),(\d\d)(\d\d)(\d\d),(\d\d)(\d\d)([-+]?[0-9]*\.?[0-9]+),)"
        R"(([-+]?[0-9]*\.?[0-9]+),([N|S]),([-+]?[0-9]*\.?[0-9]+),([E|W]),)"
        R"(\s*([-+]?[0-9]*\.?[0-9]+),.*,([+-]*\d+.\d+),([+-]*\d+.\d+),([+-]*\d+.\d+))");
    return re;
}

// "[G]" records: 1-6 date and time, 7-8 latitude letter and degrees, 9-10 longitude, 11 km/h.
const QRegExp &tagged_record()
{
    static const QRegExp re = record_pattern(
        R"(\[G\]\s*(\d\d\d\d)-(\d\d)-(\d\d)\s*(\d\d):(\d\d):(\d\d)\s*([A-Z])(\d+.\d+)\s*)"
        R"(([A-Z])(\d+.\d+)\s*([-+]?[0-9]*\.?[0-9]+)\s*([-+]?[0-9]*\.?[0-9]+))");
    return re;
}

// Status records with an eight-digit date: 2 month, 3 day, 4 year; the rest as above, the
// G-sensor values X, Y, Z as written.
const QRegExp &long_date_record()
{
    static const QRegExp re = record_pattern(
        R"((A|V),(\d\d)(\d\d)(\d\d\d\d),(\d\d)(\d\d)([-+]?[0-9]*\.?[0-9]+),)"
        R"(([-+]?[0-9]*\.?[0-9]+),([N|S]),([-+]?[0-9]*\.?[0-9]+),([E|W]),)"
        R"(\s*([-+]?[0-9]*\.?[0-9]+),([+-]*\d+.\d+),([+-]*\d+.\d+),([+-]*\d+.\d+))");
    return re;
}

enum class Form { SlashDate, Status, StatusWithFields, Tagged, LongDate };

struct FormPattern {
    Form form;
    const QRegExp &(*pattern)();
};

// The order in which the forms are tried on a line.
const FormPattern kForms[] = {
    {Form::SlashDate, slash_date_record},
    {Form::Status, status_record},
    {Form::StatusWithFields, status_record_with_fields},
    {Form::Tagged, tagged_record},
    {Form::LongDate, long_date_record},
};

double ddmm_coordinate(const QRegExp &m, int group, QLatin1String negative)
{
    const double degrees = ddmm_to_degrees(number_or_zero(m.cap(group)));
    return m.cap(group + 1) == negative ? -degrees : degrees;
}

// Position, speed in knots and the G-sensor values of the status forms.
void read_status_fields(const QRegExp &m, GpsPoint &p)
{
    p.lat = ddmm_coordinate(m, 8, QLatin1String("S"));
    p.lon = ddmm_coordinate(m, 10, QLatin1String("W"));
    p.speed = knots_to_kmh(float_or_zero(m.cap(12)));
    p.gforceX = float_or_zero(m.cap(13));
}

// Fills p from a record of the form; sets the block's presence flags as the form has them.
void read_record(Form form, const QRegExp &m, bool yearFirst, GpsPoint &p, MovieBlock &block)
{
    const auto joined = [&m](std::initializer_list<int> groups) {
        QString text;
        for (int g : groups)
            text += m.cap(g);
        return text;
    };
    switch (form) {
    case Form::SlashDate:
        p.time = compact_fix_time(joined({1, 2, 3, 4, 5, 6}));
        p.lat = number_or_zero(m.cap(8));
        p.lon = number_or_zero(m.cap(7));
        p.sats = m.cap(10).toInt();
        p.speed = float_or_zero(m.cap(12));
        block.hasAlt = false;
        block.hasSats = true;
        block.hasHdop = false;
        block.hasGforce = false;
        break;
    case Form::Status:
        p.time = compact_fix_time(QStringLiteral("20")
                                  + (yearFirst ? joined({2, 3, 4, 5, 6, 7}) : joined({4, 3, 2, 5, 6, 7})));
        read_status_fields(m, p);
        p.gforceZ = float(double(float_or_zero(m.cap(14))) + 9.8);
        p.gforceY = float_or_zero(m.cap(15));
        block.hasGforce = true;
        break;
    case Form::StatusWithFields:
        p.time = compact_fix_time(QStringLiteral("20") + joined({4, 3, 2, 5, 6, 7}));
        read_status_fields(m, p);
        p.gforceZ = float(double(float_or_zero(m.cap(14))) + 9.8);
        p.gforceY = float_or_zero(m.cap(15));
        block.hasGforce = true;
        break;
    case Form::Tagged: {
        p.time = compact_fix_time(joined({1, 2, 3, 4, 5, 6}));
        const double lat = number_or_zero(m.cap(8));
        const double lon = number_or_zero(m.cap(10));
        p.lat = m.cap(7) == QLatin1String("S") ? -lat : lat;
        p.lon = m.cap(9) == QLatin1String("W") ? -lon : lon;
        p.speed = float_or_zero(m.cap(11));
        block.hasGforce = false;
        break;
    }
    case Form::LongDate:
        p.time = compact_fix_time(joined({4, 2, 3, 5, 6, 7}));
        read_status_fields(m, p);
        p.gforceY = float_or_zero(m.cap(14));
        p.gforceZ = float_or_zero(m.cap(15));
        block.hasGforce = true;
        break;
    }
}

// Stores the records of one line from point n on; returns the new n.
int read_line(const QString &line, bool yearFirst, MovieBlock &block, int n)
{
    // A record that two forms both match (a status record with more values than the three
    // G-sensor values) is one fix: the form tried first keeps it.
    QVector<QPair<int, int>> taken;
    const auto overlaps = [&taken](int start, int end) {
        for (const auto &span : taken) {
            if (start < span.second && span.first < end)
                return true;
        }
        return false;
    };
    for (const FormPattern &form : kForms) {
        // A copy of the pattern holds the captures, so the shared one is never written.
        QRegExp m(form.pattern());
        int pos = 0;
        while (pos <= line.size() && (pos = m.indexIn(line, pos)) != -1) {
            const int start = pos;
            const int end = pos + m.matchedLength();
            pos = end > start ? end : start + 1;
            if (overlaps(start, end))
                continue;
            if (!room_for_point(block, n))
                return n;
            taken.append({start, end});
            GpsPoint p;
            read_record(form.form, m, yearFirst, p, block);
            write_point(block, n, p);
            ++n;
        }
    }
    return n;
}

} // namespace

QStringList orbix_log_names(const QString &videoName)
{
    static const QRegularExpression numberPattern(QStringLiteral("([A-Za-z]?)([0-9]+)"));
    const QRegularExpressionMatch number = numberPattern.match(videoName);
    QStringList names;
    if (!number.hasMatch()) {
        for (int r = 0; r < kOrbixLogRules; ++r)
            names << QString();
        return names;
    }
    const QString n = number.captured(2);
    const QString log = QStringLiteral(".log");
    names << QStringLiteral("gps") + n + log << QStringLiteral("GPS") + n + QStringLiteral(".txt")
          << QStringLiteral("FILE") + n + QStringLiteral(".dat")
          << videoName.chopped(qMin(4, videoName.size())) + log;
    // "gps" + the name, less the nine characters from index 4 of that text on: the name's
    // 2nd to 10th characters, and its last four.
    QString shortened = QStringLiteral("gps") + videoName;
    shortened.remove(4, 9);
    shortened.chop(4);
    names << shortened + log;
    // Where the text to replace is absent the video's own name would be the candidate: a
    // video is never read as its log.
    const auto replaced = [&videoName](const char *from, const char *to) {
        const QString f = QString::fromLatin1(from);
        return videoName.contains(f, Qt::CaseSensitive)
                   ? QString(videoName).replace(f, QString::fromLatin1(to), Qt::CaseSensitive)
                   : QString();
    };
    names << replaced("A.MOV", ".log") << replaced("A.MP4", ".log") << replaced("A.TS", ".log")
          << replaced("A.TS", "A.log");
    return names;
}

void read_orbix_log(QIODevice &device, bool yearFirst, MovieBlock &block)
{
    SideFileLineReader lines(device);
    QByteArray line;
    int n = 0;
    block.cutAtMaxPoints = false;
    // A full block keeps its first kMaxPoints records; the rest of the log is not read.
    while (!block.cutAtMaxPoints && lines.next(&line))
        n = read_line(QString::fromUtf8(line), yearFirst, block, n);
    block.nPoints = n;
}

void load_gps_data_orbix(ReaderProgress &progress, const QDir &folder, int count)
{
    if (count <= 0)
        return;
    count = qMin(count, kMaxBlocks);
    progress.begin(count);
    const FolderListingScope listedOnce; // each folder is listed once per call
    for (int i = 0; i < count; ++i) {
        if (!reader_next_video(progress, i, count))
            break;
        MovieBlock &block = blocks[i];
        block.gpsFile = QFileInfo();
        block.nPoints = 0;
        const QStringList names = orbix_log_names(block.movieFile.fileName());
        int rule = 0;
        QString path;
        for (; rule < names.size(); ++rule) {
            path = existing_file_in(folder, names.at(rule));
            if (!path.isEmpty())
                break;
        }
        if (path.isEmpty()) {
            if (names.first().isEmpty())
                block.totalDist = 0.0;
            continue;
        }
        block.gpsFile = QFileInfo(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            note_side_file_outcome(block, file, 0);
            continue;
        }
        // The year-first dates belong to the logs of one naming rule only, so each video's
        // log decides for itself.
        read_orbix_log(file, rule == kOrbixYearFirstRule, block);
        note_side_file_outcome(block, file, block.nPoints);
    }
    progress.end();
}
