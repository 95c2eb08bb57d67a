#pragma once
// Loading from the command line: every "--input=" value names a video or a folder.

#include "video_lists.h"

#include <QStringList>

class QTextStream;

// The values of the "--input=" arguments, in order; the first argument (the program) is
// never examined. A value runs to the first double quote; a backslash and the character
// after it count as one character (the backslash stays).
QStringList command_line_inputs(const QStringList &arguments);

// The videos the inputs name and their folder, in load order. A value with a video's
// extension (has_video_extension) names a video; any other value a folder, listed with the
// patterns of the other doors. A video that does not exist is reported on out ("%s does not
// exist!"), a video or folder whose name is not text in the system's encoding as such ("The
// name of the folder %s cannot be read: ..."); a folder's listing replaces the videos named
// before it; when no video remains, "No *.mov, *.mp4, or *.avi videos found!" goes to out.
// Without any input, nothing is printed and the selection is empty.
VideoSelection videos_from_command_line(const QStringList &arguments, bool dateSort, QTextStream &out);
