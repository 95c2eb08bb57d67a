// The main window's export commands: the Data Browser, and the three direct exports of the
// enabled videos' tracks (reached only by name through the meta-object).

#include "mainwindow.h"

#include "csv_text.h"
#include "data_browser_dialog.h"
#include "export_geotag.h"
#include "export_services.h"
#include "gpx_text.h"
#include "kml_text.h"
#include "open_export_file.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "text_out.h"
#include "window_effects.h"

#include <QMessageBox>

namespace {

// Writes the file as the writer makes its text; a failure is told, never passed over in
// silence.
void write_export(QWidget *parent, const QString &path, const std::function<void(TextOut &)> &write)
{
    if (!save_export_file(path, write))
        QMessageBox::warning(parent, appTitle, export_file_error_text(path), QMessageBox::Ok);
}

} // namespace

void MainWindow::export_data_slot()
{
    if (nBlocks == 0) {
        QMessageBox::warning(this, appTitle, tr("Can not export. No videos loaded."), QMessageBox::Ok);
        raise_main_window(this);
        return;
    }
    if (is_playing())
        pause_playback();
    auto *browser = new dataBrowserDialog(this);
    browser->exec_and_delete(false);
}

void MainWindow::export_csv_slot()
{
    const QString path = open_export_file(this, ExportCsv, nullptr, nullptr);
    if (!path.isEmpty())
        write_export(this, path, [](TextOut &out) { write_plain_csv_text(out); });
}

void MainWindow::export_gpx_slot()
{
    const bool perVideo = QMessageBox::information(this, appTitle,
                                                   tr("Do you want to export individual GPX files for each active "
                                                      "video (in addition to the combined GPX file)?"),
                                                   QMessageBox::Yes | QMessageBox::No)
                          == QMessageBox::Yes;
    QString folder;
    const QString path = open_export_file(this, ExportGpx, &folder, nullptr);
    if (path.isEmpty())
        return;
    const TrackSelection enabled{0, nBlocks, -1, enabledVideos};
    if (perVideo && !confirm_replacing(this, per_video_gpx_paths(folder, enabled, path)))
        return;
    QVector<int> covered;
    for (int b = 0; b < nBlocks && b < kMaxBlocks; ++b)
        if (blocks[b].enabled && blocks[b].nPoints > 0)
            covered.append(b);
    if (!save_export_file(path, [&covered](TextOut &out) { write_gpx_file_text(out, covered); })) {
        QMessageBox::warning(this, appTitle, export_file_error_text(path), QMessageBox::Ok);
        return;
    }
    QString failed;
    if (perVideo && !export_gpx_per_video(folder, enabled, &failed, path))
        QMessageBox::warning(this, appTitle, export_file_error_text(failed), QMessageBox::Ok);
}

void MainWindow::export_kml_slot()
{
    const QString path = open_export_file(this, ExportKml, nullptr, nullptr);
    if (!path.isEmpty())
        write_export(this, path, [](TextOut &out) {
            write_kml_text(out, {0, nBlocks, -1, enabledVideos}, export_geotags(), "\t", true);
        });
}
