#pragma once
// Cameras that mark their front videos "...A.MP4"/"...A.MOV" and their rear videos "...B.MP4"/
// "...B.MOV" after a date-time and a sequence number, and keep their fixes in the front videos
// as 44-byte records in "free" boxes tagged "GPS ", listed by a "gps " table in "moov". The
// first box's layout word says how the records lie: 264 means the camera keeps RMC sentences
// instead; 424 means that records in the alternative layout carry a long prefix. The names and
// the pairing of their videos are the load's (front_rear_pairing.h).

#include "gps_points.h"

#include <cstdint>

class QIODevice;
class ReaderProgress;

// The layout words of the first box.
constexpr uint32_t kGpsBoxLayoutRmcText = 264;
constexpr uint32_t kGpsBoxLayoutLongPrefix = 424;
// What a long prefix adds before an alternative-layout record.
constexpr int kGpsBoxLongPrefixBytes = 348;

// The fix of the box at boxOffset (its size word), as this family stores it: the record 16
// bytes in; when its year is not 11 .. 80, the alternative layout S + 32 bytes in (S = skip).
// Time, position and speed in km/h (kPointFix), the position rounded to f32 as the camera's
// floats; a day outside 1 .. 31 becomes fileDay. Bytes past the end of the file read as zeros.
GpsPoint read_gps_box_fix(QIODevice &file, int64_t boxOffset, int skip, int fileDay);

// The probe video (block probe_index) is an ".mp4" file with at least one "GPS " box.
bool probe_mp4_gps_boxes();

// Reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache before and
// after each block; distances carried from video to video; presence flags cleared), at most
// kMaxPoints points a video. A first box with layout word 264 ends this run there and hands the
// whole load to the RMC tag reader, which then runs on its own.
void load_gps_data_gps_boxes(ReaderProgress &progress, int n);
