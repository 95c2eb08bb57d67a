#include "export_services.h"

#include "new_file.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "text_out.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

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

bool save_export_file(const QString &path, const std::function<void(TextOut &)> &write)
{
    // QSaveFile would do the same and then wait, before the rename, until the disk holds
    // every byte (fdatasync): for a track text of a gigabyte that wait took longer than the
    // writing. The rename alone keeps an earlier file whole until the new one is complete;
    // the system writes the new pages to the disk in its own time.
    const QFileInfo target(path);
    const QString destination = target.isSymLink() ? target.symLinkTarget() : target.absoluteFilePath();
    QFile file;
    const QString temporary = create_new_file(partial_output_path(destination), &file);
    if (temporary.isEmpty())
        return false;
    if (QFileInfo::exists(destination))
        file.setPermissions(QFile::permissions(destination));
    TextOut out(&file);
    write(out);
    bool written = out.finish() && file.flush();
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    if (!written
        || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(destination).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

QString export_file_error_text(const QString &path)
{
    return QStringLiteral("File error. Could not write to: %1").arg(path);
}

