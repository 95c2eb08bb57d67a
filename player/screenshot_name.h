#pragma once
// The screenshot's file name (video, GPS position and recording time of the moment) and
// where it goes; free of widgets so the rules can be tested as a table.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// "<video>_<lat>,<lon>@<m>m<s.ss>s.<jpg|png>": six decimals for the position, the recording
// time in whole minutes and the rest in seconds with two decimals. The video name is taken
// as Latin-1 (other characters become "?").
QString screenshot_file_name(const QString &videoFileName, double lat, double lon, qint64 recordingMs, bool jpeg);
// The folder and the name with one separator between them.
QString join_folder(const QString &folder, const QString &name);

// The position of the first point of the block at or after the moment; 0, 0 when the block
// has no such point.
void screenshot_position(int block, const QDateTime &moment, double *lat, double *lon);
