#pragma once
// How code without widgets tells the user something went wrong (a missing helper program,
// say). The program installs a handler that shows a warning box over the main window;
// without one (tests, tools) the text goes to the log.

#include <QString>

#include <functional>

using WarningHandler = std::function<void(const QString &text)>;

// Installs the handler and returns the previous one.
WarningHandler set_warning_handler(WarningHandler handler);
void warn_user(const QString &text);
