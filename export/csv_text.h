#pragma once
// The two CSV texts of a track: the Data Browser's column-aligned table (cells end in ",|"
// so the view lines up; the marks go on copy and save) and the main window's plain
// comma-separated file.

#include "track_selection.h"

#include <QByteArray>

class TextOut;

// The Data Browser's table of the selection, file-name cells nameWidth characters wide; the
// column marks only with columnMarks (the view has them, a saved or copied text has not).
void write_csv_text(TextOut &out, const TrackSelection &selection, int nameWidth, bool columnMarks);
QByteArray make_csv(const TrackSelection &selection, int nameWidth);
// The main window's CSV of every enabled video that has points.
void write_plain_csv_text(TextOut &out);
QByteArray make_plain_csv();
