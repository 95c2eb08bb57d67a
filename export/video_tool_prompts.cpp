/*
 * Supplies the callbacks through which the export tools talk to the user, runs a pass under a
 * progress window, and words the failure of a pass. The callbacks keep the bare dialog pointer, so
 * the dialog must outlive the returned VideoToolPrompts. A VideoPassResult links the other two
 * functions: the first hands back what the pass returned, unchanged, and the second turns such a
 * result into text.
 */
#include "video_tool_prompts.h"

#include "reveal_in_finder.h"
#include "static_tables.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>

VideoToolPrompts standard_video_tool_prompts(QWidget *dialog)
{
    VideoToolPrompts p;
    // The choosers belong to the dialog that asks: one without a parent opens behind a
    // dialog that stays on top, and being modal makes the program look hung.
    p.chooseFolder = [dialog](const QString &caption, const QString &start) {
        // A cancelled chooser gives an empty string, not an error, and so does the file chooser
        // below.
        return QFileDialog::getExistingDirectory(dialog, caption, start,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    };
    p.chooseSaveFile = [dialog](const QString &caption, const QString &path, const QString &filter) {
        return QFileDialog::getSaveFileName(dialog, caption, path, filter);
    };
    p.askYesNo = [dialog](const QString &text) {
        // Only Yes counts as consent; closing the box gives false like No.
        return QMessageBox::information(dialog, appTitle, text, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    p.inform = [dialog](const QString &text) { QMessageBox::information(dialog, appTitle, text, QMessageBox::Ok); };
    p.warn = [dialog](const QString &text) {
        QMessageBox::warning(dialog, appTitle, text, QMessageBox::Ok);
        dialog->activateWindow();
        dialog->raise();
    };
    p.reveal = [](const QString &path) { reveal_in_finder(path); };
    return p;
}

VideoPassResult run_with_progress(QWidget *dialog, const QString &label,
                                  const std::function<VideoPassResult(const std::function<bool()> &)> &pass)
{
    QProgressDialog progress(label, QApplication::translate("exportClipDialog", "Cancel"), 0, 2, dialog);
    progress.setWindowModality(Qt::WindowModal);
    // Zero shows the window at once; by default Qt waits to see whether the work is long enough.
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(1);
    progress.show();
    // The pass runs on this thread, so pending events are handled first to let the window appear
    // before it starts.
    QCoreApplication::processEvents();
    dialog->setCursor(Qt::WaitCursor);
    // The predicate refers to the local progress window, so the pass must not keep it after
    // returning. It only reads a flag, which a click on Cancel sets when events are handled.
    const VideoPassResult result = pass([&progress] { return progress.wasCanceled(); });
    progress.setValue(2);
    dialog->unsetCursor();
    dialog->activateWindow();
    dialog->raise();
    return result;
}

QString video_pass_failure_text(const VideoPassResult &result, const QString &logPath)
{
    // Cancelling is tested first, so a cancelled pass that never started stays silent too. Success
    // is not tested: call this only for a pass that failed.
    if (result.cancelled)
        return QString();
    if (!result.started)
        return QApplication::translate("exportClipDialog", "Could not run ffmpeg: %1").arg(result.errorText);
    return QApplication::translate("exportClipDialog", "ffmpeg could not complete the export, so nothing was created. "
                                                       "Its messages are in %1.")
        .arg(logPath);
}
