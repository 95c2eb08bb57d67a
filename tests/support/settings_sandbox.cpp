#include "settings_sandbox.h"

#include "configuration.h"
#include "file_bytes.h"

#include <QSettings>
#include <QStandardPaths>

SettingsSandbox::SettingsSandbox()
{
    // A fresh folder per sandbox also keeps QSettings' per-file cache from carrying
    // values over from an earlier sandbox.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
}

QString SettingsSandbox::settingsFile() const
{
    return open_settings()->fileName();
}

QByteArray SettingsSandbox::settingsFileBytes() const
{
    return file_bytes(settingsFile());
}
