#pragma once
// Texts of times, durations, distances and speed colours in the user's units and settings.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

// Local time minus UTC in hours at this moment (daylight saving included).
float local_utc_offset_hours();
// "00m59s", "01h00m00s", "01d00h00m00s".
void format_duration(int64_t seconds, QString *out);
// A distance in the display's large unit (miles or km) as "<number> <unit>" per outUnits.
void format_distance(QString *out, double distance);
// The JavaScript colour literal of a speed (km/h) on the route's colour scale.
void speed_band_color(QString *out, float speedKmh);
// "<day name>, <long date and time of the default locale>", the day named once: the main
// window's date label, and the start of a trip in the control center.
QString date_label_text(const QDateTime &displayedTime);
// The label's text for a date of every month on every day of the week, late in the day: the
// widest of them is what the label must make room for in the current locale.
QStringList date_label_samples();
