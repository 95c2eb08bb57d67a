#include "gps_postprocess.h"

#include "configuration.h"
#include "gps_points.h"
#include "gps_postprocess_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Puts each block's point count back inside the arrays, once, so that no later step or
// reader of the tables walks past them.
void clamp_point_counts()
{
    for (int i = 0; i < used_block_count(); ++i)
        blocks[i].nPoints = point_count(blocks[i]);
}

void number_play_order_and_sum_distances()
{
    const int count = used_block_count();
    for (int i = 0; i < count; ++i) {
        mBlock[i] = i;
        MovieBlock &b = blocks[i];
        if (!b.cumDist)
            continue;
        b.cumDist[0] = 0.0;
        double sum = 0.0;
        // The first point carries its own dist, the gap from the previous video.
        for (int k = 0; k < point_count(b); ++k) {
            sum += b.dist[k];
            b.cumDist[k] = sum;
        }
    }
    nMBlocks = count;
}

} // namespace

bool is_bad_gps_time(int32_t time)
{
    return time < kFirstGoodGpsTime;
}

int32_t whole_seconds(float duration)
{
    if (!(duration >= 0.0f))
        return -1;
    if (duration >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    return int32_t(duration);
}

int32_t saturated_time(int64_t time)
{
    return int32_t(
        std::clamp<int64_t>(time, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void shift_gps_times(float hours)
{
    if (!std::isfinite(hours) || std::fabs(double(hours)) < kNullTolerance)
        return;
    // Beyond any real offset: only keeps the conversion to an integer defined.
    const double limit = 4294967296.0;
    const int64_t seconds = int64_t(std::clamp(std::trunc(double(hours) * 3600.0), -limit, limit));
    for (int i = 0; i < used_block_count(); ++i) {
        MovieBlock &b = blocks[i];
        for (int k = 0; k < point_count(b); ++k) {
            if (b.time[k] != kBadGpsTime)
                b.time[k] = saturated_time(int64_t(b.time[k]) - seconds);
        }
    }
}

void compute_gsensor_ranges()
{
    for (int axis = 0; axis < 3; ++axis) {
        config.gforceMax[axis] = -1000000.0f;
        config.gforceMin[axis] = 1000000.0f;
    }
    for (int i = 0; i < used_block_count(); ++i) {
        const MovieBlock &b = blocks[i];
        if (!b.hasGforce)
            continue;
        for (int k = 0; k < point_count(b); ++k) {
            const float g[3] = {b.gforceX[k], b.gforceY[k], b.gforceZ[k]};
            for (int axis = 0; axis < 3; ++axis) {
                config.gforceMax[axis] = std::max(config.gforceMax[axis], g[axis]);
                config.gforceMin[axis] = std::min(config.gforceMin[axis], g[axis]);
            }
        }
    }
}

void shift_end_stamped_times(MovieBlock &b)
{
    const int32_t seconds = whole_seconds(b.duration);
    // Without a duration the start of the clip is unknown; the times stay as stored.
    if (!b.endStamped || seconds < 0)
        return;
    // A bad time stays bad when made smaller, so only good ones are moved (no overflow).
    for (int k = 0; k < point_count(b); ++k) {
        if (!is_bad_gps_time(b.time[k]))
            b.time[k] -= seconds;
    }
}

void process_gps_data()
{
    clamp_point_counts();
    const int count = used_block_count();
    for (int i = 0; i < count; ++i) {
        shift_end_stamped_times(blocks[i]);
        correct_out_of_scope_points(i);
    }
    compute_gsensor_ranges();
    check_point_validity();
    shift_gps_times(config.utcOffset);
    for (int i = 0; i < count; ++i)
        fill_back_bad_points(blocks[i]);
    // Sorted before measuring, so that distances, bearings and the repairs carried from
    // point to point follow the order in which the points are played.
    for (int i = 0; i < count; ++i) {
        if (sort_gps_points(i))
            blocks[i].integrityFlags |= IntegrityUnsorted;
    }
    repair_positions_and_measure();
    for (int i = 0; i < count; ++i)
        add_front_fillers(blocks[i]);
    number_play_order_and_sum_distances();
}
