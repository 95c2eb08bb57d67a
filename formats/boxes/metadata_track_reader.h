#pragma once
// The GPS fixes of cameras whose MP4 files carry a metadata track announced by the text
// "DashCam MetaData" (Vantrue N2S): one record per chunk of that track, at the chunk offsets
// of the track's "stco" table.

#include <cstdint>

struct GpsPoint;
class QIODevice;
class ReaderProgress;

// Reads blocks 0 .. n - 1 under the reader frame, one point per chunk in table order, each
// block's cache file written right after it.
void load_gps_data_vantrueN2S(ReaderProgress &progress, int n);

// Reads the record of the chunk at offset c: time in seconds since 1970 UTC (0 for a date that
// does not parse), position, speed in km/h (kPointFix). False when its 133 bytes do not lie
// wholly inside the file.
bool read_metadata_track_fix(QIODevice &file, uint64_t c, GpsPoint *fix);
