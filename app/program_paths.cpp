/*
 * Builds paths from the executable's folder and Qt's standard locations; the finders for single
 * tools share one lookup, and log files fall back to the private temporary folder.
 */
#include "program_paths.h"

#include "private_temp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString resources_path()
{
    QString dir = QCoreApplication::applicationDirPath();
    const int slash = dir.lastIndexOf('/');
    // An executable in /opt/app/bin gives /opt/app/Resources.
    if (slash >= 0)
        dir = dir.left(slash) + QStringLiteral("/Resources");
    return dir;
}

bool file_exists(const QString &path)
{
    return QFile::exists(path);
}

bool find_program(const QString &name, QString *path)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    // A copy beside the executable wins over one on PATH, but without execute permission it is
    // passed over.
    if (QFileInfo(beside).isExecutable()) {
        *path = beside;
        return true;
    }
    const QString onPath = QStandardPaths::findExecutable(name);
    *path = onPath.isEmpty() ? beside : onPath;
    return !onPath.isEmpty();
}

bool find_ffmpeg(QString *path)
{
    return find_program(QStringLiteral("ffmpeg"), path);
}

bool find_ffprobe(QString *path)
{
    return find_program(QStringLiteral("ffprobe"), path);
}

bool find_addexif(QString *path)
{
    return find_program(QStringLiteral("addexif"), path);
}

QString kept_log_file(const QString &name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                           + QStringLiteral("/logs");
    // mkpath also returns true for a folder that already exists. If the fallback has no folder
    // either, the result is empty.
    if (folder.startsWith(QLatin1Char('/')) && QDir().mkpath(folder))
        return folder + QLatin1Char('/') + name;
    return private_temp_file(name);
}
