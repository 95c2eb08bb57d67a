#pragma once
// Cameras that append their track to each video as NMEA text: RMC sentences with the fix and
// GGA sentences with satellites, HDOP and altitude, from the first "$GPGGA," of the last 100,000
// bytes to the end of the file.

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

class ReaderProgress;

// One point: the RMC fix and the GGA values of its second.
struct GpggaTailPoint {
    int32_t time = 0; // seconds since 1970 UTC; 0 when the date and time do not parse
    double lat = 0.0;
    double lon = 0.0;
    float speed = 0.0f; // km/h
    int32_t sats = 0;   // 0, like HDOP and altitude, when no GGA sentence has the fix's time
    float hdop = 0.0f;
    double alt = 0.0;
};

// The text of the tail's bytes: every byte below 0x20, from 0x80 on, and every backslash as a
// blank; the last byte read ends the text and is not part of it.
QString gpgga_tail_text(const QByteArray &bytes);

// The points of a tail text, one per valid RMC sentence (gprmcRegExp), in order, at most
// maxPoints. Each gets the satellites, HDOP and altitude of the GGA sentence with the same time
// of day, wherever it stands in the text (before or after its RMC sentence).
QVector<GpggaTailPoint> gpgga_tail_points(const QString &text, int maxPoints);

// Reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache before and
// after each block); a video that cannot be opened or has no "$GPGGA," in its last 100,000 bytes
// keeps no points, and the later ones are read. No distances; a block with points has hasAlt,
// hasSats and hasHdop.
void load_gps_data_gpgga_tail(ReaderProgress &progress, int n);
