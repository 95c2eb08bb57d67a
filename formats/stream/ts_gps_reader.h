#pragma once
// The GPS fixes of dashcams that record MPEG transport streams (".TS"): the camera puts one
// GPS record into each 188-byte transport packet of PID 0x0300 that starts a payload unit,
// at fixed offsets of the packet, in one of five layouts chosen by the camera type.

#include "gps_points.h"

#include <cstdint>
#include <functional>

class QIODevice;
class ReaderProgress;

constexpr int kTsPacketBytes = 188;

// The camera types of this reader:
//   BLUESKYSEA_B4K_TS   record spread over the GPS packet and the next one
//   VIOFO_A119G_V3_TS   record at packet offset 10
//   INNOVV_K5_TS        no date: one fix per second counted from the file date
//   INNOVV_K3_TS        record at packet offset 10
//   INNOVV_K2_TS        record at packet offset 120

// Whether the 188 bytes are a GPS packet whose record the type can read: sync byte 0x47, no
// transport error, payload unit start, PID 0x0300 (the priority bit ignored), a payload that
// does not begin with a PES start code (00 00 01: audio or video), and no adaptation field
// reaching into the record's first byte.
bool is_ts_gps_packet(const char *packet, int cameraType);

// The record of the GPS packet as the reader stores it (kPointFix): seconds since 1970 UTC (0
// for a date that does not parse), position, speed in km/h. BLUESKYSEA_B4K_TS also reads next,
// the packet that follows it in the file. INNOVV_K5_TS has no date: its time stays 0.
GpsPoint parse_ts_gps_record(int cameraType, const char *packet, const char *next);

// Walks the file's packets from its start, 188 bytes back to back, handing each GPS record to
// onFix (false from it ends the walk). Once the stream's program tables declare PID 0x0300 an
// audio or video stream, its packets are no GPS packets. The walk ends at the end of the file, at a packet cut
// short, or at a packet that does not begin with 0x47 (the packet boundary is lost); for BLUESKYSEA_B4K_TS
// also when the packet after a GPS packet is missing or does not begin with 0x47. That packet is
// taken as part of the record and not examined as a packet of its own. Returns the records handed
// on.
int walk_ts_gps_packets(QIODevice &file, int cameraType, const std::function<bool(const GpsPoint &)> &onFix);

// Reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache before and after
// each block). INNOVV_K5_TS marks every block it reads end-stamped. No distances, presence flags 0.
void load_gps_data_TS(ReaderProgress &progress, int cameraType, int n);
