#include "movie_info.h"

#include "gps_points.h"
#include "private_temp.h"
#include "process_runner.h"
#include "program_paths.h"
#include "shared_tables.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <cmath>

namespace {

// A description runs to a few kilobytes per input; anything near this is not ffmpeg's.
constexpr qint64 kMaxDescriptionBytes = 64 * 1024 * 1024;
// ffmpeg opens the inputs one after the other; a slow disk may take a while per file.
constexpr int kBaseTimeoutMs = 60000;
constexpr int kTimeoutPerInputMs = 2000;

// ffmpeg's own lines of a description are indented: two spaces for the input's duration and
// streams, four for streams inside a program (MPEG-TS). Metadata values are printed deeper
// (a value's line breaks continue at its column), so a title written like "Duration: ..."
// can never start one of these lines.
const QRegularExpression &duration_pattern()
{
    static const QRegularExpression re(QStringLiteral("^  Duration: *(\\d\\d):(\\d\\d):(\\d\\d.\\d*)"));
    return re;
}
const QRegularExpression &frame_size_pattern()
{
    static const QRegularExpression re(QStringLiteral(", (\\d+)x(\\d+)"));
    return re;
}
const QRegularExpression &frame_rate_pattern()
{
    static const QRegularExpression re(QStringLiteral(", ([0-9]*\\.?[0-9]+) fps,"));
    return re;
}

// A video stream of input k (a cover picture does not count).
bool is_video_stream_line(const QString &line, int k)
{
    const QString stream = QStringLiteral("Stream #%1:").arg(k);
    const bool own = line.startsWith(QLatin1String("  ") + stream)
                     || line.startsWith(QLatin1String("    ") + stream);
    return own && line.contains(QLatin1String(": Video: ")) && !line.contains(QLatin1String("(attached pic)"));
}

void read_line(const QString &line, int k, MovieInfo &info)
{
    if (!info.hasDuration) {
        const QRegularExpressionMatch m = duration_pattern().match(line);
        if (m.hasMatch()) {
            const double seconds = m.captured(1).toFloat() * 3600.0 + m.captured(2).toFloat() * 60.0
                                   + m.captured(3).toFloat();
            info.duration = float(seconds);
            info.hasDuration = true;
        }
    }
    if (!is_video_stream_line(line, k))
        return;
    if (!info.hasFrameSize) {
        const QRegularExpressionMatch m = frame_size_pattern().match(line);
        bool widthOk = false, heightOk = false;
        const int width = m.hasMatch() ? m.captured(1).toInt(&widthOk) : 0;
        const int height = m.hasMatch() ? m.captured(2).toInt(&heightOk) : 0;
        if (widthOk && heightOk && width > 0 && height > 0) {
            info.frameWidth = width;
            info.frameHeight = height;
            info.hasFrameSize = true;
        }
    }
    if (!info.hasFrameRate) {
        const QRegularExpressionMatch m = frame_rate_pattern().match(line);
        bool ok = false;
        const float rate = m.hasMatch() ? m.captured(1).toFloat(&ok) : 0.0f;
        if (ok && rate > 0.0f) {
            info.frameRate = rate;
            info.hasFrameRate = true;
        }
    }
}

// The name as ffmpeg's log prints it: control characters other than the line-layout ones
// (backspace to carriage return) come out as "?".
QString as_logged(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown) {
        const ushort u = c.unicode();
        if (u < 0x08 || (u > 0x0D && u < 0x20))
            c = QLatin1Char('?');
    }
    return shown;
}

// Where the header "Input #k, <format>, from '<name>':" of input k begins at or after from,
// at the start of a line; *bodyStart is set to the start of the line after it. -1 when there
// is none. The name is compared whole, line breaks and all, so a name (or any other text)
// that contains a header of another input cannot pass for it.
int find_header(const QString &text, int from, int k, const QString &name, int *bodyStart)
{
    const QString head = QStringLiteral("Input #%1, ").arg(k);
    const QString tail = QStringLiteral(", from '") + as_logged(name) + QStringLiteral("':");
    for (int at = text.indexOf(head, from); at >= 0; at = text.indexOf(head, at + 1)) {
        if (at > 0 && text.at(at - 1) != QLatin1Char('\n'))
            continue;
        const int formatStart = at + head.size();
        const int lineEnd = text.indexOf(QLatin1Char('\n'), formatStart);
        const int tailAt = text.indexOf(tail, formatStart);
        // The format name ("mov,mp4,m4a,...") has no line break.
        if (tailAt < 0 || (lineEnd >= 0 && lineEnd < tailAt))
            continue;
        int end = tailAt + tail.size();
        if (text.midRef(end, 1) == QLatin1String("\r"))
            ++end;
        if (end < text.size() && text.at(end) != QLatin1Char('\n'))
            continue;
        *bodyStart = qMin(end + 1, text.size());
        return at;
    }
    return -1;
}

QString read_description(const ProcessRun &run, const ProcessResult &result)
{
    if (run.stderrFile.isEmpty())
        return QString::fromUtf8(result.standardError);
    QFile file(run.stderrFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(kMaxDescriptionBytes));
}

// ffmpeg prints a metadata key as it is, so a key holding line breaks can forge any line. The
// genuine lines are told apart by what a forgery cannot avoid: ffmpeg prints one duration line
// per input and each stream once, and all of them before any line that is not indented (a
// key's forged lines must end in its ": value", and a forged duration or stream either
// repeats one of ffmpeg's or comes after such a line).
bool section_is_unambiguous(const QStringList &lines, int k)
{
    const QString stream = QStringLiteral("Stream #%1:").arg(k);
    int durations = 0;
    bool unindented = false;
    QSet<QString> streams;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1Char(' '))) {
            unindented = unindented || !line.trimmed().isEmpty();
            continue;
        }
        const QStringRef text = line.midRef(line.startsWith(QLatin1String("    ")) ? 4 : 2);
        const bool isDuration = line.startsWith(QLatin1String("  Duration: "));
        const bool isStream = text.startsWith(stream);
        if (!isDuration && !isStream)
            continue;
        if (unindented)
            return false;
        if (isDuration && ++durations > 1)
            return false;
        if (isStream) {
            int end = stream.size();
            while (end < text.size() && text.at(end).isDigit())
                ++end;
            const QString number = text.left(end).toString();
            if (streams.contains(number))
                return false;
            streams.insert(number);
        }
    }
    return true;
}

} // namespace

QVector<MovieInfo> parse_movie_info(const QString &description, const QStringList &inputs)
{
    QVector<MovieInfo> infos(inputs.size());
    // Section k runs from its header to the next input's header; ffmpeg describes the inputs
    // in order and stops at the first one it cannot open.
    QVector<int> headerAt, bodyAt;
    int from = 0;
    for (int k = 0; k < inputs.size(); ++k) {
        int body = 0;
        const int at = find_header(description, from, k, inputs[k], &body);
        if (at < 0)
            break;
        headerAt << at;
        bodyAt << body;
        from = body;
    }
    headerAt << description.size();
    for (int k = 0; k + 1 < headerAt.size(); ++k) {
        MovieInfo &info = infos[k];
        info.described = true;
        QStringList lines = description.mid(bodyAt[k], headerAt[k + 1] - bodyAt[k]).split(QLatin1Char('\n'));
        for (QString &line : lines)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        if (!section_is_unambiguous(lines, k)) {
            info.ambiguous = true;
            continue;
        }
        for (const QString &line : qAsConst(lines)) {
            // ffmpeg's description of an input is indented throughout; a line that is not
            // (a message about the next file, whose name may hold anything) ends it.
            if (!line.startsWith(QLatin1Char(' ')))
                break;
            read_line(line, k, info);
        }
    }
    return infos;
}

MovieInfo parse_probe_answer(const QString &answer)
{
    MovieInfo info;
    bool videoSeen = false;
    for (const QString &line : answer.split(QLatin1Char('\n'))) {
        QHash<QString, QString> fields;
        for (const QString &field : line.trimmed().split(QLatin1Char('|'))) {
            const int eq = field.indexOf(QLatin1Char('='));
            if (eq > 0)
                fields.insert(field.left(eq), field.mid(eq + 1));
        }
        if (fields.contains(QStringLiteral("duration")) && !fields.contains(QStringLiteral("codec_type"))) {
            bool ok = false;
            const double seconds = fields.value(QStringLiteral("duration")).toDouble(&ok);
            // ffmpeg's description writes two hour digits; a longer video has no duration.
            if (ok && std::isfinite(seconds) && seconds >= 0.0 && seconds < 100.0 * 3600.0) {
                info.duration = float(std::floor(seconds * 100.0 + 0.5) / 100.0);
                info.hasDuration = true;
            }
            info.described = true;
            continue;
        }
        if (fields.value(QStringLiteral("codec_type")) != QLatin1String("video") || videoSeen
            || fields.value(QStringLiteral("disposition:attached_pic")) == QLatin1String("1"))
            continue;
        videoSeen = true;
        info.described = true;
        bool widthOk = false, heightOk = false;
        const int width = fields.value(QStringLiteral("width")).toInt(&widthOk);
        const int height = fields.value(QStringLiteral("height")).toInt(&heightOk);
        if (widthOk && heightOk && width > 0 && height > 0) {
            info.frameWidth = width;
            info.frameHeight = height;
            info.hasFrameSize = true;
        }
        const QStringList rate = fields.value(QStringLiteral("avg_frame_rate")).split(QLatin1Char('/'));
        bool numOk = false, denOk = false;
        const double num = rate.value(0).toDouble(&numOk);
        const double den = rate.size() == 2 ? rate.value(1).toDouble(&denOk) : 1.0;
        if (numOk && (rate.size() == 1 || denOk) && den > 0.0 && num > 0.0) {
            const double fps = std::floor(num / den * 100.0 + 0.5) / 100.0;
            if (std::isfinite(fps) && fps > 0.0) {
                info.frameRate = float(fps);
                info.hasFrameRate = true;
            }
        }
    }
    return info;
}

MovieInfo probe_movie_info(const QString &program, const QString &path)
{
    ProcessRun run;
    run.program = program;
    run.arguments << QStringLiteral("-v") << QStringLiteral("error") << QStringLiteral("-show_entries")
                  << QStringLiteral("format=duration:stream=codec_type,width,height,avg_frame_rate"
                                    ":stream_disposition=attached_pic")
                  << QStringLiteral("-of") << QStringLiteral("compact=p=0") << QFileInfo(path).absoluteFilePath();
    run.timeoutMs = kBaseTimeoutMs;
    const ProcessResult result = run_process(run);
    if (!result.succeeded())
        return MovieInfo();
    return parse_probe_answer(QString::fromUtf8(result.standardOutput.left(kMaxDescriptionBytes)));
}

void store_movie_info(const QVector<MovieInfo> &infos, const QVector<int> &blockOfInput)
{
    const int loaded = used_block_count();
    const int count = qMin(infos.size(), blockOfInput.size());
    for (int k = 0; k < count; ++k) {
        const int b = blockOfInput[k];
        if (b < 0 || b >= loaded)
            continue;
        const MovieInfo &info = infos[k];
        if (info.hasDuration)
            blocks[b].duration = info.duration;
        if (info.hasFrameSize) {
            blocks[b].frameWidth = info.frameWidth;
            blocks[b].frameHeight = info.frameHeight;
        }
        if (info.hasFrameRate)
            blocks[b].frameRate = info.frameRate;
    }
}

bool get_movie_info(const QString &program, const QStringList &inputs, const QVector<int> &blockOfInput,
                    const std::function<void(int input)> &describing, const std::function<bool()> &cancelled)
{
    const int count = qMin(inputs.size(), blockOfInput.size());
    int first = 0;
    while (first < count) {
        if (cancelled && cancelled())
            return false;
        if (describing)
            describing(first);
        const int batch = count - first;
        // The names as ffmpeg gets them, and so as its section headers must show them.
        QStringList named;
        for (int k = first; k < count; ++k)
            named << QFileInfo(inputs[k]).absoluteFilePath();
        ProcessRun run;
        run.program = program;
        run.arguments << QStringLiteral("-hide_banner");
        for (const QString &name : named)
            run.arguments << QStringLiteral("-i") << name;
        // The fixed name lives in this run's private folder; without one the text is read
        // from memory instead.
        run.stderrFile = private_temp_file(QStringLiteral("stdout.txt"));
        if (!run.stderrFile.isEmpty())
            QFile::remove(run.stderrFile);
        run.timeoutMs = kBaseTimeoutMs + kTimeoutPerInputMs * batch;
        run.cancelled = cancelled;

        const ProcessResult result = run_process(run);
        if (result.cancelled)
            return false;
        if (!result.finished) {
            qWarning().noquote() << "ffmpeg could not describe the videos:" << result.errorText;
            return false;
        }
        QVector<MovieInfo> infos = parse_movie_info(read_description(run, result), named);
        for (int k = 0; k < infos.size(); ++k) {
            if (!infos[k].ambiguous)
                continue;
            QString ffprobe;
            if (find_ffprobe(&ffprobe)) {
                infos[k] = probe_movie_info(ffprobe, named[k]);
                infos[k].described = true;
            }
        }
        store_movie_info(infos, blockOfInput.mid(first, batch));

        // ffmpeg stops at the first input it cannot open: go on behind that one.
        int described = 0;
        while (described < batch && infos[described].described)
            ++described;
        first += described + 1;
    }
    return true;
}
