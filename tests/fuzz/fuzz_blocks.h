#pragma once
// What the targets that run a whole reader share: the point arrays and the cache set up once,
// the input file as the load's one video, and the checks every reader's stored points must pass.

#include <QString>

class ReaderProgress;
struct MovieBlock;

// The point arrays (allocated on the first call) and no GPS cache, so that every input is read
// from its bytes. False when the arrays could not be had: the target then runs nothing.
bool fuzz_blocks_ready();

// The load holds one block, fresh, whose video is the file at path.
void fuzz_one_movie_block(const QString &path);
// The same, then a camera reader's load of that one block, without progress shown; the block
// must then pass fuzz_check_camera_points.
void fuzz_read_one_video(const QString &path, void (*reader)(ReaderProgress &, int));

// The values of a point that a check requires finite.
enum FuzzPointValue : unsigned {
    kFuzzLat = 1u << 0,
    kFuzzLon = 1u << 1,
    kFuzzSpeed = 1u << 2,
    kFuzzGforceX = 1u << 3,
    kFuzzGforceY = 1u << 4,
    kFuzzGforceZ = 1u << 5,
    kFuzzDist = 1u << 6,
    kFuzzBearing = 1u << 7,
    kFuzzPosition = kFuzzLat | kFuzzLon,
    kFuzzFix = kFuzzPosition | kFuzzSpeed,
    kFuzzGforces = kFuzzGforceX | kFuzzGforceY | kFuzzGforceZ,
};

// count lies within 0 .. kMaxPoints, and the values named by `values` of points 0 .. count - 1
// of b are finite.
void fuzz_check_points(const MovieBlock &b, int count, unsigned values);
// The same over the points the block holds.
void fuzz_check_points(const MovieBlock &b, unsigned values = 0);
// The same, and every point is one that a camera reader may hand on (is_possible_point), as
// the camera reader frame leaves them.
void fuzz_check_camera_points(const MovieBlock &b, unsigned values = 0);
