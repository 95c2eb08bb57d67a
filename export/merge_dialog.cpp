#include "merge_dialog.h"

#include "export_services.h"
#include "gpx_text.h"
#include "private_temp.h"
#include "program_paths.h"
#include "shared_tables.h"
#include "side_file_names.h"
#include "static_tables.h"
#include "video_tool_args.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

// Remembered for the rest of the run.
bool mergeIncludeAudio = true;
QString mergeOutputFolder;

QString tr_merge(const char *text) { return QCoreApplication::translate("mergeDialog", text); }

// Whether a new file can be made in the folder, tried with a throw-away name so that a file
// the user chose to replace stays until its successor is complete.
bool folder_writable(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.korvane-probe-XXXXXX"));
    return probe.open();
}

} // namespace

void Ui_mergeDialog::setupUi(QDialog *d)
{
    d->setObjectName(QStringLiteral("mergeDialog"));
    d->setWindowTitle(tr_merge("Merge Videos"));
    d->resize(554, 449);
    auto *grid = new QGridLayout(d);

    infoGroup = new QGroupBox(d);
    infoGroup->setObjectName(QStringLiteral("infoGroup"));
    auto *infoLayout = new QVBoxLayout(infoGroup);
    title = new QLabel(tr_merge("Combine multiple videos into a single video"), infoGroup);
    title->setObjectName(QStringLiteral("title"));
    QFont big = title->font();
    big.setPointSize(15);
    big.setWeight(75);
    title->setFont(big);
    // The dialog keeps its size; a long translation wraps instead of being cut.
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    auto *titleRow = new QHBoxLayout;
    titleRow->addStretch(1);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    infoLayout->addLayout(titleRow);
    plainTextEdit = new QPlainTextEdit(infoGroup);
    plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    plainTextEdit->setPlainText(tr_merge(
        "Select the first and last video and Korvane will combine all the videos in sequence into a "
        "single large video file. The original videos will not be harmed. All videos must be of the "
        "same type and have the same filename extension. Note that the merged video will not have GPS "
        "or G-Force information associated with it."));
    plainTextEdit->setReadOnly(true);
    plainTextEdit->setMinimumSize(500, 85);
    plainTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plainTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plainTextEdit->setFrameShape(QFrame::StyledPanel);
    plainTextEdit->setFrameShadow(QFrame::Sunken);
    plainTextEdit->setLineWidth(1);
    plainTextEdit->viewport()->setAutoFillBackground(false);
    infoLayout->addWidget(plainTextEdit);
    grid->addWidget(infoGroup, 0, 0);

    movieSelectionGroup = new QGroupBox(tr_merge("Video Selection:"), d);
    movieSelectionGroup->setObjectName(QStringLiteral("movieSelectionGroup"));
    auto *selection = new QGridLayout(movieSelectionGroup);
    firstMovieLabel = new QLabel(tr_merge("First Video:"), movieSelectionGroup);
    firstMovieLabel->setObjectName(QStringLiteral("firstMovieLabel"));
    firstMovieCombo = new QComboBox(movieSelectionGroup);
    firstMovieCombo->setObjectName(QStringLiteral("firstMovieCombo"));
    lastMovieLabel = new QLabel(tr_merge("Last Video:"), movieSelectionGroup);
    lastMovieLabel->setObjectName(QStringLiteral("lastMovieLabel"));
    lastMovieCombo = new QComboBox(movieSelectionGroup);
    lastMovieCombo->setObjectName(QStringLiteral("lastMovieCombo"));
    for (QComboBox *combo : {firstMovieCombo, lastMovieCombo})
        combo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    selection->addWidget(firstMovieLabel, 0, 0);
    selection->addWidget(firstMovieCombo, 0, 1);
    selection->addWidget(lastMovieLabel, 1, 0);
    selection->addWidget(lastMovieCombo, 1, 1);
    grid->addWidget(movieSelectionGroup, 1, 0);

    optionsGroup = new QGroupBox(tr_merge("Options:"), d);
    optionsGroup->setObjectName(QStringLiteral("optionsGroup"));
    auto *options = new QGridLayout(optionsGroup);
    playbackRateLabel = new QLabel(tr_merge("Playback Rate:"), optionsGroup);
    playbackRateLabel->setObjectName(QStringLiteral("playbackRateLabel"));
    playbackRateCombo = new QComboBox(optionsGroup);
    playbackRateCombo->setObjectName(QStringLiteral("playbackRateCombo"));
    audioCheckBox = new QCheckBox(tr_merge("Include audio"), optionsGroup);
    audioCheckBox->setObjectName(QStringLiteral("audioCheckBox"));
    options->addWidget(playbackRateLabel, 0, 0);
    options->addWidget(playbackRateCombo, 0, 1);
    options->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    options->addWidget(audioCheckBox, 0, 3);
    options->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4);
    grid->addWidget(optionsGroup, 2, 0);

    cancelButton = new QPushButton(tr_merge("Cancel"), d);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(false);
    mergeButton = new QPushButton(tr_merge("Merge Videos..."), d);
    mergeButton->setObjectName(QStringLiteral("mergeButton"));
    mergeButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(mergeButton);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0);
}

mergeDialog::mergeDialog(QWidget *parent)
    : myDialog(parent), ui(new Ui_mergeDialog)
{
    ui->setupUi(this);
    prompts = standard_video_tool_prompts(this);
    ui->playbackRateCombo->addItems(clipRateTable.labels);
    ui->playbackRateCombo->setCurrentIndex(kUnitClipRateRow);
    ui->audioCheckBox->setChecked(mergeIncludeAudio);
    connect(ui->cancelButton, &QPushButton::clicked, this, &mergeDialog::cancel_btn_slot);
    connect(ui->mergeButton, &QPushButton::clicked, this, &mergeDialog::merge_movies_slot);

    ui->firstMovieCombo->clear();
    ui->lastMovieCombo->clear();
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
    if (firstPos < 0 || lastPos < 1 || firstPos >= nMBlocks || lastPos >= nMBlocks)
        return;
    const int first = mBlock[firstPos];
    const int last = mBlock[lastPos];
    if (last <= first) {
        prompts.warn(tr("The first file must come before the last file."));
        return;
    }

    // The list names every enabled video of the range; the concat syntax's quoting carries
    // quotes and commas, only a line break cannot be written.
    QStringList paths;
    for (int b = first; b <= last; ++b)
        if (blocks[b].enabled)
            paths << blocks[b].movieFile.absoluteFilePath();
    QByteArray listText;
    QString badPath;
    if (!concat_list_text(paths, &listText, &badPath)) {
        prompts.warn(tr("Illegal line break in video file path detected:\n\n%1\n\nPlease rename the "
                        "folder or file and try again.").arg(badPath));
        return;
    }
    const QString listPath = private_temp_file(QStringLiteral("merge.txt"));
    QFile list(listPath);
    if (listPath.isEmpty() || !list.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || list.write(listText) != listText.size() || !list.flush()) {
        prompts.warn(tr("Could not write this location: %1. Please try a different location.").arg(listPath));
        return;
    }
    list.close();

    QString ffmpeg;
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
    if (outputPath != chosen)
        made.prepend(outputPath);
    if (rateIndex != kUnitClipRateRow)
        made << accelerated_output_path(outputPath, rateIndex);
    const QStringList existing = existing_files(made);
    if (!existing.isEmpty() && !prompts.askYesNo(replace_question_text(existing)))
        return;

    const QString log = kept_log_file(QStringLiteral("merge_log.txt"));
    const QStringList arguments = merge_arguments(listPath, mergeIncludeAudio, outputPath);
    const VideoPassResult merged =
        run_with_progress(this, tr("Merging. Please wait..."), [&](const std::function<bool()> &cancelled) {
            return run_video_pass(ffmpeg, arguments, log, true, cancelled, kConcatOpenFailure);
        });
    if (!merged.succeeded) {
        const QString text = video_pass_failure_text(merged, log);
        if (!text.isEmpty())
            prompts.warn(text);
        return;
    }
    // The track belongs to the merged video: written only now that the video exists.
    if (!write_gpx_file(gpxPath, first, 0, last, blocks[last].nPoints))
        prompts.warn(export_file_error_text(gpxPath));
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
    outputPath = faster;
    hide();
    if (prompts.askYesNo(tr("   Acceleration Step Complete! %1 created. Reveal videos in %2?   ")
                             .arg(QFileInfo(outputPath).fileName(), fileManagerName)))
        prompts.reveal(outputPath);
    accept();
}
