#pragma once
// The replace question as a message box, for the commands that ask it over a window.

#include <QStringList>

class QWidget;

// Asks once, over parent, before any of the paths that exist is replaced; true when none
// exists or the user agreed.
bool confirm_replacing(QWidget *parent, const QStringList &paths);
