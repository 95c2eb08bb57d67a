#pragma once
// Whether a stored point has a position: the one rule the readers, the repairs after a load,
// the map and the exports share. A camera without a fix writes 0, 0; a damaged or foreign
// video gives coordinates beyond the poles or not a number at all.
//
// Who uses which:
//   is_possible_position     the readers' point store, the exports (track points, geotags)
//   both_coordinates_zero    the readers (a track with any position), the map's marker, the repairs
//   neither_coordinate_zero  the repairs (the fix that a point at 0, 0 takes)
//   is_null_position         the GPS cache, the integrity checks, the time repairs (the sum test)

// How near 0 a coordinate counts as 0. 1e-7 degree is about a centimetre: the finest unit
// any camera stores, and far below what a GPS receiver resolves.
constexpr double kNullTolerance = 1e-7; // degrees

// Latitude and longitude finite and within ±90° and ±180°.
bool is_possible_position(double lat, double lon);
// Both coordinates within kNullTolerance of 0 ("null island"): the position a camera writes
// without a fix. Not a number is never zero.
bool both_coordinates_zero(double lat, double lon);
// Neither coordinate within kNullTolerance of 0: a fix that no "no fix" value can be mistaken
// for (a point on the equator or the prime meridian does not count).
bool neither_coordinate_zero(double lat, double lon);
// The sum test: |lat + lon| < kNullTolerance (so lat = -lon counts as null too).
bool is_null_position(double lat, double lon);
