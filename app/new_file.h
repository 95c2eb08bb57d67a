#pragma once
// Files the program makes beside the user's own: the name is claimed by creating the file
// (never opening one that exists), so no file of the user's is replaced or removed, even one
// that appears between a check and the write.

#include <QString>

class QFile;

// "<base> (n).<ext>" of a path ("a/shot.jpg", 2 -> "a/shot (2).jpg"); the path itself for
// n below 2. The number goes before the last extension, so a program that chooses a format
// by the extension still sees it.
QString numbered_path(const QString &path, int n);

// Creates and opens for writing a new, empty file at path or, when that name is taken, at
// the first free numbered_path. Returns the path made, or an empty text when no file could
// be created (the folder is missing or not writable); file is then left closed.
QString create_new_file(const QString &path, QFile *file);

// The hidden name a file is written under before it is complete: ".<name>.partial.<ext>" in
// the same folder (same file system, so the move to its place is a rename; a program that
// chooses the format by the extension still sees it). Claimed with create_new_file, so it
// becomes ".<name>.partial (2).<ext>", ... when that name is taken. The name is cut where
// needed so that it stays within 255 bytes, numbered or not.
QString partial_output_path(const QString &output);
