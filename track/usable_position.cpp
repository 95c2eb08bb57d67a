#include "usable_position.h"

#include <cmath>

bool is_possible_position(double lat, double lon)
{
    // Written as "inside the range" so that a coordinate that is not a number fails too.
    return std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0;
}

bool both_coordinates_zero(double lat, double lon)
{
    return std::fabs(lat) <= kNullTolerance && std::fabs(lon) <= kNullTolerance;
}

bool neither_coordinate_zero(double lat, double lon)
{
    return std::fabs(lat) > kNullTolerance && std::fabs(lon) > kNullTolerance;
}

bool is_null_position(double lat, double lon)
{
    return std::fabs(lat + lon) < kNullTolerance;
}
