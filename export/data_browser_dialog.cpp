#include "data_browser_dialog.h"

#include "configuration.h"
#include "csv_text.h"
#include "current_block.h"
#include "export_geotag.h"
#include "export_services.h"
#include "geojson_text.h"
#include "gpx_text.h"
#include "kml_text.h"
#include "play_order.h"
#include "reveal_in_finder.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "text_out.h"
#include "ui_data_browser_dialog.h"
#include "window_forwarders.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char *const kSettingsGroup = "Data Browser";
const char *const kGpxVersionKey = "gpxVersion1";

// The folder of the last saved file, for the rest of the run.
QString lastExportFolder;

void show_view(QPlainTextEdit *view, const QByteArray &text)
{
    view->setPlainText(QString::fromUtf8(text));
    view->moveCursor(QTextCursor::Start);
}

} // namespace

dataBrowserDialog::dataBrowserDialog(QWidget *parent)
    : myDialog(parent), ui(new Ui_dataBrowserDialog)
{
    ui->setupUi(this);
    prompts.savePath = [this](const QString &caption, const QString &path, const QString &filter) {
        return QFileDialog::getSaveFileName(this, caption, path, filter);
    };
    prompts.askYesNo = [this](const QString &text) {
        return QMessageBox::information(this, appTitle, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    prompts.warn = [this](const QString &text) {
        QMessageBox::warning(this, appTitle, text, QMessageBox::Ok);
    };
    prompts.reveal = [](const QString &path) { reveal_in_finder(path); };

    {
        const std::unique_ptr<QSettings> settings = open_settings();
        settings->beginGroup(QLatin1String(kSettingsGroup));
        gpxVersion1 = settings->value(QLatin1String(kGpxVersionKey), false).toBool();
    }
    mode = currentVideo;
    regenerate(currentVideo);

    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &dataBrowserDialog::tab_changed_slot);
    connect(ui->gpxVersion10Radio, &QRadioButton::clicked, this, &dataBrowserDialog::gpx10_clicked_slot);
    connect(ui->gpxVersion11Radio, &QRadioButton::clicked, this, &dataBrowserDialog::gpx11_clicked_slot);
    connect(ui->enabledVideosRadio, &QRadioButton::clicked, this,
            &dataBrowserDialog::enabledVideos_button_clicked_slot);
    connect(ui->currentVideoRadio, &QRadioButton::clicked, this,
            &dataBrowserDialog::currentVideo_button_clicked_slot);
    connect(ui->tripVideosRadio, &QRadioButton::clicked, this,
            &dataBrowserDialog::tripVideos_button_clicked_slot);
    connect(ui->allVideosRadio, &QRadioButton::clicked, this,
            &dataBrowserDialog::allVideos_button_clicked_slot);
    connect(ui->copyButton, &QPushButton::clicked, this, &dataBrowserDialog::copy_button_clicked_slot);
    connect(ui->closeButton, &QPushButton::clicked, this, &dataBrowserDialog::close_button_clicked_slot);
    connect(ui->saveButton, &QPushButton::clicked, this, &dataBrowserDialog::save_button_clicked_slot);

    ui->gpxVersion10Radio->setChecked(gpxVersion1);
    ui->gpxVersion11Radio->setChecked(!gpxVersion1);
    adjustSize();
}

dataBrowserDialog::~dataBrowserDialog()
{
    delete ui;
}

TrackSelection dataBrowserDialog::selection_for(SelectionMode selectionMode) const
{
    TrackSelection s;
    s.mode = selectionMode;
    s.current = play_order_at(currentMBlock);
    if (s.current < 0 && is_loaded_block(currentBlock))
        s.current = currentBlock; // no video is enabled: the one in the players
    switch (selectionMode) {
    case currentVideo:
        s.first = s.current;
        s.last = s.current + 1;
        break;
    case enabledVideos:
    case allVideos:
        s.first = 0;
        s.last = nBlocks;
        break;
    case tripVideos: {
        s.first = 0;
        s.last = nBlocks;
        int first = 0, end = 0;
        if (control_center_row_range(control_center_row_for_index(s.current), &first, &end)) {
            s.first = first;
            s.last = end;
        }
        break;
    }
    }
    return s;
}

void dataBrowserDialog::select_mode(SelectionMode newMode)
{
    ui->currentVideoRadio->setChecked(newMode == currentVideo);
    ui->enabledVideosRadio->setChecked(newMode == enabledVideos);
    ui->tripVideosRadio->setChecked(newMode == tripVideos);
    ui->allVideosRadio->setChecked(newMode == allVideos);
    mode = newMode;
}

void dataBrowserDialog::regenerate(SelectionMode newMode)
{
    select_mode(newMode);
    const TrackSelection s = selection_for(newMode);
    ui->infoPlainTextEdit->setPlainText(selection_info_text(s));
    setCursor(Qt::WaitCursor);
    QApplication::processEvents();
    switch (ui->tabWidget->currentIndex()) {
    case 0:
        if (!csvUpToDate) {
            const bool wholeRange = newMode == currentVideo || newMode == tripVideos;
            make_csv(s.first, s.last, s.current, newMode,
                     wholeRange ? csv_name_width(s.first, s.last) : csv_name_width(0, nBlocks));
        }
        break;
    case 1:
        if (!gpxUpToDate)
            make_gpx(s.first, s.last, s.current, newMode);
        break;
    case 2:
        if (!kmlUpToDate)
            make_kml(s.first, s.last, s.current, newMode);
        break;
    case 3:
        if (!geoJsonUpToDate)
            make_geojson(s.first, s.last, s.current, newMode);
        break;
    default:
        break;
    }
    setCursor(Qt::ArrowCursor);
    QApplication::processEvents();
}

void dataBrowserDialog::make_csv(int first, int last, int current, SelectionMode selectionMode,
                                 int nameWidth)
{
    show_view(ui->csvPlainTextEdit, ::make_csv({first, last, current, selectionMode}, nameWidth));
    csvUpToDate = true;
}

void dataBrowserDialog::make_gpx(int first, int last, int current, SelectionMode selectionMode)
{
    show_view(ui->gpxPlainTextEdit, ::make_gpx({first, last, current, selectionMode}, gpxVersion1));
    gpxUpToDate = true;
}

void dataBrowserDialog::make_kml(int first, int last, int current, SelectionMode selectionMode)
{
    show_view(ui->kmlPlainTextEdit,
              ::make_kml({first, last, current, selectionMode}, export_geotags()));
    kmlUpToDate = true;
}

void dataBrowserDialog::make_geojson(int first, int last, int current, SelectionMode selectionMode)
{
    show_view(ui->geoJsonPlainTextEdit,
              ::make_geojson({first, last, current, selectionMode}, export_geotags()));
    geoJsonUpToDate = true;
}

void dataBrowserDialog::tab_changed_slot(int index)
{
    const bool upToDate[] = {csvUpToDate, gpxUpToDate, kmlUpToDate, geoJsonUpToDate};
    if (index >= 0 && index < 4 && upToDate[index])
        return;
    regenerate(mode);
}

void dataBrowserDialog::store_gpx_version(bool version1)
{
    ui->gpxVersion10Radio->setChecked(version1);
    ui->gpxVersion11Radio->setChecked(!version1);
    gpxUpToDate = false;
    gpxVersion1 = version1;
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QLatin1String(kSettingsGroup));
    settings->setValue(QLatin1String(kGpxVersionKey), version1);
    settings->endGroup();
    regenerate(mode);
}

void dataBrowserDialog::gpx10_clicked_slot()
{
    if (!gpxVersion1)
        store_gpx_version(true);
}

void dataBrowserDialog::gpx11_clicked_slot()
{
    if (gpxVersion1)
        store_gpx_version(false);
}

void dataBrowserDialog::enabledVideos_button_clicked_slot()
{
    csvUpToDate = gpxUpToDate = kmlUpToDate = geoJsonUpToDate = false;
    regenerate(enabledVideos);
}

void dataBrowserDialog::currentVideo_button_clicked_slot()
{
    csvUpToDate = gpxUpToDate = kmlUpToDate = geoJsonUpToDate = false;
    regenerate(currentVideo);
}

void dataBrowserDialog::tripVideos_button_clicked_slot()
{
    csvUpToDate = gpxUpToDate = kmlUpToDate = geoJsonUpToDate = false;
    regenerate(tripVideos);
}

void dataBrowserDialog::allVideos_button_clicked_slot()
{
    csvUpToDate = gpxUpToDate = kmlUpToDate = geoJsonUpToDate = false;
    regenerate(allVideos);
}

QString dataBrowserDialog::current_view_text() const
{
    switch (ui->tabWidget->currentIndex()) {
    case 0:
        return strip_csv_column_marks(ui->csvPlainTextEdit->toPlainText());
    case 1:
        return ui->gpxPlainTextEdit->toPlainText();
    case 2:
        return ui->kmlPlainTextEdit->toPlainText();
    case 3:
        return ui->geoJsonPlainTextEdit->toPlainText();
    default:
        return QString();
    }
}

void dataBrowserDialog::copy_button_clicked_slot()
{
    QApplication::clipboard()->setText(current_view_text());
}

void dataBrowserDialog::close_button_clicked_slot()
{
    close();
}

TrackSelection dataBrowserDialog::per_video_selection() const
{
    // Every loaded video, or the current trip's; in mode enabledVideos the enabled ones.
    TrackSelection s = selection_for(mode);
    if (mode != tripVideos) {
        s.first = 0;
        s.last = nBlocks;
    }
    return s;
}

bool dataBrowserDialog::export_gpx_per_video(const QString &folder, const QString &combinedPath)
{
    QString failed;
    if (::export_gpx_per_video(folder, per_video_selection(), &failed, combinedPath))
        return true;
    prompts.warn(export_file_error_text(failed));
    return false;
}

void dataBrowserDialog::save_button_clicked_slot()
{
    if (lastExportFolder.isEmpty())
        lastExportFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const int tab = ui->tabWidget->currentIndex();
    if (tab < 0 || tab > 3)
        return;
    const QString name = exportKindNames.value(tab);
    const QString extension = exportExtensions.value(tab);
    const QString defaultPath = QStringLiteral("%1/%2%3").arg(lastExportFolder, QStringLiteral("export"), extension);

    const bool perVideo = tab == ExportGpx && mode != currentVideo && nBlocks >= 2 &&
                          prompts.askYesNo(tr("Do you want to export individual GPX files for each "
                                              "active video (in addition to the combined GPX file)?"));

    const QString chosen = prompts.savePath(QStringLiteral("Export %1").arg(name), defaultPath,
                                            QStringLiteral("%1 Text Files (*%2)").arg(name, extension));
    if (chosen.isEmpty())
        return;
    const QString path = export_path_with_extension(chosen, tab);
    const QString folder = QFileInfo(path).absolutePath();

    // The save dialog asked about the name as chosen; the name with its extension and the
    // per-video files (named like a camera's own GPX files beside its videos) are asked
    // about here, all at once, before anything is written.
    QStringList written;
    if (path != chosen)
        written << path;
    if (perVideo)
        written << per_video_gpx_paths(folder, per_video_selection(), path);
    const QStringList existing = existing_files(written);
    if (!existing.isEmpty() && !prompts.askYesNo(replace_question_text(existing)))
        return;

    // The view's text as it stands, in UTF-8 as the GPX and KML heads declare.
    if (!save_export_file(path, current_view_text().toUtf8())) {
        prompts.warn(export_file_error_text(path));
        return;
    }
    lastExportFolder = folder;
    if (perVideo && !export_gpx_per_video(lastExportFolder, path))
        return;
    if (prompts.askYesNo(tr("Export Complete! %1 created. Reveal in %2?")
                             .arg(QFileInfo(path).fileName(), fileManagerName)))
        prompts.reveal(path);
}
