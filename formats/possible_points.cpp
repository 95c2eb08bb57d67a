/*
 * Filters a block's points in place: one forward pass drops the rejected ones and closes the gaps,
 * then the block gets its new count or loses its track.
 */
#include "possible_points.h"

#include "camera_reader_frame.h"
#include "gps_points.h"
#include "gps_postprocess.h"
#include "shared_tables.h"
#include "usable_position.h"

#include <cmath>

bool is_possible_point(double lat, double lon, float speed)
{
    return is_possible_position(lat, lon) && std::isfinite(speed)
           && std::fabs(double(speed)) <= kMaxPossibleSpeedKmh;
}

void keep_possible_points(MovieBlock &b, const PointRule &rule)
{
    const int n = point_count(b);
    if (n == 0)
        return;
    int kept = 0;
    bool anyTime = false;
    bool anyPosition = false;
    for (int k = 0; k < n; ++k) {
        if (!is_possible_point(b.lat[k], b.lon[k], b.speed[k]) || (!rule.negativeSpeeds && b.speed[k] < 0.0f))
            continue;
        // kept never passes k, so only points already tested are overwritten: with point 1
        // rejected, point 2 moves to index 1.
        if (kept != k)
            write_point(b, kept, read_point(b, k));
        anyTime = anyTime || !is_bad_gps_time(b.time[kept]);
        anyPosition = anyPosition || !both_coordinates_zero(b.lat[kept], b.lon[kept]);
        ++kept;
    }
    // With no point kept both flags are still false, so the track is cleared under either rule.
    if (!anyTime && (rule.needsTime || !anyPosition))
        clear_block_track(b);
    else
        b.nPoints = kept;
}

void keep_possible_points_of_load()
{
    // The default rule applies here: negative speeds stay and positions without a time suffice.
    for (int i = 0; i < qBound(0, int(nBlocks), kMaxBlocks); ++i)
        keep_possible_points(blocks[i]);
}
