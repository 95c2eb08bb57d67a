#pragma once
// Probes that recognise a camera by the boxes and tables of the probe video (the first-channel
// video of block probe_index): a box sequence at the start, a byte signature in a window of
// fixed size, or a GPS table whose first listed box holds a telling value. A video that cannot
// be opened, or whose reads come short, answers no (0).

#include <cstdint>

class MainWindow;

// The file name holds "VDO_" and the video has the Garmin DC20's "JUNK" box near its start
// (find_dc20_junk_box); junkOffset is where (0 when the answer is no).
bool probe_vdo_junk(MainWindow *window, uint64_t &junkOffset);

// The top-level boxes "ftyp", "skip", "mdat", "moov" then "IDIT": LAMAX_S9 when the two bytes
// 46 bytes into its payload are "TT", IDIT20_OTHERS for any other two bytes, UNKNOW (0) when
// they cannot be read or the boxes differ.
int probe_idit_box();
// "PNDM" and four zero bytes in the first 10,000,000 bytes (a shorter file never matches).
bool probe_pndm(MainWindow *window);
// A ".mov" whose "moov" lists a "free" box tagged "GPS ": DOD_RC500S with "DOD-IX" in its
// last 6000 bytes, otherwise AKASO; UNKNOW (0) when not such a video.
int probe_dod(MainWindow *window);
// "GPS " in the last 30,000,000 bytes at X, and the bytes at X + 12 + 36 k equal k for
// k = 0 .. 4 (the numbered entries of the camera's table).
bool probe_70mai_gps_box(MainWindow *window);
// The "gps" index near the end lists a box whose u32 at +12 is 100.
bool probe_papago(MainWindow *window);
// A GoPro video, by what it holds: "HERO" or "GoPro" in the first 100,000 bytes (the camera's
// name; a MAX or a Karma drone names no HERO), or a "meta" track of sample format "gpmd" (GPMF
// telemetry) with payloads in its box index, wherever "moov" lies.
bool probe_hero_marker(MainWindow *window);
// 01 F0 "gps " 00 00 in the first 1,000,000 bytes (a shorter file never matches) at X, and
// "skip" at X + 18 + 8 c, c being the big-endian count at X + 10.
bool probe_miofive_gps_box(MainWindow *window);
