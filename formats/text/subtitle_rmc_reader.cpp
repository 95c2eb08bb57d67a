#include "subtitle_rmc_reader.h"

#include "gps_points.h"
#include "nmea_sentences.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "subtitle_extraction.h"

#include <QCoreApplication>
#include <QRegExp>

bool is_subtitle_rmc_name(const QString &fileName)
{
    // File names are short: one unanchored search.
    static const QRegExp pattern(QStringLiteral(R"(\d{8}-\d{4}_\d{4})"));
    QRegExp re(pattern);
    return re.indexIn(fileName) >= 0;
}

bool last_rmc_fix_of_line(const QString &line, GpsPoint *fix)
{
    bool found = false;
    for_each_sentence_match(gprmcRegExp, line, [&](const QRegExp &m) {
        // Seconds with or without a fraction: NMEA allows both, and cameras write both.
        const RmcFix rmc = gprmc_match_fix(m);
        fix->time = rmc.time;
        fix->lat = rmc.lat;
        fix->lon = rmc.lon;
        fix->speed = knots_to_kmh(double(rmc.knots));
        found = true;
    });
    return found;
}

void load_gps_data_subtitle_rmc(ReaderProgress &progress, const QFileInfoList &files)
{
    load_gps_data_subtitle_rmc(progress, files, extract_subtitles);
}

void load_gps_data_subtitle_rmc(ReaderProgress &progress, const QFileInfoList &files,
                                const SubtitleExtractor &extract)
{
    progress.begin(int(qMin(files.size(), kMaxBlocks)));
    const int n = int(qMin(files.size(), kMaxBlocks));
    for (int i = 0; i < n; ++i)
        blocks[i].movieFile = files[i];
    nBlocks = n;

    // The time of the last point kept runs on from one video into the next: a video that
    // begins with the second the previous one ended on does not store it twice.
    bool havePrevious = false;
    int32_t previousTime = 0;
    const auto readLine = [&](const QString &line, MovieBlock &b) {
        GpsPoint fix;
        if (!last_rmc_fix_of_line(line, &fix))
            return;
        if (havePrevious && fix.time == previousTime)
            return;
        if (!append_point(b, fix, kPointFix))
            return;
        havePrevious = true;
        previousTime = fix.time;
    };
    for (int i = 0; i < n; ++i) {
        if (!is_subtitle_rmc_name(blocks[i].movieFile.fileName())) {
            progress.warning(appTitle, QCoreApplication::translate(
                                           "MainWindow", "The movie files are not recognized as Plovand format. "
                                                         "GPS data cannot be processed."));
            break;
        }
        if (!read_subtitle_stream_points(progress, i, n, extract, readLine))
            break;
    }
    progress.end();
}
