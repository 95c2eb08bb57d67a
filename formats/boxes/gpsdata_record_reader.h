#pragma once
// The GPS fixes of cameras that store one "GPSDATA," text record per fix inside the video and
// list the records' offsets in the box marked 01 F0 "gps " 00 00 near the start (Miofive S1).

#include <QByteArray>

#include <cstdint>

class ReaderProgress;

// Reads blocks 0 .. n - 1 under the reader frame: point k belongs to record k, so a block has
// as many points as its table lists records (at most kMaxPoints); a record whose window holds
// no readable fix is a point of zero time, position and speed. The cache file is written for
// the blocks whose table was found.
void load_gps_data_miofive_s1(ReaderProgress &progress, int n);

struct GpsdataFix {
    int32_t time = 0; // seconds since 1970 UTC; 0 for a date that does not parse
    double lat = 0.0;
    double lon = 0.0;
    float speed = 0.0f; // km/h
};
// The first "GPSDATA," record of a window's text (which ends at its first NUL byte), all
// fields zero when there is none.
GpsdataFix parse_gpsdata_record(const QByteArray &window);
