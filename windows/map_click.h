#pragma once
// Click-To-Go on the map: the track point nearest to a clicked position and the playback
// position that shows it.

#include <QtGlobal>

struct MovieBlock;

struct NearestTrackPoint {
    bool found = false;
    int block = -1;
    int point = -1;
};

// Over the enabled videos with points, in table order, the point of smallest central angle to
// the click (spherical law of cosines, cosine clamped to [-1, 1] so that a click exactly on a
// point finds it); on a tie the earlier video and point win. Points that are not finite are
// never chosen. Not found when no enabled video has a usable point.
NearestTrackPoint nearest_track_point(const MovieBlock *table, int count, double latClick, double lonClick);

// Player position (ms) of a point: the seconds since the video's first point, divided by its
// time-lapse factor, plus the current video's file offset less the GPS time offset; never
// before the start of the video.
qint64 click_to_go_position_ms(const MovieBlock &block, int point, int movieTimeOffset, int timeOffset);
