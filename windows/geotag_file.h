#pragma once
// The geotag file: a header line and one tab-separated line of eleven columns per geotag,
// UTF-8. Numbers are written with a fixed count of significant digits in the general
// notation (position 4, speed 3, latitude, longitude and duration 12: "30", "87.9",
// "48.133265"), which reads back as the value written, exponent form included; titles and
// names lose tabs, line breaks and NULs (each becomes a space), and a title longer than 4096
// characters is cut. Times before 1970 are written negative.

#include "geotags.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// The whole file for the geotags; speeds in the unit of outUnits (speedFactor applied).
QByteArray geotag_file_text(const Geotag *tags, int count, int outUnits, double speedFactor);

struct GeotagFileRead {
    int count = 0;            // geotags stored in out[0 .. count - 1]
    QString lastMissingVideo; // path of the last video not found; empty when all exist
    int skipped = 0;          // lines that are neither the header, blank nor a geotag
    bool cancelled = false;   // keepGoing said no; what was read so far is in out
};

// Reads geotag lines until the end of the input or until `capacity` geotags were read.
// Lines that do not match the column layout (or are longer than 1 MB) are skipped and
// counted, the header and blank lines excepted. Each geotag's video is looked for
// in videoFolder; its block, altitude and track point are left unknown (-1, none). Speeds
// of a file written in mph (a line other than a geotag line that contains "(mph)", as the
// header does) are converted back to km/h. The time grows with the file's bytes only.
// keepGoing (when given) is called with the input's position each time a block of the input
// was read; false ends the reading as cancelled.
GeotagFileRead read_geotag_file(QIODevice *in, const QString &videoFolder, Geotag *out, int capacity,
                                const std::function<bool(qint64 position)> &keepGoing = {});
