#include "export_services.h"

#include "output_file.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "text_out.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

void get_data_presence_flags(bool *gforce, bool *alt, bool *hdop, bool *sats)
{
    *gforce = *alt = *hdop = *sats = false;
    for (int b = 0; b < nBlocks && b < kMaxBlocks; ++b) {
        *gforce = *gforce || blocks[b].hasGforce;
        *alt = *alt || blocks[b].hasAlt;
        *hdop = *hdop || blocks[b].hasHdop;
        *sats = *sats || blocks[b].hasSats;
    }
}

void format_iso_datetime(uint32_t seconds, QString *out)
{
    TextOut text;
    text.utc(seconds);
    *out = QString::fromLatin1(text.take());
}

std::string qstring_to_std_string(const QString &text)
{
    return text.toStdString(); // UTF-8 in Qt 5
}

QString export_path_with_extension(const QString &path, int kind)
{
    const QString extension = exportExtensions.value(kind);
    if (extension.isEmpty() || path.contains(extension, Qt::CaseSensitive))
        return path;
    return path + extension;
}

bool save_export_file(const QString &path, const QByteArray &bytes)
{
    return save_export_file(path, [&bytes](TextOut &out) { out.put(bytes); });
}

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

// The file a chain of links ends at (a -> b -> c gives c), whether it exists or not; the
// path itself when it is no link; empty for a loop or a chain longer than the system follows.
QString final_link_target(const QString &path)
{
    QFileInfo info(path);
    for (int n = 0; n <= kMaxLinks; ++n) {
        if (!info.isSymLink())
            return info.absoluteFilePath();
        info = QFileInfo(info.symLinkTarget());
    }
    return QString();
}

// Whether this process may do it, with its effective ids, as open() would judge.
bool may(const QString &path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

bool write_text(QFile &file, const std::function<void(TextOut &)> &write)
{
    TextOut out(&file);
    write(out);
    return out.finish() && file.flush() && file.error() == QFileDevice::NoError;
}

} // namespace

bool save_export_file(const QString &path, const std::function<void(TextOut &)> &write)
{
    // A link, or a chain of them, is written through: its final target takes the text.
    const QString destination = final_link_target(path);
    if (destination.isEmpty())
        return false;
    const QFileInfo target(destination);
    const bool exists = target.exists();
    // A file the user may not write stays as it is, as it would when written directly (a
    // replacing rename needs only the folder's permission).
    if (exists && (!target.isFile() || !may(destination, W_OK)))
        return false;
    if (exists && !may(target.absolutePath(), W_OK | X_OK)) {
        // A file that may be written in a folder that takes no new file: written in place,
        // as nothing can be written beside it.
        QFile file(destination);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly))
            return false;
        const bool written = write_text(file, write);
        file.close();
        return written && file.error() == QFileDevice::NoError;
    }
    // QSaveFile would do the same and then wait, before the rename, until the disk holds
    // every byte (fdatasync): for a track text of a gigabyte that wait took longer than the
    // writing. The rename alone keeps an earlier file whole until the new one is complete;
    // the system writes the new pages to the disk in its own time.
    OutputFile file;
    if (!file.open(destination))
        return false;
    if (exists)
        file.copy_permissions_of(destination);
    return write_text(file.file(), write) && file.commit(true);
}

QString export_file_error_text(const QString &path)
{
    const QString text = QStringLiteral("File error. Could not write to: %1").arg(path);
    const QString destination = final_link_target(path);
    if (!destination.isEmpty() && QFileInfo(destination).isFile() && !may(destination, W_OK))
        return text + QStringLiteral("\nThe file is read-only.");
    return text;
}
