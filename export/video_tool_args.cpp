/*
 * Builds ffmpeg argument lists and chooses the file names they write; nothing here starts a
 * program or looks at the disk, since existing names come in through a callback or a folder
 * listing. A reversed clip takes two lists, the second reading the file the first one wrote. Image
 * patterns keep a single "%" in their folder part while names are matched, and are doubled only as
 * the arguments are built.
 */
#include "video_tool_args.h"

#include "clip_times.h"
#include "side_file_names.h"
#include "static_tables.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

namespace {

QString number(double value)
{
    return general_number(value, 6);
}

QString rate_filter(const QStringList &filters, int row)
{
    return row >= 0 && row < filters.size() ? filters.at(row) : QString();
}

} // namespace

double clip_rate_factor(int row)
{
    // Row 3 gives 1, row 4 gives 2 and row 2 gives 0.5.
    return std::pow(2.0, row - kUnitClipRateRow);
}

int pip_width(int frameWidth, float pipPercent)
{
    if (frameWidth <= 0)
        return 400;
    // The fraction is cut off, not rounded: 1920 at 33 percent is 633.6 and gives 633.
    return int(frameWidth * pipPercent / 100.0f);
}

QString pip_overlay_filter(int frameWidth, float pipPercent)
{
    // Input 1 is the second channel. Height -1 makes ffmpeg keep its aspect ratio, and the overlay
    // sits 10 pixels from the top left corner.
    return QStringLiteral("[1]scale=%1:-1 [pip]; [0][pip] overlay=10:10").arg(pip_width(frameWidth, pipPercent));
}

QStringList clip_pass_arguments(const ClipRequest &r)
{
    // Reversing with sound reverses the sound in the second pass, so the first keeps it as
    // ffmpeg chooses; otherwise sound is copied or dropped here.
    QStringList audio;
    if (!r.audio)
        audio << "-an";
    else if (!r.reverse)
        audio << "-acodec"
              << "copy";

    QStringList a{"-nostdin"};
    // Picture-in-picture is tested first, so rateRow has no effect on such a clip. Here -ss and -t
    // follow both inputs and so act on the output, cutting the two channels by the same range. The
    // list has no -y; run_video_pass inserts it.
    if (r.pip) {
        a << "-i" << r.input << "-i" << r.second << "-ss" << number(r.start) << "-t" << number(r.duration)
          << "-filter_complex" << pip_overlay_filter(r.frameWidth, r.pipPercent) << "-profile:v"
          << "main"
          << "-level"
          << "3.1"
          << "-vcodec"
          << "h264" << audio << r.output;
        return a;
    }
    // Copied video cannot be cut between keyframes, so the clip may start from a keyframe before
    // the requested time.
    if (r.rateRow == kUnitClipRateRow) {
        a << "-ss" << number(r.start) << "-i" << r.input << "-y"
          << "-vcodec"
          << "copy" << audio << "-t" << number(r.duration) << r.output;
        return a;
    }
    // The -t below limits the written length, so the source duration is divided by the rate: 10
    // seconds at row 4 become 5, at row 2 they become 20.
    const double outputDuration = r.duration / clip_rate_factor(r.rateRow);
    a << "-ss" << number(r.start) << "-i" << r.input << "-filter:v"
      << rate_filter(clipRateTable.videoFilters, r.rateRow);
    // Filtered sound must be encoded again, so the stream copy prepared in the audio list above is
    // not used in this branch.
    if (r.audio)
        a << "-filter:a" << rate_filter(clipRateTable.audioFilters, r.rateRow);
    else
        a << "-an";
    a << "-t" << number(outputDuration) << "-y" << r.output;
    return a;
}

QStringList reverse_pass_arguments(const QString &input, bool audio, const QString &output)
{
    // ffmpeg's reverse filters buffer the whole clip before the first frame comes out, so memory
    // use grows with its length.
    QStringList a{"-nostdin", "-i", input, "-vf", "reverse"};
    if (audio)
        a << "-af"
          << "areverse";
    a << "-y" << output;
    return a;
}

QStringList addexif_arguments(const QString &source, const QString &destination, const QString &comment,
                              double lat, double lon, double alt)
{
    // Format 'f' keeps small values out of exponent notation: 0.00001 is passed as 0.0000100.
    return {source,
            destination,
            comment,
            QString::number(lat, 'f', 7),
            QString::number(lon, 'f', 7),
            QString::number(alt, 'f', 2)};
}

QString ffmpeg_sequence_pattern(const QString &patternPath)
{
    // Without a slash the index is -1, the folder part is empty and the pattern passes unchanged.
    // "/a/50%/out%04d.jpg" becomes "/a/50%%/out%04d.jpg".
    const int slash = patternPath.lastIndexOf(QLatin1Char('/'));
    QString folder = patternPath.left(slash + 1);
    folder.replace(QLatin1Char('%'), QLatin1String("%%"));
    return folder + patternPath.mid(slash + 1);
}

QStringList image_sequence_arguments(const QString &input, double start, double duration, bool allFrames,
                                     double frequency, const QString &pattern)
{
    QStringList a{"-nostdin", "-ss", number(start), "-t", number(duration), "-i", input};
    // The frequency is an interval in seconds: 5 gives "fps=1/5", one image every five seconds.
    if (!allFrames)
        a << "-vf" << QStringLiteral("fps=1/") + number(frequency);
    a << ffmpeg_sequence_pattern(pattern);
    return a;
}

QStringList merge_arguments(const QString &listPath, bool audio, const QString &output)
{
    // "-safe 0" lets the concat demuxer accept absolute paths, which it otherwise rejects.
    QStringList a{"-nostdin", "-f", "concat", "-safe", "0", "-i", listPath};
    if (audio)
        a << "-c"
          << "copy";
    else
        a << "-c:v"
          << "copy"
          << "-an";
    a << "-y" << output;
    return a;
}

QStringList acceleration_arguments(const QString &input, int rateRow, bool audio, const QString &output)
{
    QStringList a{"-nostdin", "-i", input, "-filter:v", rate_filter(clipRateTable.videoFilters, rateRow)};
    if (audio)
        a << "-filter:a" << rate_filter(clipRateTable.audioFilters, rateRow);
    else
        a << "-an";
    a << "-y" << output;
    return a;
}

QString clip_stem(const QString &fileName)
{
    // Only the last dot counts: "a.b.mp4" gives "a.b", while ".mov" leaves nothing before the dot
    // and becomes "clip".
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    return stem.isEmpty() ? QStringLiteral("clip") : stem;
}

QString clip_output_name(const QString &stem, int counter, bool reversing)
{
    return QStringLiteral("%1_%2%3.mov")
        .arg(stem, reversing ? QStringLiteral("reversing_") : QString())
        .arg(counter, 3, 10, QLatin1Char('0'));
}

QString reversed_output_name(const QString &stem, int counter)
{
    return QStringLiteral("%1_reversed_%2.mov").arg(stem).arg(counter, 3, 10, QLatin1Char('0'));
}

int free_clip_counter(const QString &folder, const QString &stem, bool reverse,
                      const std::function<bool(const QString &path)> &exists)
{
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (int n = 0;; ++n) {
        if (exists(base + clip_output_name(stem, n, reverse)))
            continue;
        // The result of an earlier run can remain after its first-pass file is gone, so a counter
        // must be free under both names.
        if (reverse && exists(base + reversed_output_name(stem, n)))
            continue;
        return n;
    }
}

QString image_sequence_pattern(const QStringList &folderEntries, const QString &extension)
{
    for (int k = 1;; ++k) {
        // One arg() call fills only the lowest-numbered marker, here %1, so "%04d" survives for
        // ffmpeg; a second call would replace part of it.
        const QString pattern = k == 1 ? QStringLiteral("out%04d") + extension
                                       : QStringLiteral("out-%1-%04d").arg(k) + extension;
        bool taken = false;
        for (const QString &name : folderEntries)
            if (matches_image_pattern(name, pattern)) {
                taken = true;
                break;
            }
        if (!taken)
            return pattern;
    }
}

bool matches_image_pattern(const QString &fileName, const QString &pattern)
{
    const int at = pattern.indexOf(QStringLiteral("%04d"));
    // A pattern without the number marker stands for a single file name, compared exactly.
    if (at < 0)
        return fileName == pattern;
    const QString prefix = pattern.left(at);
    const QString suffix = pattern.mid(at + 4);
    if (!fileName.startsWith(prefix) || !fileName.endsWith(suffix, Qt::CaseInsensitive))
        return false;
    const QString digits = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    // "%04d" sets a minimum width, so image 10000 is out10000.jpg and must match too, while
    // out001.jpg does not. The digits-only test also keeps out-2-0001.jpg from counting as part of
    // "out%04d.jpg".
    static const QRegularExpression fourOrMore(QStringLiteral("^[0-9]{4,}$"));
    return fourOrMore.match(digits).hasMatch();
}

bool concat_list_text(const QStringList &paths, QByteArray *text, QString *badPath)
{
    QByteArray out;
    for (const QString &path : paths) {
        // On failure *text keeps its former content and badPath, when given, names the first
        // offending path.
        if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) {
            if (badPath)
                *badPath = path;
            return false;
        }
        QString quoted = path;
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added and the quoting reopened: it's.mov becomes 'it'\''s.mov'.
        quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        out += "file '" + quoted.toUtf8() + "'\n";
    }
    *text = out;
    return true;
}

QString merge_output_with_extension(const QString &chosen)
{
    // Another extension is kept, not replaced: "trip.mp4" becomes "trip.mp4.mov".
    if (chosen.endsWith(QStringLiteral(".mov"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".mov");
}

QString accelerated_output_path(const QString &mergedPath, int rateRow)
{
    // A row outside the table gives an empty label instead of reading past the list.
    const QString label = rateRow >= 0 && rateRow < clipRateTable.labels.size() ? clipRateTable.labels.at(rateRow)
                                                                                : QString();
    return replace_extension(mergedPath, QStringLiteral("_") + label + QStringLiteral(".mov"));
}

bool build_has_gpl(const QByteArray &versionText)
{
    // ffmpeg prints its configure flags with its version, so a plain search is enough.
    return versionText.contains("--enable-gpl");
}
