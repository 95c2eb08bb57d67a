#pragma once
// The unit in which a camera recorded its speeds, told from the speeds that the recorded
// positions and times imply. Many cameras write a speed field without its unit.

#include <QVector>

// Published conversions to km/h.
constexpr double kKmhPerMph = 1.60934; // km per statute mile
constexpr double kKmhPerKnot = 1.852;  // km per nautical mile

// Over the given movie blocks with at least two points: every consecutive pair whose speed
// from positions and times lies strictly between 10 and 300 km/h adds that speed and the mean
// of the pair's recorded speeds. With r = mean computed / mean recorded the factor to km/h is
// 1.0 for r <= 1.2 (and when no pair counts), 1.60934 for r <= 1.7, 1.852 above.
double detect_speed_unit_factor(const QVector<int> &blockIndices);
// The same over blocks 0 .. n - 1.
double detect_speed_unit_factor(int n);
// Multiplies the recorded speeds of the given blocks by factor (in double precision) unless it
// is 1.0 within 1e-7.
void apply_speed_unit_factor(const QVector<int> &blockIndices, double factor);
