#pragma once
// One ffmpeg pass of the video tools. The output is written into a file of its own in its
// folder (an OutputFile: without a name where the file system allows, else under a hidden
// partial name claimed by creating it) and put in its place only after ffmpeg ended with exit
// code 0 and left a file, so a failed, cancelled or killed pass leaves nothing behind, never
// replaces an existing file and never touches a file of the partial name; the caller learns
// exactly whether the output now exists.

#include "new_file.h"

#include <QString>
#include <QStringList>

#include <functional>

struct VideoPassResult {
    bool succeeded = false; // exit code 0 and the output in its place
    bool started = false;   // ffmpeg ran at all
    bool cancelled = false;
    QString errorText; // for the log
};

// A bound for one pass; the user can always cancel sooner.
constexpr int kVideoPassTimeoutMs = 6 * 3600 * 1000;

// Runs ffmpeg with the arguments, whose last entry is the output path (replaced by the
// partial name for the run). Standard error goes to logPath (truncated). With
// replaceExisting false an output that appeared meanwhile is not overwritten (failure). A
// log that holds logFailureText (when given) makes the pass a failure whatever the exit code.
VideoPassResult run_video_pass(const QString &ffmpeg, QStringList arguments, const QString &logPath,
                               bool replaceExisting, const std::function<bool()> &cancelled,
                               const QByteArray &logFailureText = QByteArray(), int timeoutMs = kVideoPassTimeoutMs);

// Runs an image-sequence pass whose images follow patternPath (a path with "%04d" in its
// file name; the last argument is the same pattern as ffmpeg reads it). On failure or cancel
// the images it made are removed again, and so is a file it made under the pattern's own
// name. Success needs at least one image.
VideoPassResult run_image_sequence_pass(const QString &ffmpeg, const QString &patternPath,
                                        const QStringList &arguments, const QString &logPath,
                                        const std::function<bool()> &cancelled, int timeoutMs = kVideoPassTimeoutMs);
// Names of the images of a pattern (absolute path with "%04d") that exist now.
QStringList images_of_pattern(const QString &patternPath);
