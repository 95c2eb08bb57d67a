#include "export_services.h"

#include "shared_tables.h"
#include "static_tables.h"
#include "text_out.h"

#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

QString export_file_error_text(const QString &path)
{
    return QStringLiteral("File error. Could not write to: %1").arg(path);
}
