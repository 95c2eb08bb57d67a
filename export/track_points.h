#pragma once
// Which stored values of a point the XML and JSON exports can carry: a damaged reading
// (not a number, a latitude beyond the poles) or an unknown time (-1) has no place in a
// valid GPX, KML or GeoJSON file.

#include "shared_tables.h"
#include "usable_position.h"

inline bool valid_point(const MovieBlock &m, int i)
{
    return is_possible_position(m.lat[i], m.lon[i]);
}

// -1 marks a point without a valid time; no other negative value is a real time either.
inline bool known_time(int32_t time)
{
    return time >= 0;
}
