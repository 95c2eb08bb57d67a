#include "test_clips.h"

#include "process_runner.h"
#include "program_paths.h"

#include <QLocale>

bool make_test_clip(const QString &path, int seconds, const QString &pattern, bool withAudio)
{
    QString ffmpeg;
    if (!find_ffmpeg(&ffmpeg))
        return false;
    ProcessRun run;
    run.program = ffmpeg;
    run.arguments = QStringList{"-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                QString("%1=duration=%2:size=160x120:rate=10").arg(pattern).arg(seconds)};
    if (withAudio)
        run.arguments << "-f" << "lavfi" << "-i" << QString("sine=frequency=440:duration=%1").arg(seconds)
                      << "-c:a" << "aac";
    run.arguments << "-c:v" << "libx264" << "-pix_fmt" << "yuv420p" << "-f" << "mp4" << path;
    run.timeoutMs = 60000;
    return run_process(run).succeeded();
}

namespace {

QByteArray ffprobe(const QStringList &arguments)
{
    QString program;
    if (!find_ffprobe(&program))
        return QByteArray();
    ProcessRun run;
    run.program = program;
    run.arguments = arguments;
    run.timeoutMs = 30000;
    const ProcessResult result = run_process(run);
    return result.succeeded() ? result.standardOutput : QByteArray();
}

} // namespace

double probe_duration(const QString &path)
{
    const QByteArray out = ffprobe({"-v", "error", "-show_entries", "format=duration", "-of",
                                    "default=noprint_wrappers=1:nokey=1", path});
    bool ok = false;
    const double d = QLocale::c().toDouble(QString::fromLatin1(out).trimmed(), &ok);
    return ok ? d : -1.0;
}

QStringList probe_streams(const QString &path)
{
    const QByteArray out = ffprobe({"-v", "error", "-show_entries", "stream=codec_type,width", "-of",
                                    "csv=p=0", path});
    QStringList streams;
    for (const QString &line : QString::fromLatin1(out).split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.trimmed().split(',');
        const QString type = parts.value(0);
        const QString width = parts.value(1).isEmpty() ? QStringLiteral("0") : parts.value(1);
        // Audio lines may list the fields in the order asked or leave width out.
        streams << type + ":" + (type == "video" ? width : QStringLiteral("0"));
    }
    return streams;
}
