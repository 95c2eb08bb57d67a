#pragma once
// The clean-up of every GPS track after a load: repairs of bad times, positions and speeds,
// the time-lapse factor, filler points, sorting, distances and bearings, the play order and
// the cumulative distances. Each repair leaves its IntegrityCheck bit in the block's
// integrityFlags; nothing here talks to the user. GUI thread only, in place on `blocks`.

#include <cstdint>

// 1999-01-01 00:00:00 UTC: no dash camera recorded before it, so an earlier time is bad.
constexpr int32_t kFirstGoodGpsTime = 915148800;
// How a bad time is stored once it has been found.
constexpr int32_t kBadGpsTime = -1;

// Bits of MovieBlock::integrityFlags: bit 1 << (n - 1) is IntegrityCheck #n, whose text is
// integrityMessages[n - 1].
enum IntegrityCheck : uint32_t {
    IntegrityUnsorted = 1u << 0,         // #1 sorting by time moved a point
    IntegrityBadTime = 1u << 1,          // #2 a time before 1999
    IntegrityNullPosition = 1u << 2,     // #3 lat + lon is zero
    IntegrityBadTimeAtJump = 1u << 3,    // #4 a longitude jump at a point with a bad time
    IntegrityLongitudeJump = 1u << 4,    // #5 more than 5 degrees of longitude between points
    IntegrityArtificialTime = 1u << 5,   // #6 has a text, never found
    IntegrityBackfilled = 1u << 6,       // #7 took the time and position of a later good point
    IntegrityZeroPosition = 1u << 7,     // #8 took the last good position
    IntegrityBadSpeed = 1u << 8,         // #9 took the last good speed
    IntegrityFrontFiller = 1u << 9,      // #10 filler points put in front of the track
    IntegrityFirstOutOfScope = 1u << 10, // #11 first point extrapolated
    IntegrityInnerOutOfScope = 1u << 11, // #12 interior point replaced by a midpoint
    IntegrityLastOutOfScope = 1u << 12,  // #13 last point extrapolated
};

// Runs every repair and derivation over blocks 0 .. nBlocks - 1, once per load, after the
// readers have stored the points and the video analysis the durations. Afterwards mBlock
// lists every block in index order and nMBlocks equals nBlocks.
void process_gps_data();

// Replaces a first, interior or last point lying more than 5 km off a track whose other
// points agree (needs three points).
void correct_out_of_scope_points(int block);

// config.gforceMax / gforceMin per axis over every block with G-sensor data and points;
// -1,000,000 and 1,000,000 when there is none.
void compute_gsensor_ranges();

// Stable sort of one block's points by time; true when any point moved.
bool sort_gps_points(int block);

// Subtracts hours (truncated to whole seconds) from every time but kBadGpsTime in every
// block in use. Called with the old offset negated and then the new one when the user
// changes the UTC offset, so loaded tracks follow without a reload.
void shift_gps_times(float hours);

bool is_bad_gps_time(int32_t time);
