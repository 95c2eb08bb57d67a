#pragma once
// Texts of times, durations, distances and speed colours in the user's units and settings.

#include <QString>
#include <cstdint>

// Local time minus UTC in hours at this moment (daylight saving included).
float local_utc_offset_hours();
// "00m59s", "01h00m00s", "01d00h00m00s".
void format_duration(int64_t seconds, QString *out);
// A distance in the display's large unit (miles or km) as "<number> <unit>" per outUnits.
void format_distance(QString *out, double distance);
// The JavaScript colour literal of a speed (km/h) on the route's colour scale.
void speed_band_color(QString *out, float speedKmh);
