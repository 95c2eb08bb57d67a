#pragma once
// Movie blocks set up as a load leaves them for the GPS readers: point arrays allocated,
// the table reset, block i naming videos[i] in folder, nBlocks the number of videos.

#include <QDir>
#include <QStringList>

// False when the point arrays cannot be allocated.
bool load_video_names(const QDir &folder, const QStringList &videos);
// Fills every point array of block i with the marker value (times with int(marker)), so a
// test can tell written entries from untouched ones.
void mark_points(int block, double marker);
