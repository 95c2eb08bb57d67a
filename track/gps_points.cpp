/*
 * Copies single points between a block's parallel arrays and a GpsPoint, and sorts a block through
 * those copies. Writes go through write_point, which asks room_for_point first, so a refused index
 * changes no array; append_point then raises nPoints. Appending and sorting take their position or
 * limit from point_count, not from the raw nPoints.
 */
#include "gps_points.h"

#include "gps_postprocess.h"

#include <algorithm>

GpsPoint fix_point(int32_t time, double lat, double lon, float speed)
{
    GpsPoint p;
    p.time = time;
    p.lat = lat;
    p.lon = lon;
    p.speed = speed;
    return p;
}

GpsPoint read_point(const MovieBlock &b, int i)
{
    GpsPoint p;
    p.time = b.time[i];
    p.lat = b.lat[i];
    p.lon = b.lon[i];
    p.speed = b.speed[i];
    p.dist = b.dist[i];
    p.cumDist = b.cumDist[i];
    p.bearing = b.bearing[i];
    p.gforceX = b.gforceX[i];
    p.gforceY = b.gforceY[i];
    p.gforceZ = b.gforceZ[i];
    p.alt = b.alt[i];
    p.geoidCorrection = b.geoidCorrection[i];
    p.hdop = b.hdop[i];
    p.sats = b.sats[i];
    return p;
}

bool room_for_point(MovieBlock &b, int i)
{
    // Only an index past the end marks the block as cut; a negative one is refused without
    // touching the flag.
    if (i >= kMaxPoints) {
        b.cutAtMaxPoints = true;
        return false;
    }
    return i >= 0;
}

bool write_point(MovieBlock &b, int i, const GpsPoint &p, unsigned values)
{
    // The null test comes first, so a block without arrays is refused without being marked cut.
    if (!b.time || !room_for_point(b, i))
        return false;
    if (values & kPointTime)
        b.time[i] = p.time;
    if (values & kPointLat)
        b.lat[i] = p.lat;
    if (values & kPointLon)
        b.lon[i] = p.lon;
    if (values & kPointSpeed)
        b.speed[i] = p.speed;
    if (values & kPointDist)
        b.dist[i] = p.dist;
    if (values & kPointCumDist)
        b.cumDist[i] = p.cumDist;
    if (values & kPointBearing)
        b.bearing[i] = p.bearing;
    if (values & kPointGforceX)
        b.gforceX[i] = p.gforceX;
    if (values & kPointGforceY)
        b.gforceY[i] = p.gforceY;
    if (values & kPointGforceZ)
        b.gforceZ[i] = p.gforceZ;
    if (values & kPointAlt)
        b.alt[i] = p.alt;
    if (values & kPointGeoidCorrection)
        b.geoidCorrection[i] = p.geoidCorrection;
    if (values & kPointHdop)
        b.hdop[i] = p.hdop;
    if (values & kPointSats)
        b.sats[i] = p.sats;
    return true;
}

bool append_point(MovieBlock &b, const GpsPoint &p, unsigned values)
{
    // The clamped count is the next free index: a stored -3 appends at 0 and leaves nPoints at 1.
    // A full block yields kMaxPoints, which write_point refuses, so the count stays put.
    const int k = point_count(b);
    if (!write_point(b, k, p, values))
        return false;
    b.nPoints = k + 1;
    return true;
}

int used_block_count()
{
    return std::clamp(nBlocks, 0, kMaxBlocks);
}

int point_count(const MovieBlock &b)
{
    if (!b.time)
        return 0;
    return std::clamp(b.nPoints, 0, kMaxPoints);
}

bool sort_gps_points(int block)
{
    if (block < 0 || block >= kMaxBlocks)
        return false;
    MovieBlock &b = blocks[block];
    const int n = point_count(b);
    bool moved = false;
    // Insertion sort: stable, and a single pass over the nearly sorted tracks of cameras.
    for (int i = 1; i < n; ++i) {
        // Equal times count as in order, which keeps the sort stable.
        if (b.time[i - 1] <= b.time[i])
            continue;
        // Copied out first, because the shifting below overwrites slot i. With times 10, 20, 30,
        // 15, the 30 and the 20 each move up one and 15 lands at index 1.
        const GpsPoint lifted = read_point(b, i);
        int slot = i;
        while (slot > 0 && b.time[slot - 1] > lifted.time) {
            write_point(b, slot, read_point(b, slot - 1));
            --slot;
        }
        write_point(b, slot, lifted);
        moved = true;
    }
    return moved;
}

double add_point_correction(int block, int point, double value)
{
    // The point is checked against the arrays' capacity, not against the block's point count.
    if (block < 0 || block >= kMaxBlocks || point < 0 || point >= kMaxPoints || !blocks[block].geoidCorrection)
        return value;
    return value + blocks[block].geoidCorrection[point];
}
