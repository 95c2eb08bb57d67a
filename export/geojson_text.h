#pragma once
// The GeoJSON (RFC 7946) text of a track: a FeatureCollection with one feature per written
// video (a LineString, a Point for a single position, no geometry without one) and one Point
// feature per geotag.

#include "export_geotag.h"
#include "track_selection.h"

#include <QByteArray>
#include <QVector>

class TextOut;
void write_geojson_text(TextOut &out, const TrackSelection &selection, const QVector<ExportGeotag> &geotags);
QByteArray make_geojson(const TrackSelection &selection, const QVector<ExportGeotag> &geotags);
