#pragma once
// Cameras that append their track to each video as NMEA text: RMC sentences with the fix and
// GGA sentences with satellites, HDOP and altitude, from the first "$GPGGA," of the last 100,000
// bytes to the end of the file.

#include "gps_points.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

class ReaderProgress;

// The text of the tail's bytes: every byte below 0x20, from 0x80 on, and every backslash as a
// blank; the last byte read ends the text and is not part of it.
QString gpgga_tail_text(const QByteArray &bytes);

// The points of a tail text, one per valid RMC sentence (gprmcRegExp), in order, at most
// maxPoints. Each gets the satellites, HDOP and altitude of the GGA sentence with the same time
// of day, wherever it stands in the text (before or after its RMC sentence); 0 for the three
// when no GGA sentence has the fix's time. A point holds kGpggaTailValues: time in seconds since
// 1970 UTC (0 when the date and time do not parse), position, speed in km/h and those three.
constexpr unsigned kGpggaTailValues = kPointFix | kPointSats | kPointHdop | kPointAlt;
QVector<GpsPoint> gpgga_tail_points(const QString &text, int maxPoints);

// Reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache before and
// after each block); a video that cannot be opened or has no "$GPGGA," in its last 100,000 bytes
// keeps no points, and the later ones are read. No distances; a block with points has hasAlt,
// hasSats and hasHdop.
void load_gps_data_gpgga_tail(ReaderProgress &progress, int n);
