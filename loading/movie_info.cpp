#include "movie_info.h"

#include "gps_points.h"
#include "private_temp.h"
#include "process_runner.h"
#include "shared_tables.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A description runs to a few kilobytes per input; anything near this is not ffmpeg's.
constexpr qint64 kMaxDescriptionBytes = 64 * 1024 * 1024;
// ffmpeg opens the inputs one after the other; a slow disk may take a while per file.
constexpr int kBaseTimeoutMs = 60000;
constexpr int kTimeoutPerInputMs = 2000;

const QRegularExpression &input_pattern()
{
    static const QRegularExpression re(QStringLiteral("^Input #(\\d+), "));
    return re;
}
const QRegularExpression &duration_pattern()
{
    static const QRegularExpression re(QStringLiteral("Duration: *(\\d\\d):(\\d\\d):(\\d\\d.\\d*)"));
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

bool is_video_stream_line(const QString &line)
{
    return line.contains(QLatin1String("Stream #")) && line.contains(QLatin1String(": Video: "))
           && !line.contains(QLatin1String("(attached pic)"));
}

void read_line(const QString &line, MovieInfo &info)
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
    if (!is_video_stream_line(line))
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

QString read_description(const ProcessRun &run, const ProcessResult &result)
{
    if (run.stderrFile.isEmpty())
        return QString::fromUtf8(result.standardError);
    QFile file(run.stderrFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(kMaxDescriptionBytes));
}

} // namespace

QVector<MovieInfo> parse_movie_info(const QString &description, int inputCount)
{
    QVector<MovieInfo> infos(qMax(0, inputCount));
    MovieInfo *current = nullptr; // lines before the first input belong to none
    const QStringList lines = description.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QRegularExpressionMatch section = input_pattern().match(line);
        if (section.hasMatch()) {
            bool ok = false;
            const int index = section.captured(1).toInt(&ok);
            current = ok && index >= 0 && index < infos.size() ? &infos[index] : nullptr;
            if (current)
                current->described = true;
            continue;
        }
        if (current)
            read_line(line, *current);
    }
    return infos;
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

bool get_movie_info(const QString &program, const QStringList &inputs,
                    const QVector<int> &blockOfInput)
{
    const int count = qMin(inputs.size(), blockOfInput.size());
    int first = 0;
    while (first < count) {
        const int batch = count - first;
        ProcessRun run;
        run.program = program;
        run.arguments << QStringLiteral("-hide_banner");
        for (int k = first; k < count; ++k)
            run.arguments << QStringLiteral("-i") << QFileInfo(inputs[k]).absoluteFilePath();
        // The fixed name lives in this run's private folder; without one the text is read
        // from memory instead.
        run.stderrFile = private_temp_file(QStringLiteral("stdout.txt"));
        if (!run.stderrFile.isEmpty())
            QFile::remove(run.stderrFile);
        run.timeoutMs = kBaseTimeoutMs + kTimeoutPerInputMs * batch;

        const ProcessResult result = run_process(run);
        if (!result.finished) {
            qWarning().noquote() << "ffmpeg could not describe the videos:" << result.errorText;
            return false;
        }
        const QVector<MovieInfo> infos = parse_movie_info(read_description(run, result), batch);
        store_movie_info(infos, blockOfInput.mid(first, batch));

        // ffmpeg stops at the first input it cannot open: go on behind that one.
        int described = 0;
        while (described < batch && infos[described].described)
            ++described;
        first += described + 1;
    }
    return true;
}
