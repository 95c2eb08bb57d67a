#pragma once
// Cameras that list their GPS boxes like the Novatek family (a "gps " table in "moov" listing
// "free" boxes tagged "GPS ", one fix per box) but write a record of their own inside the box:
// JUNSUN S590 (fixed fields 64 bytes in, longitude first), DOD RC500S (big-endian sample
// groups), Azdome G63H and BT07 (masked text with G-sensor values, speed unit told from the
// data) and AKASO (two layouts told apart by the year).
//
// Each reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache). A box
// whose record is cut short by the end of the file gives no point.

#include "gps_points.h"

#include <cstdint>

class QIODevice;
class ReaderProgress;

void load_gps_data_junsun_s590(ReaderProgress &progress, int n);
void load_gps_data_dodrc500s(ReaderProgress &progress, int n);
void load_gps_data_azdome(ReaderProgress &progress, int n);
void load_gps_data_akaso(ReaderProgress &progress, int n);

// One box's fix as a reader stores it: time (seconds since 1970 UTC; 0 for a date that does not
// parse), position and speed (km/h; Azdome: the camera's unit), and the G-sensor values of
// Azdome.
struct BoxFix : GpsPoint {
    bool stored = false; // false: no point (record cut short, no dated sample)
};

// The fix of the box at boxOffset (its size word) for each camera.
BoxFix read_junsun_s590_fix(QIODevice &file, int64_t boxOffset);
BoxFix read_dodrc500s_fix(QIODevice &file, int64_t boxOffset);
BoxFix read_azdome_fix(QIODevice &file, int64_t boxOffset);
BoxFix read_akaso_fix(QIODevice &file, int64_t boxOffset);
