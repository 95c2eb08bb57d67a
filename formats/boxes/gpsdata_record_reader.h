#pragma once
// The GPS fixes of cameras that store one "GPSDATA," text record per fix inside the video and
// list the records' offsets in the box marked 01 F0 "gps " 00 00 near the start (Miofive S1).

#include "gps_points.h"

#include <QByteArray>

#include <cstdint>

class ReaderProgress;

// Reads blocks 0 .. n - 1 under the reader frame: point k belongs to record k, so a block has
// as many points as its table lists records (at most kMaxPoints); a record whose window holds
// no readable fix is a point of zero time, position and speed. The cache file is written for
// the blocks whose table was found.
void load_gps_data_miofive_s1(ReaderProgress &progress, int n);

// The first "GPSDATA," record of a window's text (which ends at its first NUL byte): time in
// seconds since 1970 UTC (0 for a date that does not parse), position, speed in km/h
// (kPointFix); all these zero when there is none.
GpsPoint parse_gpsdata_record(const QByteArray &window);
