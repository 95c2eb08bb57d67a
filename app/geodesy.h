#pragma once
// Distances, speeds and bearings between GPS fixes on a sphere of radius 6378.137 km.

#include <cstdint>

constexpr double kEarthRadiusKm = 6378.137;
constexpr double kDegToRad = 0.017453292519943295;

// Bearing of the last call with two distinct fixes and a non-zero time difference.
extern double lastBearing;

// Times in seconds since 1970, positions in degrees. Equal times or positions give distance
// and speed 0 and repeat lastBearing. The bearing is in -180..180.
void compute_distance_speed_bearing(uint32_t t1, uint32_t t2, double *distKm, double *bearingDeg, double *speedKmh,
                                    double lat1, double lon1, double lat2, double lon2);
// Great-circle distance in km between two positions given in radians.
double haversine_km(double lat1, double lon1, double lat2, double lon2);
// 1 when the position lies where speeds are recorded in mph (US, Alaska, Hawaii, Great Britain).
int in_mph_region(double latitude, double longitude);
