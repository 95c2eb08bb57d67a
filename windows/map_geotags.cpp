/*
 * Copies the used slots of the global geotag table into pins, their count clamped to 0 ..
 * kMaxGeotags.
 */
#include "map_geotags.h"

#include "geotags.h"

#include <QtGlobal>

QVector<GeotagPin> geotag_pins()
{
    QVector<GeotagPin> pins;
    const int n = qBound(0, nGeotags, kMaxGeotags);
    pins.reserve(n);
    for (int i = 0; i < n; ++i)
        pins.append({geotags[i].title, geotags[i].available, geotags[i].lat, geotags[i].lon});
    return pins;
}
