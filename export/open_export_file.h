#pragma once
// The save dialog of the main window's export commands.

#include "confirm_replacing.h"

#include <QString>

class QWidget;

// Asks for the file of an export kind (proposing "export" and the kind's extension in the
// folder chosen last in this run, the Desktop at first) and applies the extension rule.
// Returns the path, or an empty text when the user cancelled; folder and fileName receive
// its parts. A name that the extension made different from the one chosen is checked here,
// since the save dialog only asked about the name as chosen. Writing happens afterwards with save_export_file, so a failed write is noticed.
QString open_export_file(QWidget *parent, int kind, QString *folder, QString *fileName);
