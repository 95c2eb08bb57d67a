#pragma once
// Which stored values of a point the XML and JSON exports can carry: a damaged reading
// (not a number, a latitude beyond the poles) or an unknown time (-1) has no place in a
// valid GPX, KML or GeoJSON file.

#include "shared_tables.h"

#include <cmath>

inline bool valid_position(double lat, double lon)
{
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0 &&
           std::fabs(lon) <= 180.0;
}

inline bool valid_point(const MovieBlock &m, int i)
{
    return valid_position(m.lat[i], m.lon[i]);
}

// -1 marks a point without a valid time; no other negative value is a real time either.
inline bool known_time(int32_t time)
{
    return time >= 0;
}
