#pragma once
// GoPro videos (HERO5 and later, MAX, Fusion, a Karma drone's recordings): the GPS track of
// each video's GPMF telemetry, anchored to the calendar by the file's date and with heights
// above mean sea level.

class ReaderProgress;

// Reads blocks 0 .. n - 1 in the camera reader frame (progress, Cancel, the GPS cache before
// and after each block); Cancel is also heard while a video's payloads are read, and then the
// video is dropped with the rest of the load. A video's last GPS
// sample falls on the file's last-modified time; the others keep their distance from it in
// whole seconds. Each point's geoid correction is stored and added to its altitude (0 without
// the geoid grid, so the heights stay above the ellipsoid).
void load_gps_data_hero(ReaderProgress &progress, int n);
