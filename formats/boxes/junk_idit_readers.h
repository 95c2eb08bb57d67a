#pragma once
// MP4 cameras that keep their GPS track outside any "gps " box:
// - Garmin DC20 ("VDO_" videos): a "JUNK" header near the start points to a track of 38-byte
//   records (positions in 1/11930464 degree, times in seconds since 1970, whole-number speeds
//   whose unit, km/h or mph, the data of the whole load decides);
// - Cobra CDR855BT: the date text of a top-level "IDIT" box, then one 32-byte record a second up
//   to a "gsea" box;
// - LAMAX: masked 311-byte text records after the "IDIT" box, with G-sensor values; the speed
//   unit decided from the data.
// Each reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache).

#include <QByteArray>
#include <QString>

#include <cstdint>

class ReaderProgress;

// The DC20's header: the first "JUNK" near the start of the file, taken only as an MP4 box that
// holds the whole header (find_mp4_box_near_start) — never an AVI's "JUNK" chunk. The offset of
// its type characters; 0 when the video has none.
uint64_t find_dc20_junk_box(const QString &path);

// junkOffset is where the probe found "JUNK" in its video; every video's own header is looked
// for the same way in that video (the headers need not sit at one offset in every video), and
// a video without one keeps no points.
void load_gps_data_garminDC20(ReaderProgress &progress, uint64_t junkOffset, int n);
void load_gps_data_cobraCDR855BT(ReaderProgress &progress, int n);
void load_gps_data_lamax(ReaderProgress &progress, int n);

// The Cobra records of an IDIT payload (the bytes after the "IDIT" type): the count up to the
// "gsea" end mark, 0 when the mark is not met within 9999 records or the bytes; at most
// capacity are decoded into lat (degrees), lon and speed (km/h), without the range repairs.
struct CobraRecords {
    int32_t start = 0; // the date text as seconds since 1970 UTC; 0 when it does not parse
    int count = 0;     // records before the end mark (may exceed capacity)
};
CobraRecords scan_cobra_records(const QByteArray &payload, double *lat, double *lon, float *speed, int capacity);
