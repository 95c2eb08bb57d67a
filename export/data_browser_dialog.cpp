/*
 * Shows the track of a selection of videos as CSV, GPX, KML or GeoJSON text, one tab each, and
 * copies or saves it. A change of mode clears the four up-to-date flags and calls regenerate,
 * which writes only the tab on show; another tab is written when it is opened. A view holds the
 * beginning of its text, so copying and saving run the writer again over the selection stored when
 * that view was made. The flags, the stored selections and the GPX version must therefore change
 * together with the text they describe. The GPX version is kept in the settings, the last folder
 * only in memory.
 */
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
#include "window_state_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The folder of the last saved file, for the rest of the run.
QString lastExportFolder;

// A view shows the beginning of its text: a text view holding the whole track of many
// videos would take minutes and gigabytes. Copy and Save write the whole text.
constexpr qint64 kPreviewBytes = qint64(1) << 20;
// A copy larger than this would make the clipboard hold gigabytes; such a text is saved.
constexpr qint64 kClipboardBytes = qint64(256) << 20;

} // namespace

// Builds the form, installs the standard dialogs as prompts, and writes the first text for the
// current video before the signals are connected.
dataBrowserDialog::dataBrowserDialog(QWidget *parent) : myDialog(parent), ui(new Ui_dataBrowserDialog)
{
    ui->setupUi(this);
    // The questions go through replaceable functions, so the save path can run without a dialog on
    // screen.
    prompts.savePath = [this](const QString &caption, const QString &path, const QString &filter) {
        return QFileDialog::getSaveFileName(this, caption, path, filter);
    };
    prompts.askYesNo = [this](const QString &text) {
        return QMessageBox::information(this, appTitle, text, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    prompts.warn = [this](const QString &text) { QMessageBox::warning(this, appTitle, text, QMessageBox::Ok); };
    prompts.reveal = [](const QString &path) { reveal_in_finder(path); };

    {
        // The inner block destroys the settings object before the first text is written.
        const std::unique_ptr<QSettings> settings = open_settings();
        settings->beginGroup(QLatin1String(kDataBrowserGroup));
        // Read before the first regenerate, because the GPX writer is given this value. Without a
        // stored value it is false, which selects GPX 1.1.
        gpxVersion1 = settings->value(QLatin1String(kGpxVersionKey), false).toBool();
    }
    mode = currentVideo;
    // All four flags are still false here, so whichever tab the form opens on gets its text.
    regenerate(currentVideo);

    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &dataBrowserDialog::tab_changed_slot);
    // The radio buttons are connected by clicked, which setChecked does not emit. select_mode and
    // store_gpx_version can thus set the buttons without starting another regenerate.
    connect(ui->gpxVersion10Radio, &QRadioButton::clicked, this, &dataBrowserDialog::gpx10_clicked_slot);
    connect(ui->gpxVersion11Radio, &QRadioButton::clicked, this, &dataBrowserDialog::gpx11_clicked_slot);
    connect(ui->enabledVideosRadio, &QRadioButton::clicked, this,
            &dataBrowserDialog::enabledVideos_button_clicked_slot);
    connect(ui->currentVideoRadio, &QRadioButton::clicked, this,
            &dataBrowserDialog::currentVideo_button_clicked_slot);
    connect(ui->tripVideosRadio, &QRadioButton::clicked, this, &dataBrowserDialog::tripVideos_button_clicked_slot);
    connect(ui->allVideosRadio, &QRadioButton::clicked, this, &dataBrowserDialog::allVideos_button_clicked_slot);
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

// Ranges are half open: first is included and last is not. With the current video at index 4, mode
// currentVideo gives first 4 and last 5.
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
    // Both modes cover the same range from 0 to nBlocks. Only the mode stored in the selection
    // tells the writers which of the two is meant.
    case enabledVideos:
    case allVideos:
        s.first = 0;
        s.last = nBlocks;
        break;
    // The whole range is set first and stays in force when the control center gives no row range
    // for the current video.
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

// Keeps the radio buttons and mode in step, also when regenerate is called from code and not by a
// click.
void dataBrowserDialog::select_mode(SelectionMode newMode)
{
    ui->currentVideoRadio->setChecked(newMode == currentVideo);
    ui->enabledVideosRadio->setChecked(newMode == enabledVideos);
    ui->tripVideosRadio->setChecked(newMode == tripVideos);
    ui->allVideosRadio->setChecked(newMode == allVideos);
    mode = newMode;
}

// For one video or a trip only the names in the range set the column width, so a long name
// elsewhere does not widen the table. The other modes measure all loaded videos.
int dataBrowserDialog::csv_name_width_for(const TrackSelection &s) const
{
    const bool wholeRange = s.mode == currentVideo || s.mode == tripVideos;
    return wholeRange ? csv_name_width(s.first, s.last) : csv_name_width(0, nBlocks);
}

// The note about a shortened view depends on the tab on show, so this must run again after a tab
// change and after a new text.
void dataBrowserDialog::update_info_line()
{
    QString text = selection_info_text(selection_for(mode));
    const int tab = ui->tabWidget->currentIndex();
    if (tab >= 0 && tab < 4 && viewCut[tab])
        text += tr(" (the view shows the first %1 lines; Copy and Save give the whole text)").arg(viewLines[tab]);
    ui->infoPlainTextEdit->setPlainText(text);
}

// The writer runs at once inside this call, so callers may pass a lambda that captures their
// locals by reference. The tab number picks the view: 0 CSV, 1 GPX, 2 KML, 3 GeoJSON.
void dataBrowserDialog::show_preview(int tab, const std::function<void(TextOut &)> &write)
{
    QPlainTextEdit *const views[] = {ui->csvPlainTextEdit, ui->gpxPlainTextEdit, ui->kmlPlainTextEdit,
                                     ui->geoJsonPlainTextEdit};
    TextOut out;
    out.set_limit(kPreviewBytes);
    write(out);
    viewCut[tab] = out.full();
    QByteArray text = out.take();
    if (viewCut[tab]) {
        // Whole lines only: the writer stopped at the first point past the limit and then
        // closed its text, which would read as the end of the track.
        text.truncate(int(kPreviewBytes));
        // The limit counts bytes and may fall inside a UTF-8 character; going back to the last
        // line break drops that piece too. If the last break is at byte 1048500, 1048501 bytes
        // stay. With no break at all lastIndexOf gives -1 and the view is empty.
        text.truncate(text.lastIndexOf('\n') + 1);
    }
    // Counting line breaks gives the number of lines for the note, since a shortened text ends in
    // a line break.
    viewLines[tab] = text.count('\n');
    views[tab]->setPlainText(QString::fromUtf8(text));
    views[tab]->moveCursor(QTextCursor::Start);
}

// Sets no limit of its own: the caller's TextOut decides how much is kept. Copy passes one with a
// limit, Save leaves the limit out. Only the CSV uses columnMarks.
void dataBrowserDialog::write_tab_text(TextOut &out, int tab, bool columnMarks) const
{
    if (tab < 0 || tab > 3)
        return;
    // The videos the view was made from, even when the current video has moved on since.
    const TrackSelection &s = viewSelection[tab];
    switch (tab) {
    case 0: write_csv_text(out, s, csv_name_width_for(s), columnMarks); break;
    case 1: write_gpx_text(out, s, gpxVersion1); break;
    case 2: write_kml_text(out, s, export_geotags()); break;
    case 3: write_geojson_text(out, s, export_geotags()); break;
    default: break;
    }
}

// Does not clear any flag. A caller that wants a new text must clear the flag first, or the mode
// changes and the old text stays in the view.
void dataBrowserDialog::regenerate(SelectionMode newMode)
{
    select_mode(newMode);
    const TrackSelection s = selection_for(newMode);
    update_info_line();
    setCursor(Qt::WaitCursor);
    // Lets the wait cursor and the info line appear before the writer keeps the event loop busy.
    QApplication::processEvents();
    const int tab = ui->tabWidget->currentIndex();
    const bool upToDate[] = {csvUpToDate, gpxUpToDate, kmlUpToDate, geoJsonUpToDate};
    // The stored selection is replaced only when the text is about to be rewritten; otherwise copy
    // and save would give other videos than the view shows.
    if (tab >= 0 && tab < 4 && !upToDate[tab])
        viewSelection[tab] = s;
    switch (tab) {
    case 0:
        if (!csvUpToDate)
            make_csv(s.first, s.last, s.current, newMode, csv_name_width_for(s));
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
    default: break;
    }
    // Called a second time because the line count and the shortened state of the new text are
    // known only now.
    update_info_line();
    setCursor(Qt::ArrowCursor);
    QApplication::processEvents();
}

// The view gets the column marks, unlike the copied or saved text. The flag is set only after the
// view holds the new text.
void dataBrowserDialog::make_csv(int first, int last, int current, SelectionMode selectionMode, int nameWidth)
{
    show_preview(0, [&](TextOut &out) {
        write_csv_text(out, {first, last, current, selectionMode}, nameWidth, true);
    });
    csvUpToDate = true;
}

// The only one of the four texts that depends on gpxVersion1, which is why a version change clears
// this flag alone.
void dataBrowserDialog::make_gpx(int first, int last, int current, SelectionMode selectionMode)
{
    show_preview(1, [&](TextOut &out) {
        write_gpx_text(out, {first, last, current, selectionMode}, gpxVersion1);
    });
    gpxUpToDate = true;
}

void dataBrowserDialog::make_kml(int first, int last, int current, SelectionMode selectionMode)
{
    show_preview(2, [&](TextOut &out) {
        write_kml_text(out, {first, last, current, selectionMode}, export_geotags());
    });
    kmlUpToDate = true;
}

void dataBrowserDialog::make_geojson(int first, int last, int current, SelectionMode selectionMode)
{
    show_preview(3, [&](TextOut &out) {
        write_geojson_text(out, {first, last, current, selectionMode}, export_geotags());
    });
    geoJsonUpToDate = true;
}

// A tab whose text still fits needs only its own info line. With no tab at all the index is -1,
// and regenerate then writes nothing.
void dataBrowserDialog::tab_changed_slot(int index)
{
    const bool upToDate[] = {csvUpToDate, gpxUpToDate, kmlUpToDate, geoJsonUpToDate};
    if (index >= 0 && index < 4 && upToDate[index]) {
        update_info_line();
        return;
    }
    regenerate(mode);
}

// The new version and the cleared flag must be in place before regenerate. If another tab is on
// show, the GPX text is rewritten when its tab is next opened.
void dataBrowserDialog::store_gpx_version(bool version1)
{
    ui->gpxVersion10Radio->setChecked(version1);
    ui->gpxVersion11Radio->setChecked(!version1);
    gpxUpToDate = false;
    gpxVersion1 = version1;
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QLatin1String(kDataBrowserGroup));
    settings->setValue(QLatin1String(kGpxVersionKey), version1);
    settings->endGroup();
    regenerate(mode);
}

// A click on the version already in use changes nothing, so the text is not written again.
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

// Every text depends on the selection, so all four flags are cleared. This also makes a click on
// the mode already chosen write the view anew.
void dataBrowserDialog::enabledVideos_button_clicked_slot()
{
    csvUpToDate = gpxUpToDate = kmlUpToDate = geoJsonUpToDate = false;
    regenerate(enabledVideos);
}

// Clicking this again is how the view moves on to a video that has become current since the text
// was written.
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

void dataBrowserDialog::copy_button_clicked_slot()
{
    // The writer's own text: the view's would be cut short, and reading a text view back
    // turns line and paragraph separators into line breaks and no-break spaces into spaces.
    TextOut out;
    out.set_limit(kClipboardBytes);
    write_tab_text(out, ui->tabWidget->currentIndex(), false);
    // A text over the limit leaves the clipboard as it was. The shift in the message turns the
    // bytes back into megabytes: 268435456 gives 256.
    if (out.full()) {
        prompts.warn(tr("The text is too large for the clipboard (more than %1 MB). Please use "
                        "\"Save As...\" instead.")
                         .arg(kClipboardBytes >> 20));
        return;
    }
    QApplication::clipboard()->setText(QString::fromUtf8(out.take()));
}

void dataBrowserDialog::close_button_clicked_slot()
{
    close();
}

TrackSelection dataBrowserDialog::per_video_selection() const
{
    // Every loaded video, or the current trip's; in mode enabledVideos the enabled ones.
    TrackSelection s = viewSelection[ExportGpx];
    // In trip mode the range of the GPX view is kept. Otherwise it is widened to all loaded
    // videos, while the mode inside the selection still marks the enabled ones.
    if (mode != tripVideos) {
        s.first = 0;
        s.last = nBlocks;
    }
    return s;
}

bool dataBrowserDialog::export_gpx_per_video(const QString &folder, const QString &combinedPath)
{
    QString failed;
    // The leading colons call the free function; without them the name would mean this method
    // itself.
    if (::export_gpx_per_video(folder, per_video_selection(), &failed, combinedPath))
        return true;
    prompts.warn(export_file_error_text(failed));
    return false;
}

// Asks everything first and writes afterwards: per-video files or not, then the path, then the
// replacing of existing files. A refusal up to that point leaves the disk untouched.
void dataBrowserDialog::save_button_clicked_slot()
{
    // The desktop is proposed only until the first successful save of the run.
    if (lastExportFolder.isEmpty())
        lastExportFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const int tab = ui->tabWidget->currentIndex();
    if (tab < 0 || tab > 3)
        return;
    const QString name = exportKindNames.value(tab);
    const QString extension = exportExtensions.value(tab);
    const QString defaultPath = QStringLiteral("%1/%2%3").arg(lastExportFolder, QStringLiteral("export"), extension);

    // The question comes up only for the GPX tab, with a mode other than the current video and at
    // least two loaded videos; otherwise the && chain stops before asking.
    const bool perVideo = tab == ExportGpx && mode != currentVideo && nBlocks >= 2
                          && prompts.askYesNo(tr("Do you want to export individual GPX files for each "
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
    // When the path equals the chosen one, the save dialog has already asked about replacing it,
    // so it is not asked about twice.
    if (path != chosen)
        written << path;
    if (perVideo)
        written << per_video_gpx_paths(folder, per_video_selection(), path);
    const QStringList existing = existing_files(written);
    if (!existing.isEmpty() && !prompts.askYesNo(replace_question_text(existing)))
        return;

    // The writer's text straight into the file, in UTF-8 as the GPX and KML heads declare.
    if (!save_export_file(path, [&](TextOut &out) { write_tab_text(out, tab, false); })) {
        prompts.warn(export_file_error_text(path));
        return;
    }
    // Remembered only after the file was written, so a folder that failed is not proposed next
    // time.
    lastExportFolder = folder;
    // If a per-video file fails, the user has already been warned and the completion question is
    // skipped. The combined file stays on disk.
    if (perVideo && !export_gpx_per_video(lastExportFolder, path))
        return;
    if (prompts.askYesNo(
            tr("Export Complete! %1 created. Reveal in %2?").arg(QFileInfo(path).fileName(), fileManagerName)))
        prompts.reveal(path);
}
