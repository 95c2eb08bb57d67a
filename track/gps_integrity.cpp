// The checks that only find and mark: out-of-scope points, bad times (wrong dates among
// them), null positions, longitude jumps, and the time-lapse spacing of a block.

#include "gps_postprocess.h"

#include "geodesy.h"
#include "gps_points.h"
#include "gps_postprocess_steps.h"

#include <QDateTime>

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

// A run of a block's good times in which no two neighbours lie more than
// kTimeGroupGapSeconds apart.
struct TimeGroup {
    int32_t first = 0;
    int32_t last = 0;
    int count = 0;
};

// The block's good times, sorted and parted into groups wherever two neighbours lie more than
// kTimeGroupGapSeconds apart, earliest group first. times is scratch room.
void group_good_times(const MovieBlock &b, int n, std::vector<int32_t> &times, std::vector<TimeGroup> &groups)
{
    times.clear();
    groups.clear();
    for (int i = 0; i < n; ++i)
        if (!is_bad_gps_time(b.time[i]))
            times.push_back(b.time[i]);
    std::sort(times.begin(), times.end());
    for (const int32_t t : times) {
        if (groups.empty() || int64_t(t) - int64_t(groups.back().last) > kTimeGroupGapSeconds)
            groups.push_back({t, t, 0});
        groups.back().last = t;
        ++groups.back().count;
    }
}

// The video file's own date in seconds since 1970, which the camera's clock set as it wrote
// the file; false when the file has none that a recording could carry.
bool usable_file_date(const MovieBlock &b, int64_t *date)
{
    const QDateTime modified = b.movieFile.lastModified();
    if (!modified.isValid())
        return false;
    *date = modified.toSecsSinceEpoch();
    return *date >= kFirstGoodGpsTime;
}

int64_t distance_to(const TimeGroup &g, int64_t date)
{
    if (date < g.first)
        return int64_t(g.first) - date;
    if (date > g.last)
        return date - int64_t(g.last);
    return 0;
}

// The group of the block's true times: the one nearest the video file's date, else (or
// between two as near) the one holding most times, the later one at a tie.
const TimeGroup &true_time_group(const MovieBlock &b, const std::vector<TimeGroup> &groups)
{
    int64_t date = 0;
    const bool dated = usable_file_date(b, &date);
    size_t best = 0;
    for (size_t g = 1; g < groups.size(); ++g) {
        const int64_t distance = dated ? distance_to(groups[g], date) : 0;
        const int64_t bestDistance = dated ? distance_to(groups[best], date) : 0;
        if (distance < bestDistance || (distance == bestDistance && groups[g].count >= groups[best].count))
            best = g;
    }
    return groups[best];
}

// Wrong dates come in runs: records written before the clock was set, a date that did not
// roll over at midnight, a record of another recording. Such a run lies far from the true
// times, which are the group nearest the video file's own date; every time of the other
// groups is bad. The span of the true times is never judged: a time-lapse video, or a side
// file that logged longer than its clip, rightly spans far more than the video lasts.
void mark_times_of_wrong_groups(MovieBlock &b, int n, std::vector<int32_t> &times, std::vector<TimeGroup> &groups)
{
    group_good_times(b, n, times, groups);
    if (groups.size() < 2)
        return;
    const TimeGroup &kept = true_time_group(b, groups);
    for (int i = 0; i < n; ++i) {
        if (is_bad_gps_time(b.time[i]) || (b.time[i] >= kept.first && b.time[i] <= kept.last))
            continue;
        b.time[i] = kBadGpsTime;
        b.integrityFlags |= IntegrityBadTime;
    }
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
    std::vector<TimeGroup> groups;
    bool havePrevious = false;
    double previousLon = 0.0;
    for (int bi = 0; bi < used_block_count(); ++bi) {
        MovieBlock &b = blocks[bi];
        const int n = point_count(b);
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
        mark_times_of_wrong_groups(b, n, times, groups);
    }
}
