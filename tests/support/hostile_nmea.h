#pragma once
// NMEA text made to be slow for a backtracking pattern engine: sentences whose fields are long
// digit runs that almost fit a pattern, so every way of splitting the run is tried.

#include <QByteArray>
#include <QVector>

// One line of about length bytes for each kind of field that invites the backtracking: a
// $GNRMC course, a $GPRMC latitude, a $GSENSOR value, a $GPGGA altitude.
QVector<QByteArray> hostile_nmea_lines(int length);

// About bytes of log: the long lines above of lineBytes (by default the longest length a
// side-file line is read), then short $GPRMC lines whose course is a run of digits that nested
// repetition can split in every way, each line ended by "\n".
QByteArray hostile_nmea_log(int bytes, int lineBytes = -1);
