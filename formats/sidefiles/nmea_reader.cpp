/*
 * Goes through the video blocks in order, finds a side file for each by a list of name rules and
 * feeds its lines to apply_nmea_line, which works on the block and a per-file state. A missing
 * side file, a Nexar Beam log or a cancel ends the whole walk, and blocks filled before that keep
 * their data. A cancel gives the same result as a complete read.
 */
#include "nmea_reader.h"

#include "gsensor_3gf_reader.h"
#include "nmea_sentences.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "side_file_lines.h"
#include "side_file_names.h"
#include "unreadable_side_file.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString find_gps_ext(const QDir &folder, const QString &name)
{
    return find_side_file_by_ext(folder, name, kGpsSideFileExtension);
}

enum class FileOutcome { Read, NexarLog };

// Reads one side file into block; stops at a Nexar Beam log without writing nPoints.
FileOutcome read_side_file(QFile &file, MovieBlock &block, NmeaFileState &state)
{
    SideFileLineReader lines(file);
    QByteArray line;
    block.cutAtMaxPoints = false;
    while (lines.next(&line)) {
        // Tested on every line, so sentences ahead of a "t0 =" line have already been applied to
        // the block.
        if (line.startsWith("t0 ="))
            return FileOutcome::NexarLog;
        apply_nmea_line(QString::fromLatin1(line), block, state);
    }
    block.nPoints = state.n;
    return FileOutcome::Read;
}

int read_all(ReaderProgress &progress, const QDir &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        MovieBlock &block = blocks[i];
        const QString name = block.movieFile.fileName();
        const QString path = find_nmea_side_file(folder, name);
        if (path.isEmpty())
            return -1;
        block.gpsFile = QFileInfo(path);
        if (!reader_next_video(progress, i, count))
            return 0;
        QFile file(path);
        // A directory with a matching name is turned away here too; unlike a missing side file,
        // this does not stop the later videos.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            note_side_file_outcome(block, file, 0);
            continue;
        }
        NmeaFileState state;
        if (read_side_file(file, block, state) == FileOutcome::NexarLog)
            return 1;
        // A G-sensor line is a record too: such a log is read, though it gives no fix.
        note_side_file_outcome(block, file, state.sentences);
        file.close();
        // find_gps_ext is also the first rule of find_nmea_side_file, so a hit means the log just
        // read was the ".gps" one.
        if (block.nPoints != 0 && !find_gps_ext(folder, name).isEmpty())
            load_gsensor_3gf(folder, block);
    }
    return 0;
}

} // namespace

QString find_nmea_side_file(const QDir &folder, const QString &videoName)
{
    using Rule = QString (*)(const QDir &, const QString &);
    // The first rule that gives a path wins: with both a ".gps" and a ".txt" match, the ".gps"
    // file is read.
    static const Rule rules[] = {
        find_gps_ext,
        find_side_file_txt,
        find_side_file_log,
        find_side_file_ionx,
        find_side_file_prefix_number,
        find_side_file_nmea_upper,
        find_side_file_datetime_txt,
        find_side_file_dat,
        find_side_file_nmea,
        find_side_file_gpx,
    };
    for (Rule rule : rules) {
        const QString path = rule(folder, videoName);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

int load_gps_data_nmea(ReaderProgress &progress, const QDir &folder, int count)
{
    if (count <= 0)
        return 0;
    count = qMin(count, kMaxBlocks);
    progress.begin(count);
    // read_all returns from several places; calling it between begin and end closes the progress
    // on each of them.
    const int result = read_all(progress, folder, count);
    progress.end();
    return result;
}
