#pragma once
// The GPS fixes of Novatek-family videos: one fix per "free" box tagged "GPS ", listed by the
// "gps " table in "moov", as 32-bit time and date fields, ddmm.mmmm floats and a speed in knots.

#include "gps_points.h"

#include <cstdint>

class QIODevice;
class ReaderProgress;

// Reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache before and
// after each block; distances carried from video to video). cameraType is the classifier's
// answer (novatek_type.h); some of these cameras keep RMC sentences instead, and for them the
// whole load goes to the tag reader at the first video that has to be read.
void load_gps_data_novatek(ReaderProgress &progress, int cameraType, int n);

// Reads the fix of the box at boxOffset (its size word) from the record bytes that follow it:
// its time (seconds since 1970 UTC; 0 for a date that does not parse), position and speed in
// km/h (kPointFix). A day outside 1 .. 31 becomes fileDay. Bytes past the end of the file read
// as zeros.
GpsPoint read_novatek_fix(QIODevice &file, int64_t boxOffset, int cameraType, int fileDay);
