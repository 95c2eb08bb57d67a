#pragma once
// A fresh temporary folder that tests fill with files and folders given by relative paths.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TempTree
{
public:
    bool isValid() const { return dir_.isValid(); }
    // The absolute path of rel below the root (the root itself for "").
    QString path(const QString &rel = QString()) const;
    QDir dir(const QString &rel = QString()) const { return QDir(path(rel)); }
    // Writes the file, making its parent folders; false on any failure.
    bool write(const QString &rel, const QByteArray &bytes) const;
    // Each entry ending in "/" becomes a folder, every other one an empty file.
    bool make(const QStringList &entries) const;

private:
    QTemporaryDir dir_;
};
