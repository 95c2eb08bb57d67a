#include "cache_folder.h"

#include "static_tables.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <algorithm>

#include <sys/stat.h>

QString cacheFolder;

namespace {

// The names of the kind's files, in name order.
QStringList cache_files(const QString &cacheDir, int kind)
{
    // An empty path would be read by QDir as the current folder.
    if (cacheDir.isEmpty() || kind < 0 || kind >= cacheSuffixes.size())
        return {};
    const QDir dir(cacheDir);
    return dir.entryList({QLatin1Char('*') + cacheSuffixes.at(kind)},
                         QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
}

// The name modified first (the first in name order among equals); empty for no names.
// Plain stat times: QDir's sort by time and QFileInfo's local times convert every time
// through the time zone, and each conversion stats the zone file again, so sorting a full
// folder cost thousands of system calls per write.
QString oldest_file(const QString &cacheDir, const QStringList &names)
{
    QString oldest;
    struct timespec oldestTime = {};
    for (const QString &name : names) {
        struct stat info;
        if (::stat(QFile::encodeName(cacheDir + QLatin1Char('/') + name).constData(), &info) != 0)
            continue;
        const struct timespec t = info.st_mtim;
        if (oldest.isEmpty() || t.tv_sec < oldestTime.tv_sec
            || (t.tv_sec == oldestTime.tv_sec && t.tv_nsec < oldestTime.tv_nsec)) {
            oldest = name;
            oldestTime = t;
        }
    }
    return oldest;
}

// The counts of both kinds as last known, and the folder as it was then: adding, removing
// or renaming an entry changes a folder's modification time.
struct KnownCounts {
    QString folder;
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified = {};
    int counts[2] = {-1, -1};
};

KnownCounts known;

bool folder_state(const QString &folder, KnownCounts *state)
{
    struct stat info;
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    state->folder = folder;
    state->device = info.st_dev;
    state->inode = info.st_ino;
    state->modified = info.st_mtim;
    return true;
}

bool same_folder_state(const KnownCounts &a, const KnownCounts &b)
{
    return a.folder == b.folder && a.device == b.device && a.inode == b.inode
           && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

} // namespace

QString make_cache_dir()
{
    cacheFolder.clear();
    const QString location = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (location.isEmpty())
        return QString();
    // On a fresh account the per-application cache location does not exist yet; without
    // creating it the GPS cache would be off for every new user.
    const QString folder = location + QLatin1Char('/') + QStringLiteral("cache");
    if (!QDir().mkpath(folder))
        return QString();
    cacheFolder = folder;
    return folder;
}

QString gps_cache_dir()
{
    return cacheFolder;
}

QString cache_base_name(int kind, const QDateTime &modified, qint64 size, const QString &fileName)
{
    // The C locale: the name must come out the same under every system locale, or the cache
    // written under one would never be found under another.
    return QLocale::c().toString(modified.toUTC(), QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('_')
           + QStringLiteral("%1").arg(size, 12, 10, QLatin1Char('0')) + QLatin1Char('_') + fileName
           + cacheSuffixes.value(kind);
}

QString cache_file_name(int kind, const QFileInfo &video)
{
    return cacheFolder + QLatin1Char('/')
           + cache_base_name(kind, video.lastModified(), video.size(), video.fileName());
}

int count_cache_files_oldest(int kind, QString *oldest)
{
    const QStringList files = cache_files(cacheFolder, kind);
    if (oldest) {
        const QString name = oldest_file(cacheFolder, files);
        *oldest = name.isEmpty() ? QString() : cacheFolder + QLatin1Char('/') + name;
    }
    return files.size();
}

int counted_cache_files(int kind)
{
    if (kind < 0 || kind >= 2)
        return 0;
    KnownCounts now;
    if (!folder_state(cacheFolder, &now)) {
        known = KnownCounts();
        return 0;
    }
    if (!same_folder_state(now, known)) {
        known = now;
        known.counts[0] = known.counts[1] = -1;
    }
    if (known.counts[kind] < 0)
        known.counts[kind] = cache_files(cacheFolder, kind).size();
    return known.counts[kind];
}

void remember_cache_count(int kind, int count)
{
    if (kind < 0 || kind >= 2)
        return;
    KnownCounts now;
    // The other kind's count was checked against the folder just before this change.
    const int other = known.folder == cacheFolder ? known.counts[1 - kind] : -1;
    if (!folder_state(cacheFolder, &now)) {
        known = KnownCounts();
        return;
    }
    known = now;
    known.counts[kind] = count;
    known.counts[1 - kind] = other;
}

int count_cache_files()
{
    return count_cache_files(cacheFolder);
}

int count_cache_files(const QString &cacheDir)
{
    return std::max(cache_files(cacheDir, kGpsCacheKind).size(), cache_files(cacheDir, kVideoInfoCacheKind).size());
}

void clear_cache()
{
    clear_cache(cacheFolder);
}

void clear_cache(const QString &cacheDir)
{
    const QDir dir(cacheDir);
    for (int kind : {kGpsCacheKind, kVideoInfoCacheKind}) {
        for (const QString &name : cache_files(cacheDir, kind))
            QFile::remove(dir.filePath(name));
    }
}
