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

GpsPoint read_point(const MovieBlock &block, int index);
void write_point(MovieBlock &block, int index, const GpsPoint &point);

// The number of blocks in use and of points in a block, kept inside the tables' capacity so
// that a damaged count never sends a loop past the arrays. A block whose arrays were never
// allocated has no points.
int used_block_count();
int point_count(const MovieBlock &block);

// The altitude corrected by the block's geoid correction at that point (heights above the
// ellipsoid become heights above mean sea level); the value itself for a point outside the
// tables.
double add_point_correction(int block, int point, double value);
