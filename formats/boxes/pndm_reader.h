#pragma once
// The GPS fixes of cameras that keep them as "PNDM" packets of a subtitle stream (Garmin):
// ffprobe lists the packets with their byte positions and times, and each fix is read
// straight from the video at its packet's position.

#include "gps_points.h"

#include <cstdint>

class QIODevice;
class ReaderProgress;

// Reads blocks 0 .. n - 1 under the reader frame: one point per whole second of packet time
// (its first packet), dated from the video file's clock (the recording's end: the blocks are
// end-stamped); speeds in the camera's unit until the speed-unit pass scales them, after
// which every block's cache file is written.
void load_gps_data_garmin(ReaderProgress &progress, int n);

// Reads the fix of the packet at byte position pos (big-endian: speed at +10, latitude and
// longitude at +14 and +18 in units of 180 / 2^31 degree) into speed (as the camera wrote it),
// lat and lon (degrees; 0 when the camera had no fix); its time is the packet's, which the
// packet listing gives. False when those 22 bytes do not lie wholly inside the file.
bool read_pndm_fix(QIODevice &file, uint64_t pos, GpsPoint *fix);
