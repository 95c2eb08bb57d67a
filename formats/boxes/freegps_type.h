#pragma once
// Which camera wrote a video whose GPS records begin with the text "freeGPS": the cameras lay
// out the fields after it differently, and the values found at fixed distances from the text
// tell them apart.

#include <QString>

#include <cstdint>

class MainWindow;

// The offset of the record the type is told from: the first "freeGPS" of each stretch of
// 1,015,808 bytes (stretches overlapping by 8 bytes, within about the first 10,000,000 bytes
// of the file) is taken, up to two; the last taken counts. 0 when there is none (a text at
// the file's first byte counts as none).
uint64_t freegps_record_offset(const QString &path);
// The camera type of the video at path (UNKNOW: not recognised, or not readable).
int freegps_type_of(const QString &path);
// The same for the probe video of the load.
int get_freegps_type(MainWindow *window);
