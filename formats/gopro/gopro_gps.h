#pragma once
// The GPS track inside a GoPro video: the GPMF telemetry of its "meta"/"gpmd" track, one
// sample per whole second of video time.

#include "shared_tables.h"

#include <QString>

#include <cstdint>

struct GoProTrack {
    uint32_t time[kMaxPoints]; // whole seconds from the start of the video
    double lat[kMaxPoints];    // degrees, south negative
    double lon[kMaxPoints];    // degrees, west negative
    float speed[kMaxPoints];   // km/h
    double alt[kMaxPoints];    // metres above the WGS84 ellipsoid, as the camera reports them
    uint32_t count;            // entries used, 0 .. kMaxPoints
};

// Fills the track from the video at path: of each payload the first "GPS5" stream, else
// "GPS9", else "GPRI" (a Karma drone's), its samples divided by their scales, elements 0, 1,
// 2 and 4 read as latitude, longitude, altitude and speed (m/s); a sample is kept when its
// whole second differs from the previous sample's. A stream with fewer than five elements per
// sample, or whose scaling fails, gives no sample. Returns 0 when the file was read (also when
// it holds no telemetry), else the status of the payload time or parser set-up that stopped
// the walk; track->count holds the samples kept either way.
int load_gopro_gps(const QString &path, GoProTrack *track);
