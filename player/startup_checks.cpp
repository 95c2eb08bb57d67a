#include "startup_checks.h"

#include "cache_folder.h"
#include "configuration.h"
#include "credential_store.h"
#include "mainwindow.h"
#include "program_paths.h"
#include "static_tables.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <cstdlib>

bool MainWindow::offer_clear_all_settings()
{
    if (QGuiApplication::queryKeyboardModifiers() != Qt::ShiftModifier)
        return false;

    QMessageBox box;
    box.setText(tr("Korvane: clear all settings?\n\n"
                   "This clears all settings and the GPS data cache."));
    box.addButton(tr(" No! Get me out of here! "), QMessageBox::ActionRole);
    QPushButton *clear = box.addButton(tr(" Yes, clear all settings "), QMessageBox::ActionRole);
    box.exec();
    if (box.clickedButton() != clear)
        return false;

    std::unique_ptr<QSettings> settings = open_settings();
    settings->clear();
    settings->sync();
    // The password is a setting too: left in the keyring, the next start would read it back.
    forget_proxy_password();
    make_cache_dir();
    clear_cache();
    QMessageBox done;
    done.setText(tr("Settings have been cleared!"));
    done.exec();
    return true;
}

bool require_ffmpeg()
{
    QString path;
    if (find_ffmpeg(&path))
        return true;
    QMessageBox::warning(nullptr, appTitle,
                         QObject::tr("Could not find ffmpeg here: %1. \n\n").arg(path)
                             + QObject::tr("Please copy ffmpeg to this location and restart the program."));
    std::exit(0);
}
