/*
 * Recognises and loads videos whose subtitle stream carries comma-separated fix lines with G-force
 * values. The check stops at the first matching line and stores no points. The load fills the
 * shared blocks first, then hands a per-line callback to read_subtitle_stream_points, which
 * extracts and reads each video's text.
 */
#include "subtitle_fix_line_reader.h"

#include "finite_number.h"
#include "gps_points.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "side_file_lines.h"
#include "subtitle_extraction.h"
#include "subtitle_line_forms.h"

#include <QFile>

namespace {

// Groups of the fix line (see fix_line_form).
constexpr int kSpeedGroup = 13;
constexpr int kGforceXGroup = 14;
// The line gives Z before Y, so these two groups are not in alphabetical order; exchanging them
// would swap the axes.
constexpr int kGforceZGroup = 15;
constexpr int kGforceYGroup = 16;

float group_float(const QRegularExpressionMatch &m, int group)
{
    return finite_or_zero(m.captured(group).toFloat());
}

} // namespace

bool has_subtitle_fix_lines(const QFileInfo &video, const SubtitleExtractor &extract)
{
    QString path;
    if (!extract(video, kCameraTextStream, &path) || path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    SideFileLineReader lines(file, kMaxSubtitleLineBytes);
    QByteArray bytes;
    while (lines.next(&bytes)) {
        const QString line = QString::fromUtf8(bytes);
        // The run test comes first so that the costly match is never tried on a line with an
        // overlong number.
        if (!has_long_number_run(line) && fix_line_form().match(line).hasMatch())
            return true;
    }
    return false;
}

void load_gps_data_subtitles(ReaderProgress &progress, const QFileInfoList &files)
{
    load_gps_data_subtitles(progress, files, extract_subtitles);
}

void load_gps_data_subtitles(ReaderProgress &progress, const QFileInfoList &files, const SubtitleExtractor &extract)
{
    const int n = int(qMin(files.size(), kMaxBlocks));
    // The blocks must be filled before the reading loop, which takes each video's path from
    // movieFile.
    for (int i = 0; i < n; ++i)
        blocks[i].movieFile = files[i];
    nBlocks = n;
    progress.begin(n);
    const auto readLine = [](const QString &line, MovieBlock &b) {
        for (const QRegularExpressionMatch &m : all_matches(fix_line_form(), line)) {
            // Group 7 holds the degrees, 8 the minutes and 9 the hemisphere: 51, 30.0000 and S
            // give -(51 + 30 / 60) = -51.5.
            GpsPoint p = fix_point(a_form_time(m), degrees_minutes(m, 7, 9, "S"), degrees_minutes(m, 10, 12, "W"),
                                   group_float(m, kSpeedGroup));
            p.gforceX = group_float(m, kGforceXGroup);
            p.gforceZ = group_float(m, kGforceZGroup);
            p.gforceY = group_float(m, kGforceYGroup);
            if (!append_point(b, p, kPointFix | kPointGforce))
                break;
            b.hasGforce = true;
        }
    };
    for (int i = 0; i < n; ++i)
        if (!read_subtitle_stream_points(progress, i, n, extract, readLine))
            break;
    progress.end();
}
