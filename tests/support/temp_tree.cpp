/*
 * Maps relative names to paths below a temporary folder and creates files and folders there.
 * make() sends its file entries through write(), so "a/b.txt" gets its parent folder "a" as well.
 */
#include "temp_tree.h"

#include <QFile>
#include <QFileInfo>

QString TempTree::path(const QString &rel) const
{
    return rel.isEmpty() ? dir_.path() : QDir(dir_.path()).absoluteFilePath(rel);
}

bool TempTree::write(const QString &rel, const QByteArray &bytes) const
{
    const QString file = path(rel);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

bool TempTree::make(const QStringList &entries) const
{
    for (const QString &entry : entries) {
        const bool ok = entry.endsWith(QLatin1Char('/')) ? QDir().mkpath(path(entry)) : write(entry, QByteArray());
        // Entries made before the failing one stay.
        if (!ok)
            return false;
    }
    return true;
}
