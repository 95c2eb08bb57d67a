#pragma once
// ".MOV" videos whose camera writes RMC sentences with every byte raised by a fixed amount, the
// shift of the file (a plain byte b stored as (b + shift) mod 256). The shift is found by
// detect_scrambled_nmea; each raised "$GPRMC," marks a 100-byte window that is lowered again and
// read with the program's RMC expression.

#include "gps_points.h"

#include <QByteArray>
#include <QVector>

#include <cstdint>

class ReaderProgress;

constexpr int kShiftedRmcWindowBytes = 100;

// The text of a window as read at an occurrence: every byte lowered by shift (mod 256), ended
// three characters after its first "*" (the checksum kept), or after 99 characters without one.
QByteArray shifted_rmc_text(const QByteArray &window, int shift);
// Every match of gprmcRegExp in that text, each search going on from the end of the last, as
// the reader stores it (kPointFix): time in seconds since 1970 UTC, with or without a fraction
// (0 when it does not parse), position through single precision as the camera's readers have
// it, speed in km/h.
QVector<GpsPoint> shifted_rmc_fixes(const QByteArray &window, int shift);

// Reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache before and
// after each block). A video without shifted text, or one that cannot be opened, keeps no points
// and the later ones are read; a video that was read has its presence flags cleared.
void load_gps_data_gprmc_mov(ReaderProgress &progress, int n);
