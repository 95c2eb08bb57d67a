#include "gps_points.h"

#include "gps_postprocess.h"

#include <algorithm>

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

void write_point(MovieBlock &b, int i, const GpsPoint &p)
{
    b.time[i] = p.time;
    b.lat[i] = p.lat;
    b.lon[i] = p.lon;
    b.speed[i] = p.speed;
    b.dist[i] = p.dist;
    b.cumDist[i] = p.cumDist;
    b.bearing[i] = p.bearing;
    b.gforceX[i] = p.gforceX;
    b.gforceY[i] = p.gforceY;
    b.gforceZ[i] = p.gforceZ;
    b.alt[i] = p.alt;
    b.geoidCorrection[i] = p.geoidCorrection;
    b.hdop[i] = p.hdop;
    b.sats[i] = p.sats;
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
        if (b.time[i - 1] <= b.time[i])
            continue;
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
    if (block < 0 || block >= kMaxBlocks || point < 0 || point >= kMaxPoints
        || !blocks[block].geoidCorrection)
        return value;
    return value + blocks[block].geoidCorrection[point];
}
