/*
 * Narrows the paths to existing files and lets the user decide about them in a single message box.
 */
#include "confirm_replacing.h"

#include "replace_question.h"
#include "static_tables.h"

#include <QMessageBox>

bool confirm_replacing(QWidget *parent, const QStringList &paths)
{
    const QStringList existing = existing_files(paths);
    // The empty list short-circuits past the box; No is the default button, so a stray Enter
    // replaces nothing.
    return existing.isEmpty()
           || QMessageBox::question(parent, appTitle, replace_question_text(existing),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                  == QMessageBox::Yes;
}
