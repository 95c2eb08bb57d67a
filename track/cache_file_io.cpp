#include "cache_file_io.h"

#include "cache_folder.h"
#include "gps_cache.h"
#include "regular_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QDebug>

namespace {

bool failureLogged = false;

// The load's first failure goes to the log; returns status.
int logged_failure(int status, const QString &what)
{
    if (!failureLogged) {
        failureLogged = true;
        qWarning().noquote() << QStringLiteral("Cache files cannot be written in %1 (%2); this load "
                                               "reports no further cache failures.")
                                    .arg(QDir::toNativeSeparators(cacheFolder), what);
    }
    return status;
}

// "" would be taken as the current folder.
bool cache_folder_exists()
{
    return !cacheFolder.isEmpty() && QDir(cacheFolder).exists();
}

} // namespace

int read_cache_file(int kind, const QFileInfo &video, qint64 maxBytes, QByteArray *bytes)
{
    if (!cache_folder_exists())
        return kCacheNoFile;
    // A pipe under a cache file's name must not stop the load.
    QFile file;
    if (!open_regular_file(cache_file_name(kind, video), &file))
        return kCacheNoFile;
    *bytes = file.read(maxBytes + 1);
    return kCacheDone;
}

int discard_damaged_cache_file(int kind, const QFileInfo &video)
{
    QFile::remove(cache_file_name(kind, video));
    return kCacheDamaged;
}

int refuse_cache_version(int kind, const QFileInfo &video, qint16 version, qint16 current)
{
    if (version < current)
        QFile::remove(cache_file_name(kind, video));
    return kCacheBadVersion;
}

void begin_cache_writes_of_load()
{
    failureLogged = false;
}

int write_cache_file(int kind, const QFileInfo &video, const QByteArray &bytes)
{
    if (cacheFolder.isEmpty())
        return kCacheWriteFailed;
    const QString name = cache_file_name(kind, video);
    if (QFileInfo::exists(name))
        return kCacheExists;
    // Finding the oldest means a look at every file's time: only when the kind may be full,
    // and the folder is listed anew to be sure.
    int count = counted_cache_files(kind);
    if (count >= kMaxCacheFiles) {
        QString oldest;
        count = count_cache_files_oldest(kind, &oldest);
        if (count >= kMaxCacheFiles) {
            if (!QFile::remove(oldest))
                return logged_failure(kCacheEvictFailed, QStringLiteral("the oldest file would not go"));
            --count;
        }
    }

    QSaveFile file(name);
    // Unbuffered, so that a short write (full disk, size limit) shows in write()'s result:
    // a buffered QSaveFile may commit a cut file without reporting an error.
    // An uncommitted QSaveFile discards its temporary file when it goes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit())
        return logged_failure(kCacheWriteFailed, file.errorString());
    remember_cache_count(kind, count + 1);
    return kCacheDone;
}
