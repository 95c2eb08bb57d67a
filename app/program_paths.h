#pragma once
// Where the program's resource folder and helper programs are.

#include <QString>

// The resource folder: the executable's folder with its last component replaced by
// "Resources" (bin/ -> Resources/ in the build tree). No trailing separator.
QString resources_path();
bool file_exists(const QString &path);
// Looks for an external program beside the executable, then on PATH. Sets *path to the
// place found, or to the place beside the executable when none; returns whether it exists.
bool find_program(const QString &name, QString *path);
bool find_ffmpeg(QString *path);
bool find_ffprobe(QString *path);
// Our own EXIF writer (tools/addexif.cpp), installed beside the executable.
bool find_addexif(QString *path);
// A file in the program's log folder (in the user's application data, kept across runs) for
// the messages of an external program that a failure message sends the user to: the private
// temporary folder is gone once the program ends. The folder is made on first use; when it
// cannot be, the private temporary folder serves.
QString kept_log_file(const QString &name);
