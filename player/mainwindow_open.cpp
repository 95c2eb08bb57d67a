// The doors into a load: the command line, the open-folder and open-files commands, a
// folder by path (also the autoload folder) and drops of files or folders on the window.
// Each hands a non-empty, ordered list of videos and their folder to load_videos, or says
// why nothing was loaded and lets playback go on.

#include "mainwindow.h"

#include "command_line.h"
#include "configuration.h"
#include "load_guard.h"
#include "static_tables.h"
#include "video_analysis.h"
#include "video_lists.h"
#include "window_effects.h"
#include "window_state_keys.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTextStream>

#include <cstdio>

namespace {

QString start_folder()
{
    return open_settings()->value(QLatin1String(kMovieDirectoryKey), QDir::currentPath()).toString();
}

} // namespace

void file_reference_url_to_path(const QUrl &url, QString &path)
{
    // Linux file managers drop plain file URLs; there are no file-reference paths to resolve.
    path = url.toLocalFile();
}

void MainWindow::resume_after_door(bool wasPlaying)
{
    raise_main_window(this);
    if (wasPlaying)
        start_playback();
}

void MainWindow::process_command_line(const QStringList &arguments)
{
    if (load_in_progress())
        return;
    QTextStream out(stdout);
    const VideoSelection selection = videos_from_command_line(arguments, config.dateSort, out);
    if (selection.videos.isEmpty()) {
        if (!selection.undecodable.isEmpty())
            out << videos_left_out_text(selection.undecodable, QStringList()) << '\n';
        return;
    }
    // The window stands on the desktop before a load that may take minutes, its progress
    // shown over it; the videos named here take the place of the autoload folder.
    commandLineLoad = true;
    if (!isVisible()) {
        show();
        QCoreApplication::processEvents();
    }
    load_videos(selection.videos, selection.folder, selection.undecodable);
}

void MainWindow::open_folder_slot()
{
    open_folder();
}

void MainWindow::open_files_slot()
{
    open_files();
}

void MainWindow::open_folder()
{
    if (load_in_progress())
        return;
    const bool wasPlaying = playing;
    pause_playback();
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Open Video Directory"), start_folder(),
                                                             QFileDialog::ShowDirsOnly
                                                                 | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty() || !load_folder(folder))
        resume_after_door(wasPlaying);
}

bool MainWindow::load_folder(const QString &path)
{
    if (load_in_progress())
        return false;
    const bool wasPlaying = playing;
    const QDir folder(path);
    QStringList undecodable;
    const QFileInfoList videos = list_folder_videos(folder, videoFolderPatterns, config.dateSort, &undecodable);
    if (videos.isEmpty()) {
        QMessageBox::warning(this, appTitle,
                             undecodable.isEmpty() ? tr("No movie files found in this directory.")
                                                   : videos_left_out_text(undecodable, QStringList()));
        resume_after_door(wasPlaying);
        return false;
    }
    if (!load_videos(videos, folder, undecodable)) {
        resume_after_door(wasPlaying);
        return false;
    }
    return true;
}

void MainWindow::open_files()
{
    if (load_in_progress())
        return;
    const bool wasPlaying = playing;
    pause_playback();
    const QStringList paths = QFileDialog::getOpenFileNames(this, tr("Select Video Files to Open"), start_folder(),
                                                            QStringLiteral("Videos (*.mp4 *.mov *.avi *.ts)"));
    if (paths.isEmpty()) {
        resume_after_door(wasPlaying);
        return;
    }
    QFileInfoList videos;
    for (const QString &p : paths)
        videos.append(QFileInfo(p));
    const QDir folder(videos.last().absolutePath());
    sort_videos(videos, config.dateSort);
    if (!load_videos(videos, folder))
        resume_after_door(wasPlaying);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls() && !load_in_progress())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    // A drop while a load runs would reset the tables under it.
    if (load_in_progress()) {
        event->ignore();
        return;
    }
    const bool wasPlaying = playing;
    pause_playback();
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        QString path;
        file_reference_url_to_path(url, path);
        paths << path;
    }
    const VideoSelection selection = videos_from_drop(paths, config.dateSort);
    if (selection.videos.isEmpty()) {
        QMessageBox::warning(this, appTitle,
                             selection.undecodable.isEmpty()
                                 ? tr("Please make sure to only load files with extensions .MOV, .MP4, "
                                      ".AVI, or .TS.")
                                 : videos_left_out_text(selection.undecodable, QStringList()));
        resume_after_door(wasPlaying);
        return;
    }
    if (!load_videos(selection.videos, selection.folder, selection.undecodable))
        resume_after_door(wasPlaying);
}
