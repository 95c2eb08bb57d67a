/*
 * Copies the shared geotag table into value records for the writers, its count clamped to the
 * table's capacity before reading.
 */
#include "export_geotag.h"

#include "geotags.h"

#include <QtGlobal>

QVector<ExportGeotag> export_geotags()
{
    QVector<ExportGeotag> tags;
    const int n = qBound(0, nGeotags, kMaxGeotags);
    tags.reserve(n);
    for (int i = 0; i < n; ++i) {
        const Geotag &g = geotags[i];
        tags.append({i + 1, g.title, g.movieFile.fileName(), g.dateTime, g.lat, g.lon, g.available});
    }
    return tags;
}
