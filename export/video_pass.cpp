#include "video_pass.h"

#include "new_file.h"
#include "process_runner.h"
#include "video_tool_args.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QByteArray>

#include <cstdio>

namespace {

ProcessResult run_ffmpeg_process(const QString &ffmpeg, const QStringList &arguments,
                                 const QString &logPath, const std::function<bool()> &cancelled,
                                 int timeoutMs)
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

VideoPassResult run_video_pass(const QString &ffmpeg, QStringList arguments,
                               const QString &logPath, bool replaceExisting,
                               const std::function<bool()> &cancelled,
                               const QByteArray &logFailureText, int timeoutMs)
{
    VideoPassResult result;
    if (arguments.isEmpty())
        return result;
    const QString output = arguments.last();
    // The name is claimed by creating the file: a file of that name (the user's, or one a
    // crashed run left) is neither removed nor written over; the pass takes a numbered name.
    QFile claimed;
    const QString partial = create_new_file(partial_output_path(output), &claimed);
    claimed.close();
    if (partial.isEmpty()) {
        result.errorText = QStringLiteral("could not create a file in %1").arg(QFileInfo(output).absolutePath());
        return result;
    }
    arguments.last() = partial;
    // ffmpeg writes over the empty file claimed for it.
    if (!arguments.contains(QStringLiteral("-y")))
        arguments.insert(arguments.size() - 1, QStringLiteral("-y"));
    const ProcessResult p = run_ffmpeg_process(ffmpeg, arguments, logPath, cancelled, timeoutMs);
    fill(&result, p);
    const QFileInfo made(partial);
    if (!p.succeeded() || !made.exists() || made.size() == 0) {
        QFile::remove(partial);
        if (result.errorText.isEmpty())
            result.errorText = QStringLiteral("ffmpeg made no output");
        return result;
    }
    if (!logFailureText.isEmpty() && log_contains(logPath, logFailureText)) {
        QFile::remove(partial);
        result.errorText = QString::fromUtf8(logFailureText);
        return result;
    }
    if (!replaceExisting && QFileInfo::exists(output)) {
        QFile::remove(partial);
        result.errorText = QStringLiteral("%1 appeared while ffmpeg ran").arg(output);
        return result;
    }
    // rename() replaces an existing file in one step, so the old one stays until the new
    // one is complete.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(output).constData()) != 0) {
        QFile::remove(partial);
        result.errorText = QStringLiteral("could not move the output to %1").arg(output);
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
