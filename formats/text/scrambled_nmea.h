#pragma once
// Cameras that store their NMEA text with every byte raised by a constant: the constant is
// found by looking for a known 7-byte text at each shift.

#include <QFileInfo>

class MainWindow;

// The marker, as 14 hexadecimal digits: the text "$GPRMC," with every byte lowered by 36, so
// that finding it raised by k means the camera raised its text by k - 36. The cipher (a plain
// byte b stored as b + s modulo 256, on $xxRMC text) is the one ExifTool's QuickTimeStream.pl
// documents for the E-PRANCE B47FS; the marker itself is derived from the result's meaning
// and not checked against a camera's file.
constexpr char kScrambledNmeaMarkerHex[] = "00232C2E291F08";
// No shift found.
constexpr int kNoScrambledNmea = -256;

// The shift s (-36 .. 173) by which every byte of the NMEA text in the video was raised, read
// from the 10,000,000 bytes at offset 5,000,000 as they are (a shifted text may hold 0x0D);
// the smallest shift at which the marker occurs wins. -256 when the file cannot be opened, is
// smaller than 15,000,000 bytes or holds the marker at no shift.
int detect_scrambled_nmea(const QFileInfo &video);
// The same test over bytes already read.
int scrambled_nmea_shift(const QByteArray &window);

// The 7-byte text that the reader looks for in a video scrambled by shift: the marker raised
// by shift + 36 modulo 256 ("$GPRMC," as the camera stored it).
QByteArray scrambled_nmea_marker(int shift);

// The probe: a ".MOV" video (that exact case) whose NMEA text is stored raised by a constant.
// The window is not used.
bool probe_scrambled_nmea_mov(MainWindow *window);
