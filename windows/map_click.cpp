#include "map_click.h"

#include "shared_tables.h"

#include <QtMath>
#include <cmath>

NearestTrackPoint nearest_track_point(const MovieBlock *table, int count, double latClick, double lonClick)
{
    constexpr double kRadians = 0.017453292519943295;
    NearestTrackPoint best;
    if (!std::isfinite(latClick) || !std::isfinite(lonClick))
        return best;
    const double latC = latClick * kRadians;
    const double sinC = std::sin(latC);
    const double cosC = std::cos(latC);
    double bestAngle = 1e12;
    for (int b = 0; b < count; ++b) {
        const MovieBlock &block = table[b];
        const int n = qMin(block.nPoints, kMaxPoints);
        if (!block.enabled || n < 1)
            continue;
        for (int p = 0; p < n; ++p) {
            // A point that is no number has no distance; the clamp below would make it the
            // farthest point, which still wins a search that has nothing else.
            if (!std::isfinite(block.lat[p]) || !std::isfinite(block.lon[p]))
                continue;
            const double latP = block.lat[p] * kRadians;
            const double cosine = sinC * std::sin(latP)
                                  + cosC * std::cos(latP) * std::cos((block.lon[p] - lonClick) * kRadians);
            // Rounding can carry the cosine of a zero angle just above 1, and acos would
            // give NaN, which never compares smaller.
            const double angle = std::acos(qBound(-1.0, cosine, 1.0));
            if (angle < bestAngle) {
                bestAngle = angle;
                best = {true, b, p};
            }
        }
    }
    return best;
}

qint64 click_to_go_position_ms(const MovieBlock &block, int point, int movieTimeOffset, int timeOffset)
{
    const int lapse = block.timeLapseFactor > 0 ? block.timeLapseFactor : 1;
    const qint64 s = qint64(block.time[point]) - qint64(block.time[0]);
    const qint64 seconds = s / lapse + movieTimeOffset - timeOffset;
    return qMax<qint64>(0, seconds) * 1000;
}
