// The repairs that give every point a usable time, position and speed, and the measures
// of distance and bearing along the repaired track.

#include "gps_postprocess.h"

#include "geodesy.h"
#include "gps_points.h"
#include "gps_postprocess_steps.h"

#include <algorithm>
#include <cmath>

namespace {

bool is_good_point(const MovieBlock &b, int i)
{
    return !is_bad_gps_time(b.time[i]) && !is_null_position(b.lat[i], b.lon[i]);
}

struct Reference {
    int index;
    int32_t time;
    double lat;
    double lon;
    float speed;
};

Reference reference_at(const MovieBlock &b, int i)
{
    return {i, b.time[i], b.lat[i], b.lon[i], b.speed[i]};
}

void copy_reference(MovieBlock &b, int i, const Reference &ref, int64_t time)
{
    b.time[i] = saturated_time(time);
    b.lat[i] = ref.lat;
    b.lon[i] = ref.lon;
    b.speed[i] = ref.speed;
    b.integrityFlags |= IntegrityBackfilled;
}

// Where the backward walk of a block whose last time is bad starts: its last good point, or
// failing that its last point with a good time; -1 when no time of the block is good.
int tail_anchor(const MovieBlock &b, int n)
{
    int withGoodTime = -1;
    for (int i = n - 1; i >= 0; --i) {
        if (is_good_point(b, i))
            return i;
        if (withGoodTime < 0 && !is_bad_gps_time(b.time[i]))
            withGoodTime = i;
    }
    return withGoodTime;
}

struct Position {
    double lat = 0.0;
    double lon = 0.0;
};

// The first fix of the load: what points at (0, 0) before any fix take, since the video
// nearest to them in time is the best guess of where they were.
bool first_fix_of_load(Position *fix)
{
    for (int bi = 0; bi < used_block_count(); ++bi) {
        const MovieBlock &b = blocks[bi];
        for (int i = 0; i < point_count(b); ++i) {
            if (neither_coordinate_zero(b.lat[i], b.lon[i])) {
                *fix = {b.lat[i], b.lon[i]};
                return true;
            }
        }
    }
    return false;
}

} // namespace

void fill_back_bad_points(MovieBlock &b)
{
    const int n = point_count(b);
    if (n == 0)
        return;
    int start = n - 1;
    if (b.time[start] == kBadGpsTime) {
        // Counting back from a bad time would give times of -2, -3, ... that the sort then
        // moves to the front. The points after the last known time count on from it instead.
        const int anchor = tail_anchor(b, n);
        if (anchor < 0)
            return; // no time to give: the block keeps its bad times
        const Reference ref = reference_at(b, anchor);
        for (int i = anchor + 1; i < n; ++i)
            copy_reference(b, i, ref, int64_t(ref.time) + (i - anchor));
        start = anchor;
    }
    Reference ref = reference_at(b, start);
    for (int i = start; i >= 0; --i) {
        if (is_good_point(b, i))
            ref = reference_at(b, i);
        else
            copy_reference(b, i, ref, int64_t(ref.time) - (ref.index - i));
    }
}

void repair_positions_and_measure()
{
    // The first point's bearing is 0, and a repeated fix repeats the bearing before it, so
    // the remembered bearing starts at 0 for this pass rather than where a reader left it.
    lastBearing = 0.0;
    Position lastGood;
    const bool knowsAFix = first_fix_of_load(&lastGood);
    float lastGoodSpeed = 0.0f;
    bool havePrevious = false;
    int32_t previousTime = 0;
    Position previous;

    for (int bi = 0; bi < used_block_count(); ++bi) {
        MovieBlock &b = blocks[bi];
        b.totalDist = 0.0;
        b.maxSpeed = 0.0;
        for (int i = 0; i < point_count(b); ++i) {
            if (neither_coordinate_zero(b.lat[i], b.lon[i])) {
                lastGood = {b.lat[i], b.lon[i]};
            } else if (knowsAFix && both_coordinates_zero(b.lat[i], b.lon[i])) {
                b.lat[i] = lastGood.lat;
                b.lon[i] = lastGood.lon;
                b.integrityFlags |= IntegrityZeroPosition;
            }
            // Written as "inside the range" so that a speed that is not a number is replaced too.
            if (b.speed[i] >= 0.0f && b.speed[i] <= kMaxGoodSpeedKmh) {
                lastGoodSpeed = b.speed[i];
            } else {
                b.speed[i] = lastGoodSpeed;
                b.integrityFlags |= IntegrityBadSpeed;
            }
            if (havePrevious) {
                double unusedSpeed = 0.0;
                compute_distance_speed_bearing(uint32_t(previousTime), uint32_t(b.time[i]), &b.dist[i],
                                               &b.bearing[i], &unusedSpeed, previous.lat, previous.lon, b.lat[i],
                                               b.lon[i]);
            } else {
                b.dist[i] = 0.0;
                b.bearing[i] = 0.0;
            }
            b.totalDist += b.dist[i];
            b.maxSpeed = std::max(b.maxSpeed, double(b.speed[i]));
            havePrevious = true;
            previousTime = b.time[i];
            previous = {b.lat[i], b.lon[i]};
        }
    }
}
