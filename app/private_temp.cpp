#include "private_temp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFolderPrefix = QStringLiteral("korvane-");
// Held by a run for as long as its folder is in use, so that no other run takes the folder
// of a run still going (one left open for days) for a stale one.
const QString kRunLockName = QStringLiteral("run.lock");

struct PrivateFolder {
    QTemporaryDir dir{QDir::tempPath() + QLatin1Char('/') + kFolderPrefix + QStringLiteral("XXXXXX")};
    // Declared after the folder, so released before the folder goes.
    std::unique_ptr<QLockFile> lock;
};

std::unique_ptr<PrivateFolder> &private_folder()
{
    // Destroyed at exit, which removes the folder and everything in it.
    static std::unique_ptr<PrivateFolder> folder;
    return folder;
}

// A lock with no age limit: only a lock whose process has ended counts as stale.
std::unique_ptr<QLockFile> run_lock(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + kRunLockName);
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

QString private_temp_path()
{
    auto &folder = private_folder();
    if (!folder) {
        // QTemporaryDir creates the folder with owner-only permissions.
        folder = std::make_unique<PrivateFolder>();
        if (folder->dir.isValid()) {
            folder->lock = run_lock(folder->dir.path());
            folder->lock->tryLock(0);
        }
    }
    if (!folder->dir.isValid())
        return QString();
    return folder->dir.path();
}

QString private_temp_file(const QString &name)
{
    const QString folder = private_temp_path();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + name;
}

int remove_stale_private_folders(const QString &tempFolder, const QDateTime &now)
{
    static const QRegularExpression ours(QStringLiteral("^korvane-[A-Za-z0-9]{6}$"));
    const qint64 limit = now.toSecsSinceEpoch() - kStalePrivateFolderSecs;
    QDir temp(tempFolder);
    int removed = 0;
    for (const QString &name : temp.entryList({kFolderPrefix + QLatin1Char('*')},
                                              QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::System)) {
        if (!ours.match(name).hasMatch())
            continue;
        const QString path = temp.filePath(name);
        // The entry itself, not what a link would lead to: only a real folder of this user's,
        // left alone for longer than the limit.
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
            || info.st_uid != ::geteuid() || qint64(info.st_mtime) > limit)
            continue;
        std::unique_ptr<QLockFile> lock = run_lock(path);
        if (!lock->tryLock(0))
            continue; // a run that is still going
        lock->unlock();
        // removeRecursively deletes links as entries and never descends through them.
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}
