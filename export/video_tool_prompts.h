#pragma once
// What the clip exporter and the merge tool ask and tell the user, normally in standard
// dialogs (replaced in tests), and their progress window over an ffmpeg pass.

#include "video_pass.h"

#include <QString>

#include <functional>

class QWidget;

struct VideoToolPrompts {
    std::function<QString(const QString &caption, const QString &start)> chooseFolder;
    std::function<QString(const QString &caption, const QString &path, const QString &filter)> chooseSaveFile;
    std::function<bool(const QString &text)> askYesNo;
    std::function<void(const QString &text)> inform;
    std::function<void(const QString &text)> warn; // then the dialog is raised again
    std::function<void(const QString &path)> reveal;
};

// Message boxes over the dialog (caption appTitle), the standard folder and file choosers
// in front of it, and the file manager.
VideoToolPrompts standard_video_tool_prompts(QWidget *dialog);

// Runs a pass under a window-modal progress window (range 0..2, at 1 while it runs) whose
// Cancel ends the pass; the dialog shows the wait cursor meanwhile.
VideoPassResult run_with_progress(QWidget *dialog, const QString &label,
                                  const std::function<VideoPassResult(const std::function<bool()> &cancelled)> &pass);

// The message of a pass that did not succeed (nothing when the user cancelled it).
QString video_pass_failure_text(const VideoPassResult &result, const QString &logPath);
