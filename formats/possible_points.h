#pragma once
// The points a camera reader may hand on. A damaged or hostile video, or a neighbouring
// camera's video read in the wrong layout, gives numbers that no vehicle reaches: a latitude
// of 1e23, a speed of 1e10 km/h. Such a point is never stored, and a block whose points hold
// neither a time nor a position gives "no GPS" instead of a track at 0, 0. Every reader's
// points pass here: the camera reader frame and the readers that take a whole load over.

struct MovieBlock;

// Faster than any vehicle a dash camera rides in.
constexpr double kMaxPossibleSpeedKmh = 2000.0;

// A possible position and a finite speed of at most kMaxPossibleSpeedKmh either way.
bool is_possible_point(double lat, double lon, float speed);

// What the records of a layout promise beyond a possible position and speed.
struct PointRule {
    // The records carry a date or a time of their own: a block none of whose points has a good
    // time is a block without points. Bytes that are not the layout's (a video's frames, a
    // neighbouring camera's records) give positions that look like fixes, but never a date.
    bool needsTime = false;
    // The speed field may hold a negative speed. Where it holds none, a negative speed is bytes
    // that were no record, and the record is no point.
    bool negativeSpeeds = true;
};

// Removes every impossible point of the block (the later points move up with all their
// values); then a block none of whose points has a good time or a position other than 0, 0
// (with needsTime: none of whose points has a good time) is left without points. Points that a
// reader stores for a record without a fix (0, 0 with a good time, or a position without one)
// stay.
void keep_possible_points(MovieBlock &block, const PointRule &rule = PointRule());
// The same for blocks 0 .. nBlocks - 1: where a reader stores outside the camera reader frame.
void keep_possible_points_of_load();
