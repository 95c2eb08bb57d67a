#pragma once
// Tracks for the map and graph windows without a load: a block of the shared table filled
// with points along a straight line, one a second.

// Allocates the point arrays and empties the table on first use; false when that fails.
bool prepare_track_table(int blockCount);
// Block b: `points` points from (lat0, lon0), each step (dLat, dLon) further, times from
// time0 a second apart, speeds rising from speed0 by speedStep km/h; enabled.
void fill_track(int b, int points, double lat0, double lon0, double dLat, double dLon, float speed0 = 10.0f,
                float speedStep = 1.0f, int time0 = 1000000);
