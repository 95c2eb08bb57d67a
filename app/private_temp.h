#pragma once
// One private folder per run for the fixed-name files that external programs write
// ("stdout.txt", "<video>.nmea.srt", "export_log.txt", ...). It is created with mode 0700
// inside the system temporary folder and removed when the program ends, so another user
// cannot plant or read those files and a stale file of an earlier run is never read back. The
// folder a crashed or killed run left behind goes at a later start-up.

#include <QDateTime>
#include <QDir>
#include <QString>

// Absolute path of this run's private folder, created on first use. Empty when it cannot
// be created (then every caller treats its output as missing).
QString private_temp_path();
// private_temp_path() + "/" + name, or empty when there is no private folder.
QString private_temp_file(const QString &name);

// A private folder whose run ended without removing it (a crash, a kill) is stale once it has
// been left unchanged this long.
constexpr qint64 kStalePrivateFolderSecs = 24 * 3600;

// The file a run puts into its private folder as soon as it has made it: a folder without it
// was not made by this program, whatever its name, and is never removed.
extern const char kPrivateFolderMark[];

// Removes the stale private folders of earlier runs from tempFolder: only folders whose whole
// name is "korvane-" and six letters or digits, of mode 0700 as a run makes them, owned by this
// user, themselves no link, that hold the mark (a file of this user's with no second link),
// unchanged for longer than kStalePrivateFolderSecs before now, and not held by a run still
// going. The folder is opened once and everything is removed through that handle, so a folder
// swapped for a link meanwhile leads nowhere; links inside are removed, never followed. Returns
// how many went. Called once at start-up.
int remove_stale_private_folders(const QString &tempFolder = QDir::tempPath(),
                                 const QDateTime &now = QDateTime::currentDateTimeUtc());
