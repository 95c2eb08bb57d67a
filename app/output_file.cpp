#include "output_file.h"

#include "new_file.h"
#include "private_temp.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool unnamedAllowed = true;

// The name under which the process itself reaches its open file: a link to the file even
// when the file has no name.
QByteArray own_fd_path(int fd)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

// A file without a name in the folder, or -1 when the folder's file system has none (or
// they cannot be given a name later, without /proc).
int open_unnamed_file(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (::access(own_fd_path(fd).constData(), F_OK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Gives the unnamed file the name; false when the name is taken or cannot be made.
bool link_unnamed_file(int fd, const QString &name)
{
    return ::linkat(AT_FDCWD, own_fd_path(fd).constData(), AT_FDCWD, QFile::encodeName(name).constData(),
                    AT_SYMLINK_FOLLOW)
           == 0;
}

} // namespace

void OutputFile::set_unnamed_files_allowed(bool allowed)
{
    unnamedAllowed = allowed;
}

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::open(const QString &destination)
{
    discard();
    destination_ = QFileInfo(destination).absoluteFilePath();
    const int fd = unnamedAllowed ? open_unnamed_file(QFileInfo(destination_).absolutePath()) : -1;
    if (fd >= 0) {
        unnamed_ = file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        if (!unnamed_)
            ::close(fd);
        return unnamed_;
    }
    named_ = create_new_file(partial_output_path(destination_), &file_);
    return !named_.isEmpty();
}

QString OutputFile::path_for_program()
{
    if (!unnamed_)
        return named_;
    if (programLink_.isEmpty()) {
        const QString suffix = QFileInfo(destination_).suffix();
        const QByteArray target = QByteArrayLiteral("/proc/") + QByteArray::number(qint64(::getpid()))
                                  + QByteArrayLiteral("/fd/") + QByteArray::number(file_.handle());
        // The private folder is the run's alone, so no one else can put a link of this name
        // there; a name left by an earlier file of this run is passed over.
        for (int n = 1; n < 1000 && programLink_.isEmpty(); ++n) {
            const QString link = private_temp_file(
                QStringLiteral("output-%1%2").arg(n).arg(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
            if (link.isEmpty())
                break;
            if (::symlink(target.constData(), QFile::encodeName(link).constData()) == 0)
                programLink_ = link;
            else if (errno != EEXIST)
                break;
        }
        if (programLink_.isEmpty()) {
            // No private folder: the file takes its hidden name after all.
            const QString hidden = partial_output_path(destination_);
            for (int n = 1; n <= 1000 && named_.isEmpty(); ++n) {
                const QString name = numbered_path(hidden, n);
                if (link_unnamed_file(file_.handle(), name))
                    named_ = name;
                else if (errno != EEXIST)
                    break;
            }
            unnamed_ = false;
            return named_;
        }
    }
    return programLink_;
}

qint64 OutputFile::size() const
{
    struct stat info;
    if (!file_.isOpen() || ::fstat(file_.handle(), &info) != 0)
        return named_.isEmpty() ? -1 : QFileInfo(named_).size();
    return qint64(info.st_size);
}

bool OutputFile::copy_permissions_of(const QString &path)
{
    struct stat info;
    return file_.isOpen() && ::stat(QFile::encodeName(path).constData(), &info) == 0
           && ::fchmod(file_.handle(), info.st_mode & 07777) == 0;
}

bool OutputFile::commit(bool replace)
{
    if (!file_.isOpen() && named_.isEmpty())
        return false;
    bool done = false;
    if (unnamed_) {
        if (!replace) {
            // linkat never replaces: a name taken meanwhile makes it fail.
            done = link_unnamed_file(file_.handle(), destination_);
        } else {
            // A name of its own first, claimed by the link itself, then the rename that
            // replaces the old file in one step.
            const QString hidden = partial_output_path(destination_);
            for (int n = 1; n <= 1000 && !done; ++n) {
                const QString name = numbered_path(hidden, n);
                if (link_unnamed_file(file_.handle(), name)) {
                    done = std::rename(QFile::encodeName(name).constData(),
                                       QFile::encodeName(destination_).constData())
                           == 0;
                    if (!done)
                        ::unlink(QFile::encodeName(name).constData());
                    break;
                }
                if (errno != EEXIST)
                    break;
            }
        }
    } else if (replace || !QFileInfo::exists(destination_)) {
        file_.close();
        done = std::rename(QFile::encodeName(named_).constData(), QFile::encodeName(destination_).constData()) == 0;
        if (done)
            named_.clear();
    }
    if (done) {
        file_.close();
        unnamed_ = false;
    }
    discard();
    return done;
}

void OutputFile::discard()
{
    // An unnamed file goes with its last handle.
    file_.close();
    unnamed_ = false;
    if (!named_.isEmpty())
        QFile::remove(named_);
    named_.clear();
    if (!programLink_.isEmpty())
        ::unlink(QFile::encodeName(programLink_).constData());
    programLink_.clear();
}
