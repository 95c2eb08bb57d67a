#pragma once
// NMEA sentences as receivers write them: "$", the body, "*" and the checksum (the XOR of the
// body's bytes as two upper-case hex digits).

#include <QByteArray>

class QDateTime;

// "$<body>*<checksum>".
QByteArray nmea_sentence(const QByteArray &body);
// The same sentence ("$" optional) with its checksum replaced by the one that matches its body
// and what followed the old checksum kept (a line end, say); a sentence without "*" gets one.
QByteArray with_nmea_checksum(const QByteArray &sentence);
// The body of an RMC fix at a UTC moment (whole seconds), always at one place in Munich,
// 22.4 knots: "GPRMC,hhmmss.00,A,4807.038,N,01131.000,W,022.4,,ddMMyy,,".
QByteArray rmc_body_at(const QDateTime &utc);
