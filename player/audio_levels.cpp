/*
 * Measures a video's sound with ffprobe and picks out the loud moments. The path is escaped into a
 * filter graph, ffprobe prints one row of time and level per audio frame, and the rows are parsed
 * into buffers and copied to the block with their lowest level and range. Event detection then
 * compares the stored levels with a threshold scaled to that range, so it needs a block analysed
 * before. The block owns its sample and event arrays, which are freed just before they are
 * replaced.
 */
#include "audio_levels.h"

#include "configuration.h"
#include "process_runner.h"
#include "program_paths.h"
#include "shared_tables.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Generous for a long recording: ffprobe decodes the whole sound track.
constexpr int kAudioProbeTimeoutMs = 600000;

bool is_block(int block)
{
    return block >= 0 && block < kMaxBlocks;
}

} // namespace

bool ffprobe_path(QString *path)
{
    return find_ffprobe(path);
}

// The path is read twice, once by the graph parser and once by the filter, so it is escaped twice,
// inner level first.
QString filter_graph_path_argument(const QString &absolutePath)
{
    // First level, the filter's options: inside single quotes everything is literal except
    // the quote itself, which is closed, escaped and reopened.
    QString quoted = QStringLiteral("'");
    for (const QChar c : absolutePath)
        quoted += c == QLatin1Char('\'') ? QStringLiteral("'\\''") : QString(c);
    quoted += QLatin1Char('\'');
    // Second level, the graph: its special characters each get a backslash.
    static const QString graphSpecial = QStringLiteral("\\'[],;");
    QString escaped;
    for (const QChar c : quoted) {
        // For /a'b.mp4 the first level gives '/a'\''b.mp4' and this one \'/a\'\\\'\'b.mp4\', which
        // the graph parser turns back into the first.
        if (graphSpecial.contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// reset=1 starts the statistics anew with each frame, so a level describes its own moment and not
// the sound so far. csv=p=0 drops the section name, leaving the bare numbers parse_audio_levels()
// looks for.
QStringList audio_level_arguments(const QString &absolutePath)
{
    return {QStringLiteral("-f"),
            QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("amovie=") + filter_graph_path_argument(absolutePath)
                + QStringLiteral(",astats=metadata=1:reset=1"),
            QStringLiteral("-show_entries"),
            QStringLiteral("frame=pts_time,pkt_pts_time:frame_tags=lavfi.astats.Overall.Max_difference"),
            QStringLiteral("-of"),
            QStringLiteral("csv=p=0")};
}

QString run_process_collect_output(const QString &program, const QStringList &arguments)
{
    ProcessRun run;
    run.program = program;
    run.arguments = arguments;
    run.timeoutMs = kAudioProbeTimeoutMs;
    const ProcessResult result = run_process(run);
    // A run that did not finish yields no text, which the parser turns into a count of 0 and
    // analyse_block_audio() into false.
    if (!result.finished) {
        qDebug() << "Error in Process" << result.errorText;
        return QString();
    }
    QByteArray out = result.standardOutput;
    const int nul = out.indexOf('\0');
    if (nul >= 0)
        out.truncate(nul);
    return QString::fromUtf8(out);
}

// Both arrays must hold kMaxAudioSamples values; further rows are ignored. A row counts only with
// its line end, so a last line cut short is dropped. Without a valid row, *range and *min stay as
// the caller set them.
int parse_audio_levels(const QString &text, double *times, double *levels, double *range, double *min)
{
    static const QRegularExpression row(QStringLiteral("([-+]?[0-9]*\\.?[0-9]+),([-+]?[0-9]*\\.?[0-9]+)\\r?\\n"));
    double lowest = 5e8, highest = -5e8;
    int count = 0;
    QRegularExpressionMatchIterator it = row.globalMatch(text);
    while (count < kMaxAudioSamples && it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        bool timeOk = false, levelOk = false;
        const double t = m.capturedRef(1).toDouble(&timeOk);
        const double level = m.capturedRef(2).toDouble(&levelOk);
        if (!timeOk || !levelOk)
            continue;
        times[count] = t;
        levels[count] = level;
        lowest = std::min(lowest, level);
        highest = std::max(highest, level);
        ++count;
    }
    if (count > 0) {
        *min = lowest;
        *range = highest - lowest;
    }
    return count;
}

// Maps the setting onto the block's own levels: -20 gives the lowest level, 11 the highest. With a
// minimum of 0.1 and a range of 0.31, threshold 0 gives 20 / 31 * 0.31 + 0.1 = 0.3.
double audio_event_level(int threshold, double levelRange, double levelMin)
{
    return ((threshold + 20) / 31.0) * levelRange + levelMin;
}

int detect_audio_events(int block)
{
    if (!is_block(block))
        return 0;
    MovieBlock &b = blocks[block];
    // The old events go first, so every return of 0 below leaves the block with no events and null
    // pointers.
    delete[] b.audioEventTime;
    delete[] b.audioEventLevel;
    b.audioEventTime = nullptr;
    b.audioEventLevel = nullptr;
    b.audioEventCount = 0;
    if (b.audioSampleCount <= 0 || !b.audioTime || !b.audioLevel)
        return 0;

    const double level = audio_event_level(config.threshold, b.audioLevelRange, b.audioLevelMin);
    // A first pass counts, so that the arrays get their exact size; the second must use the same
    // comparison or it would write past them.
    int n = 0;
    for (int i = 0; i < b.audioSampleCount; ++i)
        if (b.audioLevel[i] > level)
            ++n;
    if (n == 0)
        return 0;
    b.audioEventTime = new double[n];
    b.audioEventLevel = new double[n];
    int k = 0;
    for (int i = 0; i < b.audioSampleCount; ++i) {
        if (b.audioLevel[i] > level) {
            b.audioEventTime[k] = b.audioTime[i];
            b.audioEventLevel[k] = b.audioLevel[i];
            ++k;
        }
    }
    b.audioEventCount = n;
    return n;
}

// times and levels are the caller's scratch buffers of kMaxAudioSamples each. On failure the block
// keeps the samples it had.
bool analyse_block_audio(int block, const QString &ffprobe, double *times, double *levels)
{
    if (!is_block(block))
        return false;
    MovieBlock &b = blocks[block];
    const QString text = run_process_collect_output(ffprobe, audio_level_arguments(b.movieFile.absoluteFilePath()));
    double range = 0.0, min = 0.0;
    const int count = parse_audio_levels(text, times, levels, &range, &min);
    if (count <= 0)
        return false;
    // Freed only now that new samples are certain. Events are not touched here;
    // detect_audio_events() has to run afterwards to match them to the new levels.
    delete[] b.audioTime;
    delete[] b.audioLevel;
    b.audioTime = new double[count];
    b.audioLevel = new double[count];
    std::copy(times, times + count, b.audioTime);
    std::copy(levels, levels + count, b.audioLevel);
    b.audioSampleCount = count;
    b.audioLevelRange = range;
    b.audioLevelMin = min;
    b.audioLoaded = true;
    return true;
}
