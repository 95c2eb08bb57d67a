/*
 * Keeps the geotags packed from slot 0 and ties them to points of the loaded tracks. One flag,
 * shared by the removing, clearing and marking functions, decides whether the unexported count is
 * the table's size or 0. Code that edits geotags directly has to call mark_geotags_changed itself.
 * Locating a geotag turns its time into a GPS second, then relies on first_point_at_or_after for
 * the index.
 */
#include "geotags.h"

#include "gps_points.h"
#include "shared_tables.h"

#include <cmath>

Geotag geotags[kMaxGeotags];
int nGeotags = 0;

namespace {

bool geotagsChanged = false;

bool is_track_point(int block, int point)
{
    return block >= 0 && block < used_block_count() && point >= 0 && point < point_count(blocks[block])
           && blocks[block].cumDist;
}

} // namespace

void remove_geotag(int slot)
{
    if (slot < 0 || slot >= nGeotags || nGeotags > kMaxGeotags)
        return;
    for (int i = slot; i < nGeotags - 1; ++i)
        geotags[i] = geotags[i + 1];
    --nGeotags;
    geotagsChanged = true;
}

void clear_geotags()
{
    nGeotags = 0;
    geotagsChanged = false;
}

void mark_geotags_changed()
{
    geotagsChanged = true;
}

void mark_geotags_kept()
{
    geotagsChanged = false;
}

int unexported_geotag_count()
{
    return geotagsChanged ? qBound(0, nGeotags, kMaxGeotags) : 0;
}

double route_distance(int blockA, int pointA, int blockB, int pointB)
{
    if (!is_track_point(blockA, pointA) || !is_track_point(blockB, pointB))
        return -1.0;
    if (blockA == blockB)
        return std::fabs(blocks[blockA].cumDist[pointA] - blocks[blockA].cumDist[pointB]);
    const bool aLower = blockA < blockB;
    const int low = aLower ? blockA : blockB, lowPoint = aLower ? pointA : pointB;
    const int high = aLower ? blockB : blockA, highPoint = aLower ? pointB : pointA;
    double d = blocks[low].totalDist - blocks[low].cumDist[lowPoint];
    // A disabled block between adds nothing, but the two end blocks count even when disabled. With
    // 3 km left in the lower block, 4 km between and 2 km into the higher, the result is 9.
    for (int i = low + 1; i < high; ++i)
        if (blocks[i].enabled)
            d += blocks[i].totalDist;
    return d + blocks[high].cumDist[highPoint];
}

int first_point_at_or_after(int block, int32_t gpsSecond)
{
    if (block < 0 || block >= used_block_count())
        return -1;
    const int n = point_count(blocks[block]);
    for (int i = 0; i < n; ++i)
        if (blocks[block].time[i] >= gpsSecond)
            return i;
    return -1;
}

void locate_geotag_point(Geotag *tag, int32_t clockBias, int32_t timeOffset)
{
    // Cleared first, so that each early return leaves no stale point or altitude.
    tag->pointBlock = -1;
    tag->pointIndex = -1;
    tag->alt = 0.0;
    tag->hasAlt = false;
    if (tag->block < 0 || !tag->dateTime.isValid())
        return;
    // Time 1000 with bias 18 and offset 5 gives 987. The sum stays in 64 bits until its range is
    // checked, as narrowing could change the value.
    const qint64 second = tag->dateTime.toSecsSinceEpoch() - clockBias + timeOffset;
    if (second < INT32_MIN || second > INT32_MAX)
        return;
    const int i = first_point_at_or_after(tag->block, int32_t(second));
    if (i < 0)
        return;
    tag->pointBlock = tag->block;
    tag->pointIndex = i;
    const MovieBlock &b = blocks[tag->block];
    tag->hasAlt = b.hasAlt && b.alt;
    tag->alt = tag->hasAlt ? b.alt[i] : 0.0;
}
