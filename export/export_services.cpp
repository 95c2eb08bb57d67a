#include "export_services.h"

#include "shared_tables.h"
#include "static_tables.h"
#include "text_out.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

bool save_export_file(const QString &path, const std::function<void(TextOut &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    TextOut out(&file);
    write(out);
    if (!out.finish()) {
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

QStringList existing_files(const QStringList &paths)
{
    QStringList found;
    for (const QString &path : paths)
        if (QFileInfo::exists(path) && !found.contains(path))
            found << path;
    return found;
}

QString replace_question_text(const QStringList &existing)
{
    if (existing.size() == 1)
        return QCoreApplication::translate("exportFiles",
                                           "%1 already exists.\nDo you want to replace it?")
            .arg(QDir::toNativeSeparators(existing.first()));
    // A long list would not fit on the screen; the first names tell what kind of files.
    constexpr int kNamesShown = 8;
    QStringList names;
    for (int k = 0; k < existing.size() && k < kNamesShown; ++k)
        names << QFileInfo(existing.at(k)).fileName();
    if (existing.size() > kNamesShown)
        names << QStringLiteral("\u2026");
    return QCoreApplication::translate("exportFiles",
                                       "%1 files already exist:\n\n%2\n\nDo you want to replace them?")
        .arg(existing.size())
        .arg(names.join(QLatin1Char('\n')));
}
