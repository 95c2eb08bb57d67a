// The main window's screenshot command (the video area saved as JPEG or PNG, named after
// the video, the GPS position and the recording time, a JPEG tagged with the position by
// addexif) and the commands that open the clip exporter and the merge tool.

#include "mainwindow.h"
#include "video_tool_args.h"

#include "configuration.h"
#include "export_clip_dialog.h"
#include "load_guard.h"
#include "merge_dialog.h"
#include "new_file.h"
#include "playback_clock.h"
#include "process_runner.h"
#include "program_paths.h"
#include "screenshot_name.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "ui_mainwindow.h"
#include "window_effects.h"
#include "window_state_keys.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWindow>

#include <memory>

namespace {

constexpr int kAddexifTimeoutMs = 30000;

} // namespace

void MainWindow::export_screenshot_slot()
{
    export_screenshot(false);
}

void MainWindow::export_screenshot(bool fromKeyboardShortcut)
{
    QScreen *screen = windowHandle() && windowHandle()->screen() ? windowHandle()->screen()
                                                                 : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (playing) {
        pause_playback();
        set_play_icon(false);
    }
    // The menu bar lies inside the window here, so the video area is found by its place in
    // the window rather than below a title bar; the window system gives what is on screen.
    QWidget *area = ui->containerWidget;
    const QPoint inWindow = area->mapTo(this, QPoint(0, 0));
    QPixmap image = screen->grabWindow(winId(), inWindow.x(), inWindow.y(), area->width(), area->height());
    if (image.isNull())
        image = area->grab(); // a platform without window grabs (offscreen)

    const bool jpeg = config.imageType == 1;
    const char *format = jpeg ? "JPG" : "PNG";

    double lat = 0.0, lon = 0.0;
    qint64 recordingMs = 0;
    if (currentBlock >= 0 && currentBlock < kMaxBlocks) {
        const MovieBlock &b = blocks[currentBlock];
        const qint64 position = valid_player_position(player1->position());
        recordingMs = position * b.timeLapseFactor;
        const qint64 length = video_length_ms(b.duration, player1->duration(), b.timeLapseFactor);
        const QDateTime moment = playback_date_time(videoEndTime, length, recordingMs, config.timeOffset);
        screenshot_position(currentBlock, moment, &lat, &lon);
    }
    const QString name = screenshot_file_name(currentVideoFile.fileName(), lat, lon, recordingMs, jpeg);

    const std::unique_ptr<QSettings> settings = open_settings();
    QString folder = settings
                         ->value(QLatin1String(kImageExportDirectoryKey),
                                 QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                         .toString();
    // P takes the stored folder without asking. A folder that is not there (the desktop folder
    // of a new account that has none, one removed since) is asked for as the toolbar's button
    // asks, and the answer kept, rather than a picture that cannot be written.
    if (!fromKeyboardShortcut || !QFileInfo(folder).isDir()) {
        // The chooser opens in the nearest folder that is there, with no missing name typed in.
        QString start = folder;
        while (!start.isEmpty() && !QFileInfo(start).isDir() && !QFileInfo(start).isRoot())
            start = QFileInfo(start).absolutePath();
        folder = QFileDialog::getExistingDirectory(this, tr("Image Export Destination Directory"), start,
                                                   QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        if (folder.isEmpty()) {
            raise_main_window(this);
            return;
        }
    }
    settings->setValue(QLatin1String(kImageExportDirectoryKey), folder);
    // A screenshot is taken in one keystroke, so an existing file of the name (the same
    // moment taken twice, two videos whose names differ only outside Latin-1) is not asked
    // about: the new picture takes a free name beside it.
    const QString wanted = join_folder(folder, name);
    QFile file;
    const QString path = create_new_file(wanted, &file);
    const bool saved = !path.isEmpty() && image.save(&file, format) && file.flush();
    file.close();
    if (!saved) {
        if (!path.isEmpty())
            file.remove(); // the empty or cut file of this attempt only
        QMessageBox::warning(this, appTitle,
                             tr("File error. Could not write %1: ").arg(QLatin1String(format))
                                 + (path.isEmpty() ? wanted : path),
                             QMessageBox::Ok);
        return;
    }
    if (jpeg) {
        const QByteArray file = QFile::encodeName(path);
        add_exif_data(file.constData(), file.constData(), "Created by Korvane", lat, lon, 0.0);
    }
}

bool MainWindow::add_exif_data(const char *sourceFilename, const char *destFilename, const char *comment,
                               double lat, double lon, double alt)
{
    QString addexif;
    if (!find_addexif(&addexif))
        return false;
    ProcessRun run;
    run.program = addexif;
    run.arguments = addexif_arguments(QFile::decodeName(sourceFilename), QFile::decodeName(destFilename),
                                      QString::fromUtf8(comment), lat, lon, alt);
    run.timeoutMs = kAddexifTimeoutMs;
    setCursor(Qt::WaitCursor);
    const ProcessResult result = run_process(run);
    unsetCursor();
    raise_main_window(this);
    if (!result.succeeded())
        qWarning("addexif did not tag %s: %s (exit code %d)", destFilename, qPrintable(result.errorText),
                 result.exitCode);
    return true;
}

void MainWindow::export_movie_slot()
{
    if (nBlocks == 0) {
        QMessageBox::warning(this, appTitle, tr("Can not export. No videos loaded."), QMessageBox::Ok);
        raise_main_window(this);
        return;
    }
    if (load_in_progress())
        return;
    if (playing) {
        pause_playback();
        set_play_icon(false);
    }
    auto *dialog = new exportClipDialog(this);
    dialog->exec_and_delete(true);
}

void MainWindow::merge_movies_slot()
{
    if (load_in_progress())
        return;
    auto *dialog = new mergeDialog(this);
    dialog->exec_and_delete(true);
}
