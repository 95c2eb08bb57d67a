#pragma once
// What the map window needs of the geotag table: one pin per geotag, in table order.

#include <QString>
#include <QVector>

struct GeotagPin {
    QString title;
    bool available = false; // the geotag's video is among the loaded ones
    double lat = 0.0;
    double lon = 0.0;
};

// The geotags in use (slots 0 .. nGeotags - 1).
QVector<GeotagPin> geotag_pins();
