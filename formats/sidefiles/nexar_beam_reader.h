#pragma once
// Nexar Beam GPS logs: a ".txt" file beside each video with two header lines (start time
// t0 in seconds since 1970 UTC, then the time unit in seconds) and one line of
// comma-separated integers per fix.

#include <QDir>

class ReaderProgress;

// Fills blocks 0 .. count-1 from the logs in folder (find_side_file_txt): time, lat, lon,
// speed and nPoints, plus gpsFile. A video without a log is passed over without a progress
// step; a log whose header cannot be read leaves its video's points as they were (another
// side file may have filled them), and the other videos are still read. Cancel cuts nBlocks at the video in hand.
// A log that cannot be opened, or holds bytes without a header and a record after it, is the
// video's unreadableSideFile when the video holds no points from another reader.
// Returns 0 when a header could not be read, otherwise 1 (also for a cancel or count <= 0).
int load_gps_data_nexar_beam(ReaderProgress &progress, const QDir &folder, int count);
