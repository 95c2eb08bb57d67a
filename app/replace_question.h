#pragma once
// The question asked before a command replaces files of the user's: the exports, the
// geotag export, the data browser and the merge all ask it the same way.

#include <QString>
#include <QStringList>

// The paths among these that exist now, each once, in their order.
QStringList existing_files(const QStringList &paths);
// The one question asked before files of the user's are replaced: the file when there is
// one, else how many and the first names.
QString replace_question_text(const QStringList &existing);
