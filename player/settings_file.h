#pragma once
// The per-video settings file: the display and player settings as "key value" lines beside
// a video, or in the Documents folder when no video is loaded. Only written and deleted.

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

struct Configuration;

extern const QString settingsFileSuffix;   // "_settings.kvx"
extern const QStringList settingsFileKeys; // 36 keys; four of them are not written

// Beside the video (its name without the last extension, then the suffix), or
// "default_settings.kvx" in the Documents folder when useDefault.
QString video_settings_file_path(bool useDefault, const QFileInfo &video);
// The file's 32 lines for the configuration.
QByteArray video_settings_text(const Configuration &c);
