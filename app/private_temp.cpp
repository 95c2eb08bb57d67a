#include "private_temp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char kPrivateFolderMark[] = "korvane-private-folder";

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
            QFile mark(folder->dir.filePath(QLatin1String(kPrivateFolderMark)));
            if (mark.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                mark.close();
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

namespace {

// Deeper than any folder a run makes; a bound on the handles open at once all the same.
constexpr int kMaxDepth = 32;

class Fd
{
public:
    explicit Fd(int fd) : fd_(fd) { }
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A folder below parent, opened only when it is a real folder (no link) owned by this user.
int open_own_folder(int parent, const char *name, struct stat *info)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, info) != 0 || !S_ISDIR(info->st_mode) || info->st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The mark is a file of ours with no other name: a second link is a file of the user's (or of
// anyone who could link it) that someone else put there under the mark's name.
bool is_marked(int folder)
{
    struct stat info;
    return ::fstatat(folder, kPrivateFolderMark, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
           && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

// A run makes its folder with owner-only rights and never changes them; a folder others may
// write to (a drop folder, mode 1777) holds files that are not ours, whatever it holds besides.
bool has_run_mode(const struct stat &info)
{
    return (info.st_mode & 07777) == S_IRWXU;
}

// Removes everything in the open folder except the entry named keep, relative to its handle:
// links and files as entries, folders (opened without following a link, on the same device)
// after their contents. True when nothing else is left.
bool remove_contents(int folder, dev_t device, int depth, const char *keep = nullptr)
{
    const int listing = ::dup(folder);
    if (listing < 0)
        return false;
    DIR *dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return false;
    }
    bool all = true;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || (keep && std::strcmp(name, keep) == 0))
            continue;
        if (::unlinkat(folder, name, 0) == 0)
            continue;
        if (errno != EISDIR && errno != EPERM) {
            all = false;
            continue;
        }
        struct stat info;
        const Fd sub(depth < kMaxDepth ? open_own_folder(folder, name, &info) : -1);
        if (sub.get() < 0 || info.st_dev != device || !remove_contents(sub.get(), device, depth + 1)
            || ::unlinkat(folder, name, AT_REMOVEDIR) != 0)
            all = false;
    }
    ::closedir(dir);
    return all;
}

} // namespace

int remove_stale_private_folders(const QString &tempFolder, const QDateTime &now)
{
    // The whole name: "$" alone would also take a name that ends in a line feed.
    static const QRegularExpression ours(
        QRegularExpression::anchoredPattern(QStringLiteral("korvane-[A-Za-z0-9]{6}")));
    const qint64 limit = now.toSecsSinceEpoch() - kStalePrivateFolderSecs;
    const Fd temp(::open(QFile::encodeName(tempFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (temp.get() < 0)
        return 0;
    int removed = 0;
    for (const QString &name : QDir(tempFolder)
                                   .entryList({kFolderPrefix + QLatin1Char('*')},
                                              QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::System)) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray entry = QFile::encodeName(name);
        // From here on only this handle counts: whatever takes the name's place later is
        // never reached.
        struct stat info;
        const Fd folder(open_own_folder(temp.get(), entry.constData(), &info));
        if (folder.get() < 0 || !has_run_mode(info) || qint64(info.st_mtime) > limit || !is_marked(folder.get()))
            continue;
        // The lock file of the folder as opened, not of what the name leads to now.
        std::unique_ptr<QLockFile> lock = run_lock(QStringLiteral("/proc/self/fd/%1").arg(folder.get()));
        if (!lock->tryLock(0))
            continue; // a run that is still going
        lock->unlock();
        // The mark goes last, so that a removal cut short is taken up again at a later start.
        if (remove_contents(folder.get(), info.st_dev, 0, kPrivateFolderMark)
            && ::unlinkat(folder.get(), kPrivateFolderMark, 0) == 0
            && ::unlinkat(temp.get(), entry.constData(), AT_REMOVEDIR) == 0)
            ++removed;
    }
    return removed;
}
