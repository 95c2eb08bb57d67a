#pragma once
// The ".3gf" G-sensor file some cameras write beside a video's ".gps" log: headerless
// 10-byte big-endian records (u32 time in ms, i16 Z, X, Y), averaged to one entry per second.

#include <QDir>

struct MovieBlock;

// Fills block's gforceX/Y/Z from entry 0 on (by position, not aligned with the point times)
// and sets hasGforce once an entry is stored; nPoints and the times stay as they are.
// The file is found by find_side_file_by_ext (".3gf") from the name of block's movieFile.
// Returns 0 when no such file exists or it cannot be opened, 1 otherwise.
int load_gsensor_3gf(const QDir &folder, MovieBlock &block);
