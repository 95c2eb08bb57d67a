#pragma once
// Opening a file the program only reads back (its own caches): a named pipe or a device
// planted under that name would make a plain open() wait for a writer for good, so the file
// is opened without blocking and taken only when it is a regular file.

#include <QString>

class QFile;

// Opens path for reading into file (closed on failure). False when it cannot be opened or
// is not a regular file; never waits for a writer.
bool open_regular_file(const QString &path, QFile *file);
