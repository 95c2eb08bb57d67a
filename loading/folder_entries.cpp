/*
 * Takes one snapshot of a folder's file names and answers lookups from it, so files added later go
 * unseen.
 */
#include "folder_entries.h"

FolderEntries::FolderEntries(const QDir &folder) : folder_(folder.absolutePath())
{
    const QStringList files =
        folder_.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : files) {
        names_.insert(name);
        const QString folded = name.toCaseFolded();
        if (!folded_.contains(folded))
            folded_.insert(folded, name);
    }
}

QString FolderEntries::file_path_of(const QString &name) const
{
    // Only bare names are listed, so one with a folder part is turned down at once.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QString();
    if (names_.contains(name))
        return folder_.absoluteFilePath(name);
    const QString other = folded_.value(name.toCaseFolded());
    return other.isEmpty() ? QString() : folder_.absoluteFilePath(other);
}
