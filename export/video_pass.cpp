#include "video_pass.h"

#include "output_file.h"
#include "process_runner.h"
#include "video_tool_args.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QByteArray>


namespace {

ProcessResult run_ffmpeg_process(const QString &ffmpeg, const QStringList &arguments, const QString &logPath,
                                 const std::function<bool()> &cancelled, int timeoutMs)
{
    ProcessRun run;
    run.program = ffmpeg;
    run.arguments = arguments;
    run.stderrFile = logPath;
    run.timeoutMs = timeoutMs;
    run.cancelled = cancelled;
    return run_process(run);
}

void fill(VideoPassResult *r, const ProcessResult &p)
{
    r->started = p.started;
    r->cancelled = p.cancelled;
    r->errorText = p.errorText;
    if (r->errorText.isEmpty() && !p.succeeded())
        r->errorText = QStringLiteral("ffmpeg exited with code %1").arg(p.exitCode);
}

bool log_contains(const QString &logPath, const QByteArray &text)
{
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return false;
    // ffmpeg's log of one pass is small; read it in pieces all the same.
    QByteArray tail;
    while (!log.atEnd()) {
        const QByteArray chunk = tail + log.read(1 << 20);
        if (chunk.contains(text))
            return true;
        tail = chunk.right(text.size());
    }
    return false;
}

} // namespace

VideoPassResult run_video_pass(const QString &ffmpeg, QStringList arguments, const QString &logPath,
                               bool replaceExisting, const std::function<bool()> &cancelled,
                               const QByteArray &logFailureText, int timeoutMs)
{
    VideoPassResult result;
    if (arguments.isEmpty())
        return result;
    const QString output = arguments.last();
    // A file of its own in the output's folder, without a name where the file system allows
    // (a killed run leaves nothing), else under a hidden name claimed by creating it: a file
    // of that name (the user's, or one a crashed run left) is neither removed nor written over.
    OutputFile out;
    const QString target = out.open(output) ? out.path_for_program() : QString();
    if (target.isEmpty()) {
        result.errorText = QStringLiteral("could not create a file in %1").arg(QFileInfo(output).absolutePath());
        return result;
    }
    arguments.last() = target;
    // ffmpeg writes over the empty file made for it.
    if (!arguments.contains(QStringLiteral("-y")))
        arguments.insert(arguments.size() - 1, QStringLiteral("-y"));
    const ProcessResult p = run_ffmpeg_process(ffmpeg, arguments, logPath, cancelled, timeoutMs);
    fill(&result, p);
    if (!p.succeeded() || out.size() <= 0) {
        if (result.errorText.isEmpty())
            result.errorText = QStringLiteral("ffmpeg made no output");
        return result;
    }
    if (!logFailureText.isEmpty() && log_contains(logPath, logFailureText)) {
        result.errorText = QString::fromUtf8(logFailureText);
        return result;
    }
    // Replacing puts the new file in place of the old in one step, so the old one stays until
    // the new one is complete; otherwise a file that appeared meanwhile stays untouched.
    if (!out.commit(replaceExisting)) {
        result.errorText = QFileInfo::exists(output) && !replaceExisting
                               ? QStringLiteral("%1 appeared while ffmpeg ran").arg(output)
                               : QStringLiteral("could not move the output to %1").arg(output);
        return result;
    }
    result.succeeded = true;
    return result;
}

QStringList images_of_pattern(const QString &patternPath)
{
    const QFileInfo info(patternPath);
    const QString pattern = info.fileName();
    QStringList found;
    const QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (matches_image_pattern(name, pattern))
            found << folder.filePath(name);
    return found;
}

VideoPassResult run_image_sequence_pass(const QString &ffmpeg, const QString &patternPath,
                                        const QStringList &arguments, const QString &logPath,
                                        const std::function<bool()> &cancelled, int timeoutMs)
{
    VideoPassResult result;
    if (arguments.isEmpty())
        return result;
    const QString &pattern = patternPath;
    // When ffmpeg cannot read a sequence in the pattern it writes the first image under the
    // argument's name as it stands, then fails.
    QStringList literals;
    for (const QString &name : {pattern, arguments.last()})
        if (!QFileInfo::exists(name) && !literals.contains(name))
            literals << name;
    const ProcessResult p = run_ffmpeg_process(ffmpeg, arguments, logPath, cancelled, timeoutMs);
    fill(&result, p);
    const QStringList images = images_of_pattern(pattern);
    if (p.succeeded() && !images.isEmpty()) {
        result.succeeded = true;
        return result;
    }
    for (const QString &image : images)
        QFile::remove(image);
    for (const QString &name : literals)
        QFile::remove(name);
    if (result.errorText.isEmpty())
        result.errorText = QStringLiteral("ffmpeg made no images");
    return result;
}
