#pragma once
// The track of one XML side file (GPX, DTS) as it is read: fixes in document order, each
// with the distance and bearing from the fix stored before it, a fix that repeats the whole
// second of the last stored one passed over. The track is built apart from the block and
// stored only once the whole file has been read, so that a file found damaged at its end
// leaves the block as it was.

#include "gps_points.h"

#include <QVector>

#include <cstdint>

// The last fix stored during one reader call, across videos: a video's first fix is passed
// over too when it repeats the second of the previous video's last fix.
struct LastStoredFix {
    bool valid = false;
    int32_t time = 0;
    double lat = 0.0;
    double lon = 0.0;
};

// What a fix carries besides time and position; the block's presence flags are the union
// over its stored fixes.
enum FixCarries : unsigned {
    kCarriesNothing = 0,
    kCarriesAlt = 1,
    kCarriesSats = 2,
    kCarriesHdop = 4,
    kCarriesGforce = 8,
};

class SideTrack
{
public:
    explicit SideTrack(const LastStoredFix &last) : last_(last) { }

    // Speed of a fix: from the file, or computed from the previous stored fix (0 for the
    // first fix of the track).
    enum class Speed { FromFile, FromFixes };

    // Adds the fix (time, position and what carries says) unless its time repeats the last
    // stored second or the track already holds kMaxPoints fixes; dist and bearing (and the
    // speed when asked for) are computed here. Returns whether it was stored.
    bool add(GpsPoint fix, unsigned carries, Speed speed);

    int size() const { return points_.size(); }
    // Fixes handed to add, stored or passed over: what the file held that reads as a fix.
    int fixes_read() const { return fixesRead_; }
    const QVector<GpsPoint> &points() const { return points_; }
    unsigned carries() const { return carries_; }
    // The last stored fix after this track, to hand to the next video's track.
    const LastStoredFix &last() const { return last_; }

    // Writes the fixes to block 0 .. size-1, nPoints, totalDist, the four presence flags and
    // cutAtMaxPoints (whether a fix was refused because the track was full).
    void store(MovieBlock &block) const;

private:
    LastStoredFix last_;
    QVector<GpsPoint> points_;
    int fixesRead_ = 0;
    double totalDist_ = 0.0;
    unsigned carries_ = kCarriesNothing;
    bool cut_ = false;
};
