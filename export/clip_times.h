#pragma once
// The numbers of the clip exporter's form: filling the start, stop and duration fields from
// the playback position, keeping them consistent while the user edits one of them, and
// checking the range before an export. Widget-free so the rules can be tested as tables.

#include <QString>
#include <QtGlobal>

// A field's text read as a number, locale-independent; a text that is not a number is 0.
double field_number(const QString &text);
// A number in the general format with at most `digits` significant digits (12.5, 7, 0.1).
QString general_number(double value, int digits);

struct ClipFields {
    QString startMins, startSecs, stopMins, stopSecs, duration;
};

// Whole minutes and the rest in seconds (4 significant digits) of a time in milliseconds.
void split_minutes_seconds(qint64 ms, QString *mins, QString *secs);
// The fields as the dialog opens at the playback position with the remembered duration.
ClipFields initial_clip_fields(qint64 positionMs, double clipDuration);
// Start or duration edited: the stop follows.
void stop_from_start(ClipFields *fields);
// Stop edited: the duration follows (negative when the stop is before the start).
void duration_from_stop(ClipFields *fields);

// The video's length line of the dialog.
QString clip_info_text(int timeLapseFactor, double durationSeconds);

// Checks the range of a video of `lengthSeconds` and time-lapse factor; on success gives the
// start and duration in video seconds and returns an empty text, else the refusal message.
QString check_clip_times(const ClipFields &fields, int timeLapseFactor, double lengthSeconds, double *start,
                         double *duration);

// The picture-in-picture size kept between 5 and 50 percent.
float clamp_pip_size(double percent);
