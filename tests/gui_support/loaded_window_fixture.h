#pragma once
// The main window that the load tests drive, shared by them: a throw-away settings store, the
// fake credential store, the default configuration, a shown window whose caches go to a folder
// of this run, and message boxes closed as they appear with their texts kept. A test class
// derives from it and calls open_window() from its initTestCase and close_window() from its
// cleanupTestCase; what it makes for itself (clips, time zone) goes around those calls.
// Tests that keep one shown window through all their functions but answer message boxes their
// own way (or not at all) call show_window() in place of open_window().

#include "mainwindow.h"
#include "settings_sandbox.h"

#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// How long a test waits for a player to load or play its video. GStreamer's start on a busy
// machine can take longer than the load's own wait for the player: a test that waited less
// would test the machine, not the program. A passing wait ends as soon as its condition holds.
constexpr int kPlayerPatienceMs = 30000;

class LoadedWindowFixture : public QObject
{
public:
    // Whether the window takes the saved sound and picture settings, as the program does at start.
    enum class SavedAvSettings { Apply, Leave };

protected:
    // Test-mode standard paths, the settings sandbox, the fake credential store and a fresh
    // configuration; false when a temporary folder could not be made.
    bool prepare_settings();
    // Makes, shows and waits for the window, points the caches at this run's folder (an
    // earlier run's files must not answer for the test's clips) and starts closing message
    // boxes; false when the window was never exposed.
    bool open_window(SavedAvSettings av);
    // Makes, sizes (when a size is given) and shows the window, then waits for it; false when
    // it was never exposed. Caches and message boxes are left to the test.
    bool show_window(SavedAvSettings av, const QSize &size = QSize());
    // Stops playback and closes the loaded videos before the window goes.
    void close_window();

    // The first video is current and the front player plays it.
    bool playing_first() const;

    // Whether a box's text is the warning that a player did not load its video within the
    // load's wait (a codec the system cannot play, or a player slower than the wait).
    static bool is_player_wait_warning(const QString &text);
    // boxTexts without that warning: a test of a load sees every other message the load
    // gave, whether or not GStreamer had the video ready in time, and checks that it plays
    // with playing_first() and kPlayerPatienceMs.
    QStringList boxes_besides_player_wait() const;

    std::unique_ptr<SettingsSandbox> sandbox;
    QTemporaryDir root;  // the test's own folders
    QTemporaryDir cache; // the cache folder of this run
    std::unique_ptr<MainWindow> window;
    QTimer boxCloser;
    QStringList boxTexts; // every message box closed, in order
};
