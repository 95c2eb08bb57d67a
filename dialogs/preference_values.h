#pragma once
// How the Preferences show the numbers of the configuration and read them back: in the user's
// locale (the plain C form is read too), with texts chosen so that a value read back unedited
// is the value that was shown, and the limits that every value is held to when it is read.

#include "static_tables.h"

#include <QLocale>
#include <QString>

// The largest upper bound of each graph's axis (GraphKind order; the G-force kind has no
// field and no limit of its own here).
extern const double graphBoundLimits[kGraphKindCount];

// A text for a float that reads back (QString::toFloat) to the same float: the one-decimal
// form when that is exact, otherwise the shortest form that is.
QString float_field_text(float value);
// The same for a double, with the given number of decimals as the preferred form.
QString double_field_text(double value, int preferredDecimals);

// Clock bias: shown in hours with four decimals; read back to the nearest whole second, so
// that an unedited field gives back the same number of seconds.
QString clock_bias_text(int seconds);
int clock_bias_seconds(const QString &hoursText);

// A graph bound read from its field (satellites as a whole number), held to 0 .. its limit.
double graph_bound_from_text(int kind, const QString &text);
QString graph_bound_text(int kind, double value);

// A whole-number field: shown in the user's locale; read back as 0 when it is no number.
QString whole_number_text(int value);
int whole_number_from_text(const QString &text);

// A float field read back: 0 for no number, for an infinity or for a value beyond a float.
float float_from_text(const QString &text);

// Reading back with the plain number parsing (0 for no number) and the field's limits.
int trip_gap_from_text(const QString &text);         // below 2 becomes 1
int max_user_speedo_from_text(const QString &text);  // 10 .. 300
float skip_from_text(const QString &text);           // below 0 becomes 0
float instant_replay_from_text(const QString &text); // below 0.1 becomes 0.1

// The fixed route speed (km/h) shown in the speed unit of the factor, without decimals.
QString vmax_text(float vmaxKmh, double speedFactor);
float vmax_from_text(const QString &text, double speedFactor);

// Whether a change of the UTC offset moves the loaded point times.
bool utc_offset_changed(float oldHours, float newHours);

// The name of the language the system's locale gives, as the language row shows it while
// "Default" is chosen: a locale that names no language (the "C" or "POSIX" locale) runs the
// program untranslated, in English.
QString system_language_name(const QLocale &locale);
