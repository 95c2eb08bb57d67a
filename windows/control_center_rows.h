#pragma once
// What the control center's rows show, worked out without widgets: trips, their duration
// colours, and the texts of the video, trip and geotag rows.

#include <QString>
#include <QVector>
#include <cstdint>

struct MovieBlock;

struct TripRow {
    int first = 0;       // block of its first video
    int count = 0;       // number of videos
    int64_t seconds = 0; // duration sum, whole seconds
    double distanceKm = 0.0;
    int32_t gapSeconds = 0; // from the video before its first one; unused for trip 0
};

// Groups blocks[0 .. n - 1] into trips in table order: a new trip starts where the first
// point of a video lies more than gapSeconds after the last point of the video before it.
// A video without points, or following one without points, has no gap to measure and
// stays in the running trip.
QVector<TripRow> group_trips(const MovieBlock *blocks, int n, int gapSeconds);

// Duration band 0 (shortest) .. 5 (longest) of a trip: six equal bands between the shortest
// and the longest duration, a duration on a boundary in the lower band; the longest trip is
// always band 5 and all trips of one length band 0.
int trip_band(double seconds, double shortest, double longest);

// "%.2f MB " of the size in units of 1,024,000 bytes.
QString video_size_text(qint64 bytes);
// Top speed in the display unit, "%-3.0lf" and the unit name; "---" when the video has no
// speed (the reset value, below zero).
QString top_speed_text(double maxSpeedKmh, double speedFactor, int outUnits);
// The integrity findings of the flags, bit k naming finding k + 1, in order.
QString integrity_tooltip_html(uint32_t integrityFlags);
// "hh:mm:ss" of a duration in seconds.
QString hms_text(float seconds);
// "1 Video" / "n Videos" (translated words), "1 Trip" / "n Trips", "1 Geotag" / "n Geotags".
QString video_count_text(int n);
QString trip_count_text(int n);
QString geotag_count_text(int n);
// The question before geotags not yet written to a file are thrown away: "n geotags have not
// been exported. Discard them?" ("1 geotag has ... Discard it?").
QString unexported_geotags_text(int n);
// "1 video  " / "n videos" of a trip row.
QString trip_video_count_text(int n);

// Straight-line distance in km between two positions in degrees on the sphere of radius
// 6378.137 km; with threeD the altitude difference (metres) is taken into account.
double line_of_sight_km(double lat1, double lon1, double lat2, double lon2, bool threeD, double alt1, double alt2);
// "LOS: %.3lf mi" and "Route: %.3lf km" style texts of a distance in km, in the display
// unit; a negative distance (unknown) gives "---" in place of the number.
QString geotag_distance_text(const QString &prefix, double km, double speedFactor, int outUnits);
