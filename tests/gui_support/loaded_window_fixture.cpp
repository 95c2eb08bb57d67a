/*
 * Sets up one main window for a whole test class and takes it down again. prepare_settings() comes
 * first, so that the window is built over the sandbox and the fresh configuration. open_window()
 * builds on show_window() and adds the cache folder and a timer that answers message boxes.
 */
#include "loaded_window_fixture.h"

#include "cache_folder.h"
#include "configuration.h"
#include "fake_credential_backend.h"
#include "geotags.h"
#include "shared_tables.h"

#include <QApplication>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QStandardPaths>
#include <QtTest>

bool LoadedWindowFixture::prepare_settings()
{
    QStandardPaths::setTestModeEnabled(true);
    sandbox = std::make_unique<SettingsSandbox>();
    install_fake_credential_backend();
    config = Configuration();
    // Both folders are made when the fixture is constructed; here only the result is checked.
    return root.isValid() && cache.isValid();
}

bool LoadedWindowFixture::show_window(SavedAvSettings av, const QSize &size)
{
    window = std::make_unique<MainWindow>();
    if (av == SavedAvSettings::Apply)
        window->apply_saved_av_settings(window.get());
    if (size.isValid())
        window->resize(size);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

bool LoadedWindowFixture::open_window(SavedAvSettings av)
{
    if (!show_window(av))
        return false;
    cacheFolder = cache.path();
    // Message boxes would wait for a click: note their text and close them.
    connect(&boxCloser, &QTimer::timeout, this, [this] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w))
                if (box->isVisible()) {
                    // done() hides the box, so the next tick skips it and its text is noted once.
                    boxTexts << box->text();
                    box->done(QMessageBox::Ok);
                }
    });
    boxCloser.start(50);
    return true;
}

void LoadedWindowFixture::close_window()
{
    if (window) {
        window->pause_playback();
        // The geotags go with the window, without the question a user gets.
        clear_geotags();
        // The files are closed while the window still exists; the reset comes last. Without a
        // window the whole function does nothing, so it can follow a failed start.
        window->file_close_slot();
        window.reset();
    }
}

bool LoadedWindowFixture::playing_first() const
{
    // Needs an existing window whenever currentBlock is 0.
    return currentBlock == 0 && window->front_player()->state() == QMediaPlayer::PlayingState;
}
