#pragma once
// Cameras that write a text file beside each MP4 video, named like the video with the extension
// ".info": one line per record with the date and time, the position, the satellites, the speed
// in km/h and three G-sensor values, among columns this reader does not use.

#include "gps_points.h"

#include <QByteArray>
#include <QVector>

#include <cstdint>

class ReaderProgress;

// Every record of one line, in order, each search going on from the end of the previous one:
// "yyyyMMdd_hh:mm:ss.fff," then ten numeric columns separated by commas (blanks allowed after
// each comma but the first): latitude, longitude, -, satellites, -, speed, -, G X, G Z, G Y. As
// the reader stores them (kInfoRecordValues): time in seconds since 1970 UTC, the fraction
// dropped (0 when the date does not parse); satellites 0 when the column is no integer ("7.0");
// speed in km/h.
constexpr unsigned kInfoRecordValues = kPointFix | kPointSats | kPointGforce;
QVector<GpsPoint> info_line_records(const QByteArray &line);

// Reads blocks 0 .. n - 1 with the frame's progress and Cancel but without the GPS cache: every
// load reads the side files again. The side file is looked up as the probe finds it (the video's
// name with its extension replaced by ".info", in any letter case) and named in gpsFile. A block
// whose side file opens gets hasSats and hasGforce, also without a record.
void load_gps_data_info(ReaderProgress &progress, int n);
