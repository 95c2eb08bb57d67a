#pragma once
// The GPS records that many cameras keep in "free" boxes tagged "GPS " (the text "freeGPS" in
// the file) with layouts of their own. The camera type says how the records are found (one of
// four tables or the "freeGPS" texts themselves), how a record is laid out, its speed unit and
// where its time comes from.

#include "gps_points.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

class QIODevice;
class ReaderProgress;

// Reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache; distances
// carried from video to video). cameraType is one of the freeGPS camera types (NOVATEK ..
// REXING_V1P, INNOVV_K5, INNOVV_K5V2, CROSSTOUR_CR750 .. WHEELWITNESS_HD_PRO_PLUS, REDTIGER_F7N,
// VIOFO_A229, TRANSCEND_DP250); any other reads nothing. The cache files are written for every
// block after the loop; NOVATEK, VANTRUE_N2, PDG55H and WHEELWITNESS_HD_PRO_PLUS first decide
// their speed unit from the data; INNOVV_K5 and INNOVV_K5V2 are end-stamped and dated from the
// file date.
void load_gps_data_freeGPS(ReaderProgress &progress, int cameraType, int n);

// The record offsets (E) of a video for the camera type, in table or file order, at most
// capacity; 0 for a type the reader does not know.
int freegps_entries(const QString &path, int cameraType, uint64_t *entries, int capacity);

// What a record's time is formed from besides its own fields.
struct FreeGpsDates {
    int64_t fileBase = 0; // the file-date base (INNOVV_K5, INNOVV_K5V2: + the entry's index)
    int referenceDay = 1; // replaces a day outside 1 .. 31 of the two-digit-year layout
};

// time in seconds since 1970 UTC (0 for a date that does not parse), position, and speed in
// km/h or the camera's unit for the types whose unit is decided later (kPointFix).
struct FreeGpsFix : GpsPoint {
    bool stored = false; // false: the record gives no point (cut short, no dated sample)
};

// The fix of entry k (offset entry) of a video of the camera type.
FreeGpsFix read_freegps_fix(QIODevice &file, uint64_t entry, int k, int cameraType, const FreeGpsDates &dates);
