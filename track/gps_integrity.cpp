// The checks that only find and mark: out-of-scope points, bad times, null positions,
// longitude jumps, and the time-lapse spacing of a block.

#include "gps_postprocess.h"

#include "geodesy.h"
#include "gps_points.h"
#include "gps_postprocess_steps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double distance_km(const MovieBlock &b, int p, int q)
{
    return haversine_km(b.lat[p] * kDegToRad, b.lon[p] * kDegToRad, b.lat[q] * kDegToRad, b.lon[q] * kDegToRad);
}

// Point `to` := point `from` + (point `from` - point `before`), for lat, lon and speed.
void extrapolate(MovieBlock &b, int before, int from, int to)
{
    b.lat[to] = b.lat[from] + (b.lat[from] - b.lat[before]);
    b.lon[to] = b.lon[from] + (b.lon[from] - b.lon[before]);
    b.speed[to] = float(double(b.speed[from]) + (double(b.speed[from]) - double(b.speed[before])));
}

void set_midpoint(MovieBlock &b, int a, int mid, int c)
{
    b.lat[mid] = (b.lat[a] + b.lat[c]) * 0.5;
    b.lon[mid] = (b.lon[a] + b.lon[c]) * 0.5;
    b.speed[mid] = float((double(b.speed[a]) + double(b.speed[c])) * 0.5);
}

// Three equal spacings of 5 to 18 s at the end of a block mean one fix per video second of
// a time-lapse recording. Unsigned differences: a decreasing time never qualifies.
void detect_time_lapse(MovieBlock &b, int n)
{
    if (n < 3)
        return;
    const int32_t t1 = b.time[n - 3];
    const int32_t t2 = b.time[n - 2];
    const int32_t t3 = b.time[n - 1];
    if (t1 == kBadGpsTime || t2 == kBadGpsTime || t3 == kBadGpsTime)
        return;
    const uint32_t early = uint32_t(t2) - uint32_t(t1);
    const uint32_t late = uint32_t(t3) - uint32_t(t2);
    if (early == late && late >= kTimeLapseMinSpacing && late <= kTimeLapseMaxSpacing)
        b.timeLapseFactor = int32_t(late);
}

// The middle of the good times of a block (the mean of the two middle ones for an even count),
// in 64 bits; false when no time is good. times is scratch room of the block's size.
bool median_good_time(const MovieBlock &b, int n, std::vector<int32_t> &times, double *median)
{
    times.clear();
    for (int i = 0; i < n; ++i)
        if (!is_bad_gps_time(b.time[i]))
            times.push_back(b.time[i]);
    if (times.empty())
        return false;
    const size_t half = times.size() / 2;
    std::nth_element(times.begin(), times.begin() + long(half), times.end());
    const double upper = double(times[half]);
    if (times.size() % 2 != 0) {
        *median = upper;
        return true;
    }
    const double lower = double(*std::max_element(times.begin(), times.begin() + long(half)));
    *median = (lower + upper) / 2.0;
    return true;
}

// A record dated far from the rest of its video (a clock that jumped, a record of another
// recording) is no time of this video: a time further from the block's median than the
// video's length (in real seconds, a time-lapse video's factor applied) plus a minute is bad.
// When no good time of the block stays within reach of its median, the block has no time that
// its points agree on: it keeps no points (false).
bool mark_times_far_from_the_block(MovieBlock &b, int n, std::vector<int32_t> &times)
{
    const int32_t seconds = whole_seconds(b.duration);
    double median = 0.0;
    if (seconds < 0 || !median_good_time(b, n, times, &median))
        return true;
    const double reach = double(seconds) * std::max(1, int(b.timeLapseFactor)) + kTimeSlackSeconds;
    bool anyKept = false;
    bool anyMarked = false;
    for (int i = 0; i < n; ++i) {
        if (is_bad_gps_time(b.time[i]))
            continue;
        if (std::fabs(double(b.time[i]) - median) > reach) {
            b.time[i] = kBadGpsTime;
            anyMarked = true;
        } else {
            anyKept = true;
        }
    }
    if (anyMarked)
        b.integrityFlags |= IntegrityBadTime;
    if (anyMarked && !anyKept) {
        b.nPoints = 0;
        return false;
    }
    return true;
}

} // namespace

void correct_out_of_scope_points(int block)
{
    if (block < 0 || block >= kMaxBlocks)
        return;
    MovieBlock &b = blocks[block];
    const int n = point_count(b);
    if (n < 3)
        return;

    if (distance_km(b, 0, 1) > kOutOfScopeJumpKm && distance_km(b, 1, 2) < kOutOfScopeJumpKm) {
        extrapolate(b, 2, 1, 0);
        b.integrityFlags |= IntegrityFirstOutOfScope;
    }
    for (int i = 0; i + 3 < n; ++i) {
        if (distance_km(b, i, i + 1) > kOutOfScopeJumpKm && distance_km(b, i, i + 2) < kOutOfScopeJumpKm) {
            set_midpoint(b, i, i + 1, i + 2);
            b.integrityFlags |= IntegrityInnerOutOfScope;
        }
    }
    const int m = n - 1;
    if (distance_km(b, m - 2, m - 1) < kOutOfScopeJumpKm && distance_km(b, m - 1, m) > kOutOfScopeJumpKm) {
        extrapolate(b, m - 2, m - 1, m);
        b.integrityFlags |= IntegrityLastOutOfScope;
    }
}

void check_point_validity()
{
    std::vector<int32_t> times;
    times.reserve(size_t(kMaxPoints));
    bool havePrevious = false;
    double previousLon = 0.0;
    for (int bi = 0; bi < used_block_count(); ++bi) {
        MovieBlock &b = blocks[bi];
        const int n = point_count(b);
        const bool hadPrevious = havePrevious;
        const double lonBefore = previousLon;
        for (int i = 0; i < n; ++i) {
            if (is_null_position(b.lat[i], b.lon[i]))
                b.integrityFlags |= IntegrityNullPosition;
            if (is_bad_gps_time(b.time[i])) {
                b.time[i] = kBadGpsTime;
                b.integrityFlags |= IntegrityBadTime;
            }
            if (havePrevious && std::fabs(b.lon[i] - previousLon) > kLongitudeJumpDeg) {
                if (b.time[i] == kBadGpsTime)
                    b.integrityFlags |= IntegrityBadTimeAtJump;
                b.integrityFlags |= IntegrityLongitudeJump;
            }
            previousLon = b.lon[i];
            havePrevious = true;
        }
        detect_time_lapse(b, n);
        if (!mark_times_far_from_the_block(b, n, times)) {
            // An emptied block is no neighbour of the next one's first point.
            havePrevious = hadPrevious;
            previousLon = lonBefore;
        }
    }
}
