#pragma once
// The KML 2.2 text of a track with Google's gx extensions: a head with a camera view over the
// track's time, fixed styles, the geotags as pins, a speed schema, then a folder "Tracks"
// with one gx:Track per video.

#include "export_geotag.h"
#include "track_selection.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>

// The camera view of the head: the track's time span and its first position.
struct KmlView {
    bool hasSpan = false;
    int32_t begin = 0;
    int32_t end = 0;
    bool hasPosition = false;
    float lat = 0.0f; // single precision, as the view has always been placed
    float lon = 0.0f;
};

// The KML of the selection, indented by indentUnit per level ("  " for the Data Browser, a
// tab for the main window's file). With viewFromWritten the camera view spans the written
// videos; otherwise it spans the range, written or not.
class TextOut;
void write_kml_text(TextOut &out, const TrackSelection &selection, const QVector<ExportGeotag> &geotags,
                    const char *indentUnit = "  ", bool viewFromWritten = false);
QByteArray make_kml(const TrackSelection &selection, const QVector<ExportGeotag> &geotags,
                    const char *indentUnit = "  ", bool viewFromWritten = false);
// The document head up to the opening of the "Tracks" folder.
QByteArray make_kml_header(const KmlView &view, const QVector<ExportGeotag> &geotags, const char *indentUnit = "  ");
// "yyyy-MM-ddThh:mm:ssZ" of a point time read as unsigned seconds since 1970 UTC.
QString format_utc(int32_t time);
