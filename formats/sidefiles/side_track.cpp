/*
 * Collects fixes in memory, each measured against the one stored before it, and copies the
 * finished track with its totals into a block in one step.
 */
#include "side_track.h"

#include "geodesy.h"
#include "shared_tables.h"

bool SideTrack::add(GpsPoint fix, unsigned carries, Speed speed)
{
    ++fixesRead_;
    // Comes before the room check, so a repeat never marks the track as cut. After a stored 100,
    // the times 100, 101, 101, 102 store 101 and 102.
    if (last_.valid && fix.time == last_.time)
        return false;
    if (points_.size() >= kMaxPoints) {
        cut_ = true;
        return false;
    }
    // last_ may still hold the previous video's fix, so the first fix gets zeros instead of the
    // gap between two videos.
    if (points_.isEmpty()) {
        fix.dist = 0.0;
        fix.bearing = 0.0;
        if (speed == Speed::FromFixes)
            fix.speed = 0.0f;
    } else {
        double dist = 0.0, bearing = 0.0, kmh = 0.0;
        compute_distance_speed_bearing(uint32_t(last_.time), uint32_t(fix.time), &dist, &bearing, &kmh, last_.lat,
                                       last_.lon, fix.lat, fix.lon);
        fix.dist = dist;
        fix.bearing = bearing;
        if (speed == Speed::FromFixes)
            fix.speed = float(kmh);
    }
    fix.cumDist = 0.0;
    points_.append(fix);
    totalDist_ += fix.dist;
    carries_ |= carries;
    last_ = {true, fix.time, fix.lat, fix.lon};
    return true;
}

void SideTrack::store(MovieBlock &block) const
{
    for (int k = 0; k < points_.size(); ++k)
        write_point(block, k, points_.at(k));
    block.nPoints = points_.size();
    // A fix refused for want of room tells that the track was cut, as room_for_point does.
    block.cutAtMaxPoints = cut_;
    block.totalDist = totalDist_;
    block.hasAlt = carries_ & kCarriesAlt;
    block.hasSats = carries_ & kCarriesSats;
    block.hasHdop = carries_ & kCarriesHdop;
    block.hasGforce = carries_ & kCarriesGforce;
}
