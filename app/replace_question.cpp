/*
 * Narrows a list of paths to those on disk and words the question about them; callers need a
 * non-empty list, since an empty one would ask about 0 files.
 */
#include "replace_question.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
        return QCoreApplication::translate("exportFiles", "%1 already exists.\nDo you want to replace it?")
            .arg(QDir::toNativeSeparators(existing.first()));
    // A long list would not fit on the screen; the first names tell what kind of files.
    constexpr int kNamesShown = 8;
    QStringList names;
    for (int k = 0; k < existing.size() && k < kNamesShown; ++k)
        names << QFileInfo(existing.at(k)).fileName();
    // With ten files, eight names are listed and the ellipsis stands for the other two.
    if (existing.size() > kNamesShown)
        names << QStringLiteral("\u2026");
    // The names go in last, so a "%1" inside a file name is not taken for a placeholder.
    return QCoreApplication::translate("exportFiles", "%1 files already exist:\n\n%2\n\nDo you want to replace them?")
        .arg(existing.size())
        .arg(names.join(QLatin1Char('\n')));
}
