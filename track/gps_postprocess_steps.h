#pragma once
// The steps of process_gps_data and the arithmetic they share. Only the post-processing
// files include this; everyone else calls process_gps_data.
//
// "The sequence" below is the points of all blocks in use that have points, block by block
// and point by point; state carried along it passes from a block's last point to the first
// point of the next block with points.

#include "shared_tables.h"
#include "usable_position.h"

#include <cstdint>

constexpr double kLongitudeJumpDeg = 5.0; // between neighbours in the sequence
constexpr double kOutOfScopeJumpKm = 5.0; // great-circle, between neighbours
constexpr float kMaxGoodSpeedKmh = 500.0f;
constexpr uint32_t kTimeLapseMinSpacing = 5; // seconds between the last three fixes
constexpr uint32_t kTimeLapseMaxSpacing = 18;
// Sorted, a block's good times part into groups wherever two neighbours lie further apart than
// this: half a day, far more than any pause within one recording, far less than a wrong day.
constexpr int64_t kTimeGroupGapSeconds = 12 * 3600;

// A duration in whole seconds, truncated toward zero; -1 when it is unknown (negative or
// not a number), at most INT32_MAX.
int32_t whole_seconds(float duration);
// A time computed in 64 bits, kept inside the range of a stored time.
int32_t saturated_time(int64_t time);

// An end-stamped block's times counted from the start of the clip.
void shift_end_stamped_times(MovieBlock &block);
// Marks bad times and null positions, flags longitude jumps and detects time-lapse
// spacing at the end of each block; then, where a block's good times part into groups more
// than kTimeGroupGapSeconds apart, marks bad every time outside the group of true times: the
// group nearest the video file's last-modified time (distance 0 when that falls inside it),
// or without a usable file date the group holding most times, the later one at a tie.
void check_point_validity();
// Every point without a good time and position takes them from a good neighbour.
void fill_back_bad_points(MovieBlock &block);
// Repairs zero positions and impossible speeds, then measures dist, bearing,
// totalDist and maxSpeed along the sequence.
void repair_positions_and_measure();
// One point per missing second in front of a track whose span (last time - first time + 1)
// is shorter than its video.
void add_front_fillers(MovieBlock &block);
