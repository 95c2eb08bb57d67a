/*
 * Measures the way between two fixes on a sphere and tells whether a position lies in a region
 * that uses miles per hour. Both distance functions share central_angle, which works in radians.
 * The region test runs the position through coarse polygons in degrees. The only state kept
 * between calls is lastBearing, so the bearing of a standstill depends on the calls made before
 * it.
 */
#include "geodesy.h"

#include <cmath>

double lastBearing = 0.0;

namespace {

// Chord between the two points on the unit sphere turned into an arc.
double central_angle(double phi1, double lambda1, double phi2, double lambda2)
{
    // Only the difference in longitude matters, so the second point is put at longitude 0, where
    // its y is 0. A chord c spans the angle 2 asin(c/2): points a quarter circle apart have a
    // chord of 1.414, which gives pi/2.
    const double delta = lambda1 - lambda2;
    const double x = std::cos(phi1) * std::cos(delta) - std::cos(phi2);
    const double y = std::cos(phi1) * std::sin(delta);
    const double z = std::sin(phi1) - std::sin(phi2);
    return 2.0 * std::asin(std::sqrt(x * x + y * y + z * z) / 2.0);
}

// Degrees, latitude first; the outlines below rely on this member order.
struct LatLon {
    double lat;
    double lon;
};

// Outlines of the places that record speeds in miles per hour, each closed from its last
// vertex back to its first.
constexpr LatLon kAlaska[] = {
    {59.732191, -141.44803},  {69.485166, -141.44803},  {70.618178, -150.103326},
    {71.52445, -155.797599},  {69.711784, -161.947415}, {68.805264, -165.136208},
    {65.631387, -166.958375}, {54.280485, -165.136208}, {58.824012, -151.469952},
};
constexpr LatLon kHawaii[] = {
    {17.687508, -153.453363},
    {23.514896, -153.211779},
    {23.636242, -161.546413},
    {17.566051, -161.667205},
};
constexpr LatLon kContiguousUS[] = {
    {49.158558, -124.157867}, {48.996836, -95.506425},  {47.055697, -87.898415},  {44.70539, -83.589128},
    {43.255509, -79.482207},  {45.067783, -74.892119},  {44.826191, -71.63074},   {47.241496, -68.610946},
    {44.946988, -66.799069},  {24.849565, -80.327749},  {26.062625, -97.117808},  {29.942555, -102.115391},
    {29.094071, -103.202517}, {31.760241, -106.222312}, {31.881396, -108.034189}, {31.396758, -108.034189},
    {31.275591, -110.691608}, {32.244841, -114.677737}, {32.729392, -115.160905}, {32.365984, -116.85199},
    {34.303836, -120.475743}, {39.507713, -124.461873}, {44.222151, -125.428207},
};
constexpr LatLon kGreatBritain[] = {
    {49.6012, -5.45939},    {49.93714, -3.105241},  {50.541767, -1.760013}, {50.877634, 0.863181},
    {52.086542, 2.342931},  {57.656716, -1.490968}, {58.796764, -3.105241}, {58.12618, -5.795697},
    {57.187204, -6.670095}, {55.912576, -6.266526}, {54.436248, -4.652253}, {53.496515, -4.383208},
    {51.280641, -5.055821},
};

// Even-odd crossing rule, casting along the meridian.
template <size_t N> bool contains(const LatLon (&outline)[N], double lat, double lon)
{
    bool inside = false;
    // j trails i by one vertex and starts at the last, which closes the outline. Each edge that
    // spans the point's meridian and crosses it north of the point flips the result. For latitude
    // 20, longitude -157 in kHawaii, the southern edge crosses at about 17.64 and does not count,
    // the northern one at about 23.57 does: one flip, inside.
    for (size_t i = 0, j = N - 1; i < N; j = i++) {
        const LatLon &a = outline[i];
        const LatLon &b = outline[j];
        // The strict comparison on both ends counts a vertex shared by two edges consistently, and
        // it rules out edges along a meridian before the division by their longitude difference.
        if ((a.lon > lon) != (b.lon > lon) && lat < (lon - a.lon) * (b.lat - a.lat) / (b.lon - a.lon) + a.lat)
            inside = !inside;
    }
    return inside;
}

} // namespace

void compute_distance_speed_bearing(uint32_t t1, uint32_t t2, double *distKm, double *bearingDeg, double *speedKmh,
                                    double lat1, double lon1, double lat2, double lon2)
{
    // Unsigned on purpose: a fix earlier than its predecessor gives a huge dt, so speed ~0.
    const uint32_t dt = t2 - t1;
    const double phi1 = lat1 * kDegToRad;
    const double lambda1 = lon1 * kDegToRad;
    const double phi2 = lat2 * kDegToRad;
    const double lambda2 = lon2 * kDegToRad;
    // Must come before the division by dt. A standstill has no direction of its own, so it repeats
    // the last one and leaves lastBearing untouched.
    if (dt == 0 || (phi1 == phi2 && lambda1 == lambda2)) {
        *distKm = 0.0;
        *speedKmh = 0.0;
        *bearingDeg = lastBearing;
        return;
    }

    // For nearly opposite points rounding can push the half chord past 1, where asin gives NaN;
    // the distance then becomes 0, which keeps the speed a number too.
    double dist = central_angle(phi1, lambda1, phi2, lambda2) * kEarthRadiusKm;
    if (std::isnan(dist))
        dist = 0.0;
    *distKm = dist;
    *speedKmh = dist / double(dt) * 3600.0;

    // The direction at the first fix along the great circle, clockwise from north: from the
    // equator due east gives 90, due west -90.
    const double dLambda = lambda2 - lambda1;
    const double bearing = std::atan2(std::sin(dLambda) * std::cos(phi2),
                                      std::cos(phi1) * std::sin(phi2)
                                          - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda))
                           / kDegToRad;
    *bearingDeg = bearing;
    lastBearing = bearing;
}

double haversine_km(double lat1, double lon1, double lat2, double lon2)
{
    // Takes radians as they come, unlike compute_distance_speed_bearing, which converts from
    // degrees; it has no NaN check either.
    return central_angle(lat1, lon1, lat2, lon2) * kEarthRadiusKm;
}

int in_mph_region(double latitude, double longitude)
{
    // A NaN coordinate fails the comparisons in contains for every edge and so ends up as 0.
    if (contains(kAlaska, latitude, longitude) || contains(kHawaii, latitude, longitude)
        || contains(kContiguousUS, latitude, longitude) || contains(kGreatBritain, latitude, longitude))
        return 1;
    return 0;
}
