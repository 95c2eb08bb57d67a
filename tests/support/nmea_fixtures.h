#pragma once
// NMEA sentences as receivers write them: "$", the body, "*" and the checksum (the XOR of the
// body's bytes as two upper-case hex digits).

#include <QByteArray>

// "$<body>*<checksum>".
QByteArray nmea_sentence(const QByteArray &body);
// The same sentence ("$" optional) with its checksum replaced by the one that matches its body
// and what followed the old checksum kept (a line end, say); a sentence without "*" gets one.
QByteArray with_nmea_checksum(const QByteArray &sentence);
