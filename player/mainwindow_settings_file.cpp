// The per-video settings file behind saveSettingsButton: written when none exists, deleted
// after a question otherwise.

#include "mainwindow.h"

#include "configuration.h"
#include "settings_file.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QFile>
#include <QMessageBox>
#include <QSaveFile>

namespace {

// Paths are shown as they are, never read as markup.
int ask_plain(QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, appTitle, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (buttons & QMessageBox::No)
        box.setDefaultButton(QMessageBox::NoButton);
    return box.exec();
}

} // namespace

// One button both saves and deletes. The choice rests on settingsFileExists, a remembered flag
// that update_settings_button() and settings_file_exists() set, not on a look at the disk here.
void MainWindow::save_settings_slot()
{
    if (settingsFileExists) {
        delete_settings_slot();
        return;
    }
    // With nBlocks at 0 the default settings file is meant, yet blocks[currentBlock] is still
    // evaluated, so currentBlock must be a valid index even then.
    const QString path = video_settings_file_path(nBlocks == 0, blocks[currentBlock].movieFile);
    QSaveFile file(path);
    const QByteArray text = video_settings_text(config);
    // QSaveFile writes to a temporary file and puts it in place only at commit(), which is not
    // reached after a failed open or a short write, so no half-written file ends up under this
    // path.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        ask_plain(this, QMessageBox::Warning,
                  tr("File error. Could not write to: %1. Is this location write-protected?").arg(path),
                  QMessageBox::Ok);
        return;
    }
    update_settings_button(true);
}

void MainWindow::delete_settings_slot()
{
    const QString path = video_settings_file_path(nBlocks == 0, blocks[currentBlock].movieFile);
    if (!QFile::exists(path)) {
        ask_plain(this, QMessageBox::Warning, tr("The settings file \"%1\" could not be found.").arg(path),
                  QMessageBox::Ok);
        return;
    }
    const QString question = nBlocks == 0 ? tr("Are you sure you want to delete the default settings file?")
                                          : tr("Are you sure you want to delete the settings file for this movie?");
    if (ask_plain(this, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The button and its flag change only once the file is gone; after a failed removal the next
    // click offers deletion again.
    if (QFile::remove(path))
        update_settings_button(false);
    else
        ask_plain(this, QMessageBox::Warning, tr("Could not remove file: %1!").arg(path), QMessageBox::Ok);
}
