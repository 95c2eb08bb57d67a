#pragma once
// Cameras that write their GPS track as text lines into "udat" boxes near the end of each MP4
// (and "ICAT6350" into its last 50 bytes): the tail from the first "udat" on is read as text,
// every line of the form "$yyMMddhhmmss", any character, N|S and ddmm.mmmm, E|W and
// dddmm.mmmm, and the speed in km/h giving one point.

#include <QByteArray>

class ReaderProgress;
struct MovieBlock;

// Reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache after each
// video); no distances, and neither totalDist nor the presence flags are written.
void load_gps_data_icat6350(ReaderProgress &progress, int n);

// The points of one video's tail text (the raw bytes from its first "udat" on) into block;
// returns their number (at most kMaxPoints). The text is cleaned first: bytes below 0x20 or
// above 0x7F and backslashes read as spaces.
int read_icat6350_text(const QByteArray &tail, MovieBlock &block);
