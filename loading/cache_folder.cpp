#include "cache_folder.h"

#include "static_tables.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

namespace {

QStringList cache_files(const QString &cacheDir, const QString &suffix)
{
    // An empty path would be read by QDir as the current folder.
    if (cacheDir.isEmpty())
        return {};
    const QDir dir(cacheDir);
    return dir.entryList({QLatin1Char('*') + suffix},
                         QDir::Files | QDir::Hidden | QDir::CaseSensitive);
}

} // namespace

QString make_cache_dir()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (location.isEmpty())
        return QString();
    // On a fresh account the per-application cache location does not exist yet; without
    // creating it the GPS cache would be off for every new user.
    const QString folder = location + QLatin1Char('/') + QStringLiteral("cache");
    if (!QDir().mkpath(folder))
        return QString();
    return folder;
}

int count_cache_files(const QString &cacheDir)
{
    int most = 0;
    for (const QString &suffix : cacheSuffixes)
        most = std::max(most, int(cache_files(cacheDir, suffix).size()));
    return most;
}

void clear_cache(const QString &cacheDir)
{
    const QDir dir(cacheDir);
    for (const QString &suffix : cacheSuffixes) {
        for (const QString &name : cache_files(cacheDir, suffix))
            QFile::remove(dir.filePath(name));
    }
}
