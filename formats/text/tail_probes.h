#pragma once
// Probes that recognise a camera by what it writes near the end of the probe video (the
// first-channel video of block probe_index): a signature text in the last bytes, or the
// "GPS INFORMATION" title of a trailing record. A search in the last N bytes of a file
// shorter than N covers the whole file; a video that cannot be opened answers no.

#include <QString>

#include <cstdint>

class MainWindow;

// "DrivePro" in the last 300,000 bytes; cameraType from the two bytes after it: "2?"
// DRIVEPRO2XX, "52" NOVATEK, "55" DRIVEPRO55X, anything else (or fewer than two bytes left)
// DRIVEPRO_UNK. cameraType is UNKNOW when the answer is no.
bool probe_drivepro(MainWindow *window, int &cameraType);
// "GPS INFORMATION" starting between 147 and 300 × (size / 1,024,000) − 1 bytes before the
// end; never for files below 1,024,000 bytes.
bool probe_gps_information_tail();
// The offset of that title in the file, the one nearest the end when there are several;
// -1 when there is none (or the file cannot be read).
int64_t find_gps_information_title(const QString &path);
// "$GPGGA," in the last 100,000 bytes.
bool probe_gpgga_tail(MainWindow *window);
// "ICAT6350" in the last 50 bytes.
bool probe_icat6350(MainWindow *window);
// "AITG" in the last 20,000 bytes.
bool probe_aitg_marker(MainWindow *window);
