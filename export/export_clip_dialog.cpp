/*
 * Exports a timed part of one video through ffmpeg, either as a clip or as a sequence of images.
 * The constructor fixes the video for the life of the dialog and fills the fields from the play
 * position and from choices kept in file-level variables. Editing the start or the duration moves
 * the stop, and editing the stop changes the duration. Both exports check the times, ask for a
 * folder, look for ffmpeg, run it under a progress display and close the dialog on success. A
 * refusal or a failed run leaves the dialog open with its fields unchanged.
 */
#include "export_clip_dialog.h"
#include "ui_export_clip_dialog.h"

#include "clip_times.h"
#include "configuration.h"
#include "private_temp.h"
#include "process_runner.h"
#include "program_paths.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "video_tool_args.h"
#include "window_forwarders.h"
#include "window_state_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFile>
#include <QFileInfo>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <cmath>
#include <memory>

// This list and the next are parallel: the row of the combo box picks from both, so row 1 means
// PNG and .png. Add or reorder formats in both together.
const QStringList imageFormatNames{"JPG", "PNG", "BMP"};
const QStringList imageFormatExtensions{".jpg", ".png", ".bmp"};

namespace {

// Choices remembered for the rest of the run, shared by every opening of the dialog.
bool lastIncludeAudio = true;
bool lastReverse = false;
bool lastAllFrames = false;
// A row in the two image format lists, not a format code.
int lastImageFormatIndex = 0;
double lastImageFrequency = 1.0;
// In seconds. Updated only by an export whose times were accepted; Cancel does not store it.
double lastClipDuration = 5.0;
// Unlike the other choices this one is also kept in the settings and is read from there at each
// opening, so it outlasts the run.
float pipSizePercentage = 33.0f;
bool gplNoticeShown = false;

const char *const kFfmpegSite = "https://ffmpeg.org";
// Limits the short version query in ffmpeg_supports_gpl to 30 seconds; the exports themselves do
// not use it.
constexpr int kProbeTimeoutMs = 30000;

// The settings object lives only for this statement, and its destructor writes the value out.
void store_pip_size(float percent)
{
    open_settings()->setValue(QLatin1String(kPipSizeKey), percent);
}

} // namespace

// The order matters: the form comes first, then the player functions, then recordIndex, because
// the length shown in the info line needs both of the latter.
exportClipDialog::exportClipDialog(QWidget *parent) : myDialog(parent), ui(new Ui_exportClipDialog)
{
    ui->setupUi(this);
    // Whole minutes; the seconds, the duration and the image interval may have a fraction.
    for (QLineEdit *minutes : {ui->startMins, ui->stopMins})
        minutes->setValidator(new QIntValidator(minutes));
    // The validators only restrict typing; the times themselves are checked in validate_times.
    // Each one has its field as parent and is deleted with it.
    for (QLineEdit *seconds : {ui->startSecs, ui->stopSecs, ui->duration, ui->exportImageFrequency})
        seconds->setValidator(new QDoubleValidator(seconds));
    prompts = standard_video_tool_prompts(this);
    // Both sources are kept as replaceable functions. The code that calls them also copes with an
    // empty one.
    channelMode = [] { return current_channel_mode(); };
    playerLength = [] { return player_length_seconds(); };

    ui->playbackRateCombo->addItems(clipRateTable.labels);
    // The rows must exist before one can be selected, so addItems comes first.
    ui->playbackRateCombo->setCurrentIndex(kUnitClipRateRow);
    ui->imageFormatCombo->addItems(imageFormatNames);
    ui->imageFormatCombo->setCurrentIndex(lastImageFormatIndex);
    ui->exportImageFrequency->setText(general_number(lastImageFrequency, 6));

    // The play order names the block of the current video; if its index is out of range,
    // currentBlock is used. The check below turns a value outside the blocks array into 0, so the
    // slots can index blocks without checking again.
    recordIndex = (nMBlocks > 0 && currentMBlock >= 0 && currentMBlock < nMBlocks) ? mBlock[currentMBlock]
                                                                                   : currentBlock;
    if (recordIndex < 0 || recordIndex >= kMaxBlocks)
        recordIndex = 0;
    const MovieBlock &b = blocks[recordIndex];
    ui->movieName->setText(b.movieFile.fileName());
    ui->info->setText(clip_info_text(b.timeLapseFactor, video_length_seconds()));

    const ClipFields f = initial_clip_fields(playback_position_ms(), lastClipDuration);
    ui->startMins->setText(f.startMins);
    ui->startSecs->setText(f.startSecs);
    ui->stopMins->setText(f.stopMins);
    ui->stopSecs->setText(f.stopSecs);
    ui->duration->setText(f.duration);

    ui->audioCheckBox->setChecked(lastIncludeAudio);
    ui->reverseCheckBox->setChecked(lastReverse);
    // Falls back to the default configuration when no size has been stored yet.
    pipSizePercentage = open_settings()->value(QLatin1String(kPipSizeKey), defaultConfig.pipSizePercentage).toFloat();
    ui->pipSize->setText(general_number(pipSizePercentage, 6));
    ui->exportAllFramesCheckbox->setChecked(lastAllFrames);
    // Called directly because setChecked does not emit clicked; without it the interval field
    // would stay enabled beside a ticked box.
    export_all_frames_cbox_slot();

    connect(ui->cancelButton, &QPushButton::clicked, this, &exportClipDialog::cancel_btn_slot);
    connect(ui->exportAllFramesCheckbox, &QCheckBox::clicked, this, &exportClipDialog::export_all_frames_cbox_slot);
    connect(ui->exportVideoButton, &QPushButton::clicked, this, &exportClipDialog::export_clip_slot);
    connect(ui->exportImageSequenceButton, &QPushButton::clicked, this,
            &exportClipDialog::export_image_sequence_slot);
    // textEdited comes only from the user's typing and not from setText. The two slots can
    // therefore fill each other's fields without calling each other in a loop.
    for (QLineEdit *stop : {ui->stopMins, ui->stopSecs})
        connect(stop, &QLineEdit::textEdited, this, &exportClipDialog::stopTime_editing_slot);
    // The duration belongs with the start fields: changing it keeps the start and moves the stop.
    for (QLineEdit *start : {ui->startMins, ui->startSecs, ui->duration})
        connect(start, &QLineEdit::textEdited, this, &exportClipDialog::startTime_editing_slot);
}

exportClipDialog::~exportClipDialog()
{
    delete ui;
}

// Takes the raw texts; turning them into numbers is left to the functions that receive them.
ClipFields exportClipDialog::fields() const
{
    ClipFields f;
    f.startMins = ui->startMins->text();
    f.startSecs = ui->startSecs->text();
    f.stopMins = ui->stopMins->text();
    f.stopSecs = ui->stopSecs->text();
    f.duration = ui->duration->text();
    return f;
}

// Writes back only the stop fields, so the field being typed in keeps its text and cursor.
void exportClipDialog::startTime_editing_slot()
{
    ClipFields f = fields();
    stop_from_start(&f);
    ui->stopMins->setText(f.stopMins);
    ui->stopSecs->setText(f.stopSecs);
}

// Writes back only the duration; the start stays where the user put it.
void exportClipDialog::stopTime_editing_slot()
{
    ClipFields f = fields();
    duration_from_stop(&f);
    ui->duration->setText(f.duration);
}

void exportClipDialog::export_all_frames_cbox_slot()
{
    const bool every = ui->exportAllFramesCheckbox->isChecked();
    ui->exportImageFrequency->setEnabled(!every);
    ui->frequencyLabel->setEnabled(!every);
    ui->secsLabel->setEnabled(!every);
}

// Prefers the recorded duration. Without one, the player's length counts only if this is the video
// in the players, and a negative length becomes 0. A result of 0 means that the length is not
// known.
double exportClipDialog::video_length_seconds() const
{
    const MovieBlock &b = blocks[recordIndex];
    if (b.duration > 0)
        return b.duration;
    // The players hold the current video only.
    return recordIndex == currentBlock && playerLength ? qMax(0.0, playerLength()) : 0.0;
}

// Fills start and duration for the caller, who may use them only when this returns true. An empty
// refusal text means that the times were accepted.
bool exportClipDialog::validate_times(double *start, double *duration)
{
    const MovieBlock &b = blocks[recordIndex];
    const QString refusal = check_clip_times(fields(), b.timeLapseFactor, video_length_seconds(), start, duration);
    if (refusal.isEmpty())
        return true;
    prompts.warn(refusal);
    return false;
}

// Keeps the choices for the next opening even though nothing is exported. The image interval is
// stored as typed, because its range is checked only when images are exported.
void exportClipDialog::cancel_btn_slot()
{
    lastIncludeAudio = ui->audioCheckBox->isChecked();
    lastReverse = ui->reverseCheckBox->isChecked();
    lastAllFrames = ui->exportAllFramesCheckbox->isChecked();
    lastImageFormatIndex = ui->imageFormatCombo->currentIndex();
    lastImageFrequency = field_number(ui->exportImageFrequency->text());
    pipSizePercentage = clamp_pip_size(field_number(ui->pipSize->text()));
    store_pip_size(pipSizePercentage);
    accept();
}

// Returns false when the user cancels or ffmpeg is not found. The chosen folder is stored before
// the search for ffmpeg, so it is proposed again even if that search fails.
bool exportClipDialog::choose_destination(QString *folder, QString *ffmpeg)
{
    const std::unique_ptr<QSettings> settings = open_settings();
    const QString start = settings->value(QLatin1String(kMovieExportDirectoryKey), QDir::currentPath()).toString();
    *folder = prompts.chooseFolder(tr("Movie Destination Directory"), start);
    if (folder->isEmpty()) {
        // Brings this dialog back to the front after the folder dialog was cancelled.
        activateWindow();
        raise();
        return false;
    }
    settings->setValue(QLatin1String(kMovieExportDirectoryKey), *folder);
    // Callers append file names directly, so the folder must end in a slash: /clips becomes
    // /clips/, while / stays as it is.
    if (!folder->endsWith(QLatin1Char('/')))
        *folder += QLatin1Char('/');
    if (!find_ffmpeg(ffmpeg)) {
        prompts.warn(tr("Could not find ffmpeg here: %1").arg(*ffmpeg));
        return false;
    }
    return true;
}

// The name in the question may be a general label, while path is what gets revealed.
void exportClipDialog::offer_reveal(const QString &shownName, const QString &path)
{
    if (prompts.askYesNo(tr("Export Complete! %1 created. Reveal in %2?").arg(shownName, fileManagerName)))
        prompts.reveal(path);
}

// Runs one pass under the progress display and hands it the function that reports a cancel. An
// empty failure text is not shown, but the result is still false and the caller must stop.
bool exportClipDialog::run_ffmpeg(const QString &program, const QStringList &arguments, const QString &label,
                                  const QString &errorFile, bool final)
{
    // Set before the pass starts. It is false only for the forward pass of a reversed export,
    // which a second pass follows.
    finalPass = final;
    const VideoPassResult result = run_with_progress(this, label, [&](const std::function<bool()> &cancelled) {
        return run_video_pass(program, arguments, errorFile, false, cancelled);
    });
    if (!result.succeeded) {
        const QString text = video_pass_failure_text(result, errorFile);
        if (!text.isEmpty())
            prompts.warn(text);
    }
    return result.succeeded;
}

// Asks ffmpeg for its version text and looks for the GPL mark in it. A missing program or a failed
// run counts as no.
bool exportClipDialog::ffmpeg_supports_gpl()
{
    QString ffmpeg;
    if (!find_ffmpeg(&ffmpeg))
        return false;
    setCursor(Qt::WaitCursor);
    ProcessRun run;
    run.program = ffmpeg;
    // With -nostdin ffmpeg does not read from standard input, so the query cannot wait for a key.
    run.arguments = QStringList{"-nostdin", "-version"};
    run.timeoutMs = kProbeTimeoutMs;
    const ProcessResult result = run_process(run);
    unsetCursor();
    return result.succeeded() && build_has_gpl(result.standardOutput);
}

// Fills one ClipRequest step by step and builds the ffmpeg arguments from it. A reversed clip
// takes two passes: a forward clip first, then its reversal.
void exportClipDialog::export_clip_slot()
{
    lastIncludeAudio = ui->audioCheckBox->isChecked();
    lastReverse = ui->reverseCheckBox->isChecked();
    clipRateIndex = ui->playbackRateCombo->currentIndex();

    ClipRequest r;
    if (!validate_times(&r.start, &r.duration))
        return;
    r.audio = lastIncludeAudio;
    r.reverse = lastReverse;
    r.rateRow = clipRateIndex;
    lastClipDuration = r.duration;
    pipSizePercentage = clamp_pip_size(field_number(ui->pipSize->text()));
    store_pip_size(pipSizePercentage);

    QString folder, ffmpeg;
    if (!choose_destination(&folder, &ffmpeg))
        return;

    const MovieBlock &b = blocks[recordIndex];
    const QString stem = clip_stem(b.movieFile.fileName());
    // One counter serves both passes, so the forward clip and its reversed version carry the same
    // number.
    const int counter = free_clip_counter(folder, stem, r.reverse,
                                          [](const QString &path) { return QFileInfo::exists(path); });
    const QString firstName = clip_output_name(stem, counter, r.reverse);
    r.output = folder + firstName;
    r.input = b.movieFile.absoluteFilePath();
    r.frameWidth = b.frameWidth;
    r.pipPercent = pipSizePercentage;
    // ffmpeg's messages are kept with the other tools' logs: the chosen folder is the user's,
    // and may hold a file of that name.
    const QString log = kept_log_file(QStringLiteral("export_log.txt"));

    // Without a channelMode function the value is 2, which skips the picture-in-picture part just
    // as any value other than 0 and 1 does.
    const int mode = channelMode ? channelMode() : 2;
    // Picture-in-picture needs both movie files, so the ffmpeg query, which starts a process, runs
    // only when both names are set.
    if ((mode == 0 || mode == 1) && !b.movieFile.fileName().isEmpty() && !b.movieFile2.fileName().isEmpty()) {
        const bool gpl = ffmpeg_supports_gpl();
        // The notice does not stop the export: without GPL the question below is skipped and only
        // the main view is written.
        if (!gpl && !gplNoticeShown) {
            prompts.inform(
                QStringLiteral("The GPL-licensed version of the ffmpeg application is required to support "
                               "Picture-in-Picture export of movie clips. The version that shipped with "
                               "Korvane is LGPL-licensed. To download and install the GPL version, please "
                               "visit %1. \n\nAfter clicking OK here, the export will occur but only the "
                               "main view channel will be exported. \n\nThis message will only be displayed "
                               "once per run of Korvane.")
                    .arg(QLatin1String(kFfmpegSite)));
            gplNoticeShown = true;
        }
        if (gpl)
            r.pip = prompts.askYesNo(
                tr("Do you want to export this clip as picture-in-picture? Note: Playback rate will be 1x."));
        if (r.pip)
            r.second = b.movieFile2.absoluteFilePath();
    }

    // The last argument is false when a reverse pass follows, since this is then not the final
    // pass.
    if (!run_ffmpeg(ffmpeg, clip_pass_arguments(r), tr("Exporting. Please wait..."), log, !r.reverse))
        return;
    if (!r.reverse) {
        offer_reveal(firstName, r.output);
        accept();
        return;
    }
    // The reverse pass reads the first pass's output and removes it only once the reversed
    // clip exists, so a failure leaves the forward clip for the user.
    const QString finalPath = folder + reversed_output_name(stem, counter);
    if (!run_ffmpeg(ffmpeg, reverse_pass_arguments(r.output, r.audio, finalPath), tr("Reversing. Please wait..."),
                    log, true))
        return;
    QFile::remove(r.output);
    offer_reveal(finalPath, finalPath);
    accept();
}

// Checks the times and the interval, warns about large numbers of images, and only then asks for
// the folder. Nothing is written before that.
void exportClipDialog::export_image_sequence_slot()
{
    lastAllFrames = ui->exportAllFramesCheckbox->isChecked();
    // A combo box without a selection gives -1; clamping to 0 through 2 keeps the later at()
    // inside the list of three extensions.
    lastImageFormatIndex = qBound(0, ui->imageFormatCombo->currentIndex(), int(imageFormatExtensions.size()) - 1);

    double start = 0, duration = 0;
    if (!validate_times(&start, &duration))
        return;
    lastClipDuration = duration;
    const double frequency = field_number(ui->exportImageFrequency->text());
    lastImageFrequency = frequency;
    if (frequency > duration) {
        prompts.warn(tr("Duration must be longer than the image freqency."));
        return;
    }
    // Allows at most four images per second, and also keeps zero and negative values away from the
    // division below.
    if (frequency < 0.25) {
        prompts.warn(tr("Image freqency must be between %1 and %2 seconds.")
                         .arg(general_number(0.25, 6), general_number(duration, 6)));
        return;
    }
    const MovieBlock &b = blocks[recordIndex];
    // For 10 seconds at 29.97 frames per second, all frames give 10 * 30 = 300; an interval of
    // 0.25 seconds gives 10 / 0.25 = 40.
    const double estimate = lastAllFrames ? duration * std::round(b.frameRate) : duration / frequency;
    // The small addition keeps a quotient that lands just under a whole number from being cut down
    // to the one below.
    const long long count = static_cast<long long>(estimate + 0.0000001);
    // Estimates up to 99 go ahead without a question. The text shows one more than the estimate,
    // so 300 is announced as 301.
    if (count >= 100
        && !prompts.askYesNo(tr("This operation will create approximately %1 images. Are you sure you "
                                "want to continue?")
                                 .arg(count + 1)))
        return;

    QString folder, ffmpeg;
    if (!choose_destination(&folder, &ffmpeg))
        return;
    const QString log = kept_log_file(QStringLiteral("export_log.txt"));
    // The listing includes hidden files, so the names already in the folder are all known when the
    // pattern is chosen.
    const QString pattern = folder
                            + image_sequence_pattern(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                                                     imageFormatExtensions.at(lastImageFormatIndex));
    const QStringList arguments = image_sequence_arguments(b.movieFile.absoluteFilePath(), start, duration,
                                                           lastAllFrames, frequency, pattern);
    // An image sequence is a single pass, so it is the final one from the start.
    finalPass = true;
    // Does not go through run_ffmpeg, because this pass also needs the file pattern. Failures are
    // reported in the same way.
    const VideoPassResult result = run_with_progress(
        this, tr("Exporting Sequence. Please wait..."), [&](const std::function<bool()> &cancelled) {
            return run_image_sequence_pass(ffmpeg, pattern, arguments, log, cancelled);
        });
    if (!result.succeeded) {
        const QString text = video_pass_failure_text(result, log);
        if (!text.isEmpty())
            prompts.warn(text);
        return;
    }
    QStringList made = images_of_pattern(pattern);
    // Sorting by name makes the first entry the one to reveal. If no image is found, value() falls
    // back to the folder itself.
    made.sort();
    offer_reveal(QStringLiteral("Image files"), made.value(0, folder));
    accept();
}
