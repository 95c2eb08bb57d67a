#pragma once
// How the readers of the 44-byte record in "free" boxes tagged "GPS " (the Novatek family, the
// front-and-rear cameras) start on each video.

#include "shared_tables.h"

#include <QVector>

#include <cstdint>

// Empties the block (no points, no distance, none of the optional values), then lists the
// offsets of its video's "GPS " boxes in file order; false when the video has none or cannot
// be read.
bool start_gps_box_video(MovieBlock &block, QVector<int64_t> *boxes);
