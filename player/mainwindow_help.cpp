// The Help menu: the update check with its version history, About, Shortcuts and the user's
// manual.

#include "mainwindow.h"

#include "about_dialog.h"
#include "file_downloader.h"
#include "private_temp.h"
#include "shortcuts_dialog.h"
#include "static_tables.h"
#include "version_feed.h"
#include "version_history_dialog.h"
#include "web_services.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

void MainWindow::about_slot()
{
    (new aboutDialog(this))->exec_and_delete(true);
}

void MainWindow::shortcuts_slot()
{
    (new shortcutsDialog(this))->exec_and_delete(true);
}

void MainWindow::show_users_manual_slot()
{
    const QString path = resourcesDir + QLatin1Char('/') + userManualFileName;
    if (QFileInfo::exists(path)) {
        // Made from the path, so that a folder name with "#" or "%" still names the file.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            // A desktop without a PDF viewer (or without a way to start one): the user can still
            // open the file by hand.
            QMessageBox::warning(this, appTitle,
                                 tr("No program could be started to show the User's Manual:\n") + path,
                                 QMessageBox::Ok);
        }
        return;
    }
    QMessageBox::information(this, appTitle, tr("Could not find User's Manual PDF file: ") + path, QMessageBox::Ok);
}

void MainWindow::get_newest_version_slot()
{
    get_newest_version(false);
}

void MainWindow::get_newest_version(bool automatic)
{
    const QString address = update_feed_address();
    if (address.isEmpty()) {
        // Korvane has no update server of its own: without an address there is nothing to ask.
        if (!automatic)
            show_version_check_outcome(VersionCheckOutcome::NoAddress);
        return;
    }
    const QString historyFile = private_temp_file(QString::fromLatin1(kVersionHistoryFileName));
    if (historyFile.isEmpty() || (QFile::exists(historyFile) && !QFile::remove(historyFile))) {
        QMessageBox::warning(this, appTitle, tr("Could not delete xml file."));
        return;
    }

    // Only the latest check is answered; an earlier one still under way is dropped.
    if (versionDownloader)
        versionDownloader->deleteLater();
    versionDownloader = new FileDownloader(QUrl(address + QString::fromLatin1(kVersionFeedName)), this);
    automaticVersionCheck = automatic;
    connect(versionDownloader, &FileDownloader::downloaded, this, &MainWindow::loadFile);

    // A server that accepts the request and never answers must not leave a manual check
    // without an answer. The timer goes with its downloader.
    FileDownloader *downloader = versionDownloader;
    QTimer::singleShot(versionCheckTimeoutMs, downloader, [this, downloader] {
        if (downloader != versionDownloader)
            return;
        versionDownloader = nullptr;
        downloader->deleteLater();
        evaluate_version_feed(VersionFeed());
    });
}

void MainWindow::loadFile()
{
    if (!versionDownloader || sender() != versionDownloader)
        return;
    const QByteArray bytes = versionDownloader->downloaded_bytes();
    versionDownloader->deleteLater();
    versionDownloader = nullptr;

    VersionFeed feed;
    const QString historyFile = private_temp_file(QString::fromLatin1(kVersionHistoryFileName));
    QFile file(historyFile);
    if (!historyFile.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size()) {
        file.close();
        if (file.open(QIODevice::ReadOnly)) {
            const RunningVersion running = parse_running_version(QString::fromLatin1(programVersion));
            feed = read_version_feed(&file, running.number, release_address_element());
        }
    }
    file.close();
    evaluate_version_feed(feed);
}

void MainWindow::evaluate_version_feed(const VersionFeed &feed)
{
    const RunningVersion running = parse_running_version(QString::fromLatin1(programVersion));
    versionTable = feed.rows;
    const bool automatic = automaticVersionCheck;
    automaticVersionCheck = false;

    const VersionCheckOutcome outcome = version_check_outcome(automatic, feed, running.number);
    if (outcome != VersionCheckOutcome::ShowHistory) {
        show_version_check_outcome(outcome);
        return;
    }
    auto *dialog = new versionHistoryDialog(this);
    dialog->show_history(version_text(versionTable.first()),
                         version_text(running.major, running.minor, running.subminor), feed.count);
    dialog->exec_and_delete(true);
}

void MainWindow::show_version_check_outcome(VersionCheckOutcome outcome)
{
    const RunningVersion running = parse_running_version(QString::fromLatin1(programVersion));
    const QString text = version_check_message(outcome, running,
                                               versionTable.isEmpty() ? VersionEntry() : versionTable.first());
    if (!text.isEmpty())
        QMessageBox::information(this, tr("Check for new Korvane Version"), text);
}
