/*
 * Puts the shared block table into a known state: first names without points, then, on request,
 * point arrays full of one marker.
 */
#include "loaded_videos.h"

#include "shared_tables.h"

#include <QFileInfo>

#include <algorithm>

bool load_video_names(const QDir &folder, const QStringList &videos)
{
    if (allocate_all_point_arrays() != -1)
        return false;
    reset_movie_blocks(1.0);
    // Cleared in every block, so that none beyond the named ones keeps an earlier GPS file.
    for (MovieBlock &b : blocks)
        b.gpsFile = QFileInfo();
    for (int i = 0; i < videos.size() && i < kMaxBlocks; ++i)
        blocks[i].movieFile = QFileInfo(folder.absoluteFilePath(videos.at(i)));
    nBlocks = qMin(videos.size(), kMaxBlocks);
    return true;
}

void mark_points(int block, double marker)
{
    MovieBlock &b = blocks[block];
    // Covers all kMaxPoints entries, whatever nPoints says. A marker of 7.5 becomes 7 in time and
    // sats.
    const auto fill = [](auto *array, auto value) { std::fill(array, array + kMaxPoints, value); };
    fill(b.time, int32_t(marker));
    fill(b.lat, marker);
    fill(b.lon, marker);
    fill(b.speed, float(marker));
    fill(b.dist, marker);
    fill(b.cumDist, marker);
    fill(b.bearing, marker);
    fill(b.gforceX, float(marker));
    fill(b.gforceY, float(marker));
    fill(b.gforceZ, float(marker));
    fill(b.alt, marker);
    fill(b.geoidCorrection, marker);
    fill(b.hdop, float(marker));
    fill(b.sats, int32_t(marker));
}
