#pragma once
// Text side files with NMEA sentences and G-sensor lines, found beside each video by the
// side-file name rules.

#include <QDir>

class ReaderProgress;

// Fills blocks 0 .. count-1 from their side files in folder: gpsFile, the fixes (time, lat,
// lon, speed), altitude, satellites and HDOP with the fix of their time, G-forces, nPoints
// and the presence flags; then a video's ".3gf" file when it has a ".gps" log and points. A
// log that cannot be opened, or holds bytes but no sentence, is the video's unreadableSideFile.
// Returns
//   -1  a video without any side file was met; the reading stopped there;
//    0  every video was read, the user cancelled (nBlocks is cut at that video), or count <= 0;
//    1  a side file is a Nexar Beam log (a line beginning "t0 ="): read it with
//       load_gps_data_nexar_beam; that video's nPoints is left as it was.
int load_gps_data_nmea(ReaderProgress &progress, const QDir &folder, int count);

// The video's side file by the rules in the order NMEA logs are looked for; "" when none.
QString find_nmea_side_file(const QDir &folder, const QString &videoName);
