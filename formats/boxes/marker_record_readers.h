#pragma once
// The GPS fixes of cameras that write fixed-layout records beside a text marker somewhere in
// the MP4 file: Nextbase 302G ("JUNK" boxes tagged "GPS"), 70mai Dash Cam Pro (a run of
// records after "GPS " near the end), AITG-marked cameras (one record per "AITG" near the
// end) and KingSlim D4 (one record before each "&&&&LIGOGPSINFO"). Each reader runs over
// blocks 0 .. n - 1 under the reader frame and writes each block's cache file right after it.

class ReaderProgress;

// One point per "JUNK" whose bytes 8-10 are "GPS"; distances and bearings from point to
// point, carried from one video to the next, and each block's total distance.
void load_gps_data_nextbase302g(ReaderProgress &progress, int n);
// Up to 3601 records after the first "GPS " of the last 30,000,000 bytes, dated from the
// video file's time (the recording's end: the blocks are end-stamped).
void load_gps_data_70mai_dashcam_pro(ReaderProgress &progress, int n);
// One point per "AITG" in the last 20,000 bytes; distances and bearings 0.
void load_gps_data_aitg(ReaderProgress &progress, int n);
// One point per "&&&&LIGOGPSINFO" with a whole record before it.
void load_gps_data_KingSlimD4(ReaderProgress &progress, int n);
