#pragma once
// One GPS point of a movie block taken out of its fourteen parallel arrays, so that the
// steps which move points (sorting, front fillers) move every array together.

#include "shared_tables.h"

#include <cstdint>

struct GpsPoint {
    int32_t time = -1;
    double lat = 0.0;
    double lon = 0.0;
    float speed = 0.0f;
    double dist = 0.0;
    double cumDist = 0.0;
    double bearing = 0.0;
    float gforceX = 0.0f;
    float gforceY = 0.0f;
    float gforceZ = 0.0f;
    double alt = 0.0;
    double geoidCorrection = 0.0;
    float hdop = 0.0f;
    int32_t sats = 0;
};

// The values of a point, for writing only those a record carries: the arrays of the values
// it does not carry keep what they held.
enum PointValue : unsigned {
    kPointTime = 1u << 0,
    kPointLat = 1u << 1,
    kPointLon = 1u << 2,
    kPointSpeed = 1u << 3,
    kPointDist = 1u << 4,
    kPointCumDist = 1u << 5,
    kPointBearing = 1u << 6,
    kPointGforceX = 1u << 7,
    kPointGforceY = 1u << 8,
    kPointGforceZ = 1u << 9,
    kPointAlt = 1u << 10,
    kPointGeoidCorrection = 1u << 11,
    kPointHdop = 1u << 12,
    kPointSats = 1u << 13,
    // What most camera records give: a time, a position and a speed.
    kPointFix = kPointTime | kPointLat | kPointLon | kPointSpeed,
    kPointGforce = kPointGforceX | kPointGforceY | kPointGforceZ,
    kPointAll = (1u << 14) - 1,
};

// A point of the values most camera records give (kPointFix); the others as a GpsPoint's.
GpsPoint fix_point(int32_t time, double lat, double lon, float speed);

// Readers that gather a video's records (offsets, packets) before they store them gather up to
// this many: one more than a block holds, so that storing the last one tells that the video held
// more points than were kept.
constexpr int kMaxGatheredRecords = kMaxPoints + 1;

// Whether point index lies within the block's arrays. An index at or beyond kMaxPoints does not:
// a reader that has a point for it marks the block cutAtMaxPoints, its later points left out.
// Every reader's points pass here (write_point, append_point), so a track of exactly kMaxPoints
// points is never taken for a cut one.
bool room_for_point(MovieBlock &block, int index);

GpsPoint read_point(const MovieBlock &block, int index);
// Writes the given values of point as point index of block; false, writing nothing, when
// room_for_point says no (or the block has no arrays).
bool write_point(MovieBlock &block, int index, const GpsPoint &point, unsigned values = kPointAll);

// Writes the given values of point as the block's next point and counts it in nPoints.
// Returns false, writing nothing, when the block already holds kMaxPoints points (see
// room_for_point) or has no arrays.
bool append_point(MovieBlock &block, const GpsPoint &point, unsigned values);

// The number of blocks in use and of points in a block, kept inside the tables' capacity so
// that a damaged count never sends a loop past the arrays. A block whose arrays were never
// allocated has no points.
int used_block_count();
int point_count(const MovieBlock &block);

// The altitude corrected by the block's geoid correction at that point (heights above the
// ellipsoid become heights above mean sea level); the value itself for a point outside the
// tables.
double add_point_correction(int block, int point, double value);
