/*
 * Turns two combo choices into a range of blocks, writes a concat list of its enabled videos and
 * hands that list to ffmpeg. merge_movies_slot drives the run: checks, list, tool lookup, save
 * dialog and replace question come first, and only then the long pass, the GPX and the optional
 * rate pass in accelerate. A step that fails or is declined before the merged video exists returns
 * with the dialog still open. The merged path and the rate row pass between the methods in
 * outputPath and rateIndex, while the audio choice and the output folder are file-level and
 * outlive the dialog.
 */
#include "merge_dialog.h"
#include "ui_merge_dialog.h"

#include "export_services.h"
#include "gpx_text.h"
#include "private_temp.h"
#include "program_paths.h"
#include "shared_tables.h"
#include "side_file_names.h"
#include "static_tables.h"
#include "text_box_fit.h"
#include "video_tool_args.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Remembered for the rest of the run.
bool mergeIncludeAudio = true;
// Empty until the first save dialog, which starts it at the Desktop. It is updated before the
// write probe, so the next dialog opens in the folder just picked even when the probe refused it.
QString mergeOutputFolder;

// Whether a new file can be made in the folder, tried with a throw-away name so that a file
// the user chose to replace stays until its successor is complete.
bool folder_writable(const QString &folder)
{
    // open() replaces the XXXXXX with a unique name and creates the file; the destructor removes
    // it on return, so the probe leaves nothing behind.
    QTemporaryFile probe(folder + QStringLiteral("/.korvane-probe-XXXXXX"));
    return probe.open();
}

} // namespace

mergeDialog::mergeDialog(QWidget *parent) : myDialog(parent), ui(new Ui_mergeDialog)
{
    ui->setupUi(this);
    // The note reads on the group's own background, whole at any font size: it has no scroll
    // bars, so it is at least as tall as its text at its least width.
    QPlainTextEdit *note = ui->plainTextEdit;
    note->viewport()->setAutoFillBackground(false);
    note->setMinimumHeight(qMax(note->minimumHeight(), plain_text_box_height(note, note->minimumWidth())));
    prompts = standard_video_tool_prompts(this);
    // Rows follow clipRateTable, so a combo index serves directly as rateIndex; kUnitClipRateRow
    // is the row that needs no second pass.
    ui->playbackRateCombo->addItems(clipRateTable.labels);
    ui->playbackRateCombo->setCurrentIndex(kUnitClipRateRow);
    ui->audioCheckBox->setChecked(mergeIncludeAudio);
    connect(ui->cancelButton, &QPushButton::clicked, this, &mergeDialog::cancel_btn_slot);
    connect(ui->mergeButton, &QPushButton::clicked, this, &mergeDialog::merge_movies_slot);

    ui->firstMovieCombo->clear();
    ui->lastMovieCombo->clear();
    // The last combo leaves out position 0, because a merge needs two videos. Its row 0 is
    // therefore position 1, which merge_movies_slot allows for by adding 1.
    for (int i = 0; i < nMBlocks && i < kMaxBlocks; ++i) {
        const QString name = blocks[mBlock[i]].movieFile.fileName();
        ui->firstMovieCombo->addItem(name);
        if (i > 0)
            ui->lastMovieCombo->addItem(name);
    }
    if (nMBlocks == 1)
        ui->lastMovieCombo->addItem(blocks[mBlock[0]].movieFile.fileName());
    ui->infoGroup->adjustSize();
    ui->plainTextEdit->adjustSize();
}

mergeDialog::~mergeDialog()
{
    delete ui;
}

void mergeDialog::cancel_btn_slot()
{
    close();
    accept();
}

QString mergeDialog::choose_output_file()
{
    if (mergeOutputFolder.isEmpty())
        mergeOutputFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString firstName = blocks[0].movieFile.fileName();
    if (!firstName.contains(QLatin1Char('.'))) {
        prompts.warn(tr("Could not locate extension of file: %1.").arg(firstName));
        return QString();
    }
    const QString proposed = QStringLiteral("%1/%2%3").arg(mergeOutputFolder, "merged_dashcam_videos", ".mov");
    QString chosen = prompts.chooseSaveFile(tr("Merge Videos"), proposed,
                                            tr("Video Files (*%1)").arg(QStringLiteral(".mov")));
    if (chosen.isEmpty())
        return QString();
    chosen = merge_output_with_extension(chosen);
    mergeOutputFolder = QFileInfo(chosen).absolutePath();
    if (!folder_writable(mergeOutputFolder)) {
        prompts.warn(tr("Could not write this location: %1. Please try a different location.").arg(chosen));
        return QString();
    }
    return chosen;
}

void mergeDialog::merge_movies_slot()
{
    mergeIncludeAudio = ui->audioCheckBox->isChecked();
    rateIndex = ui->playbackRateCombo->currentIndex();
    if (nMBlocks < 2) {
        prompts.warn(tr("You must have at least 2 videos loaded to use this feature."));
        return;
    }
    const int firstPos = ui->firstMovieCombo->currentIndex();
    const int lastPos = ui->lastMovieCombo->currentIndex() + 1;
    // An empty combo gives index -1, so firstPos is negative or lastPos is 0. lastPos must also
    // stay below nMBlocks since it indexes mBlock: with 4 videos, row 2 of the last combo gives
    // position 3, the highest allowed.
    if (firstPos < 0 || lastPos < 1 || firstPos >= nMBlocks || lastPos >= nMBlocks)
        return;
    // From here on the range is in block indices, not play positions, and the loop below walks the
    // blocks in index order.
    const int first = mBlock[firstPos];
    const int last = mBlock[lastPos];
    if (last <= first) {
        prompts.warn(tr("The first file must come before the last file."));
        return;
    }

    // The list names every enabled video of the range; the concat syntax's quoting carries
    // quotes and commas, only a line break cannot be written.
    QStringList paths;
    // Absolute, because the concat demuxer resolves relative entries against the folder of the
    // list file.
    for (int b = first; b <= last; ++b)
        if (blocks[b].enabled)
            paths << blocks[b].movieFile.absoluteFilePath();
    QByteArray listText;
    QString badPath;
    if (!concat_list_text(paths, &listText, &badPath)) {
        prompts.warn(tr("Illegal line break in video file path detected:\n\n%1\n\nPlease rename the "
                        "folder or file and try again.")
                         .arg(badPath));
        return;
    }
    const QString listPath = private_temp_file(QStringLiteral("merge.txt"));
    QFile list(listPath);
    // The flush belongs to the test: buffered data may fail to reach a full disk only then, and
    // ffmpeg would read a cut-off list.
    if (listPath.isEmpty() || !list.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || list.write(listText) != listText.size() || !list.flush()) {
        prompts.warn(tr("Could not write this location: %1. Please try a different location.").arg(listPath));
        return;
    }
    list.close();

    QString ffmpeg;
    // Looked up before the save dialog, so nobody picks a name for a merge that cannot start.
    if (!find_ffmpeg(&ffmpeg)) {
        prompts.warn(tr("Could not find ffmpeg here: %1").arg(ffmpeg));
        return;
    }
    QString chosen = choose_output_file();
    activateWindow();
    raise();
    if (chosen.isEmpty())
        return;
    outputPath = replace_extension(chosen, QStringLiteral(".mov"));
    const QString gpxPath = replace_extension(outputPath, QStringLiteral(".gpx"));
    // The save dialog asked about the name as chosen; the files made beside it are asked
    // about here, once, before anything is written.
    QStringList made{gpxPath};
    // Added only when the extension change gave a name other than the returned one: trip.mp4
    // becomes trip.mov, so trip.mov joins trip.gpx in the question.
    if (outputPath != chosen)
        made.prepend(outputPath);
    if (rateIndex != kUnitClipRateRow)
        made << accelerated_output_path(outputPath, rateIndex);
    const QStringList existing = existing_files(made);
    if (!existing.isEmpty() && !prompts.askYesNo(replace_question_text(existing)))
        return;

    const QString log = kept_log_file(QStringLiteral("merge_log.txt"));
    const QStringList arguments = merge_arguments(listPath, mergeIncludeAudio, outputPath);
    const VideoPassResult merged = run_with_progress(
        this, tr("Merging. Please wait..."), [&](const std::function<bool()> &cancelled) {
            return run_video_pass(ffmpeg, arguments, log, true, cancelled, kConcatOpenFailure);
        });
    // No GPX and no rate pass follow a failed merge. An empty failure text shows no warning, and
    // the dialog stays open either way.
    if (!merged.succeeded) {
        const QString text = video_pass_failure_text(merged, log);
        if (!text.isEmpty())
            prompts.warn(text);
        return;
    }
    // The track belongs to the merged video: written only now that the video exists.
    if (!write_gpx_file(gpxPath, first, 0, last, blocks[last].nPoints))
        prompts.warn(export_file_error_text(gpxPath));
    // At unit rate the merged video is the final result. Otherwise accelerate takes over, closing
    // the dialog included, and reads outputPath as its input.
    if (rateIndex == kUnitClipRateRow) {
        hide();
        if (prompts.askYesNo(tr("Merge Complete! %1 created. Reveal in %2?")
                                 .arg(QFileInfo(outputPath).fileName(), fileManagerName)))
            prompts.reveal(outputPath);
        accept();
        return;
    }
    accelerate(ffmpeg);
}

void mergeDialog::accelerate(const QString &ffmpeg)
{
    const QString log = kept_log_file(QStringLiteral("acceleration_log.txt"));
    const QString faster = accelerated_output_path(outputPath, rateIndex);
    const QStringList arguments = acceleration_arguments(outputPath, rateIndex, mergeIncludeAudio, faster);
    const VideoPassResult result = run_with_progress(
        this, tr("   Merge completed! Now performing playback acceleration...   "),
        [&](const std::function<bool()> &cancelled) {
            return run_video_pass(ffmpeg, arguments, log, true, cancelled);
        });
    if (!result.succeeded) {
        const QString text = video_pass_failure_text(result, log);
        if (!text.isEmpty())
            prompts.warn(text);
        return;
    }
    // Changed only after success, so the message and the reveal name the faster copy; after a
    // failure outputPath still names the merged video.
    outputPath = faster;
    hide();
    if (prompts.askYesNo(tr("   Acceleration Step Complete! %1 created. Reveal videos in %2?   ")
                             .arg(QFileInfo(outputPath).fileName(), fileManagerName)))
        prompts.reveal(outputPath);
    accept();
}
