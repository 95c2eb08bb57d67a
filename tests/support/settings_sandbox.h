#pragma once
// A throw-away settings store: while an instance lives, every QSettings of the user scope
// (native and INI format) reads and writes below a fresh temporary folder. The paths are
// not restored afterwards, so no later QSettings of the test can reach the real store.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class SettingsSandbox
{
public:
    SettingsSandbox();
    SettingsSandbox(const SettingsSandbox &) = delete;
    SettingsSandbox &operator=(const SettingsSandbox &) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    // The file that QSettings(kSettingsOrganization, kSettingsApplication) uses.
    QString settingsFile() const;
    // Its bytes on disk (empty when not written yet).
    QByteArray settingsFileBytes() const;

private:
    QTemporaryDir dir_;
};
