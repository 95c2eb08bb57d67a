/*
 * Tells the unit of recorded speeds by comparing them with speeds computed from the same points,
 * and converts them to km/h in place. Detection only reads the shared blocks while
 * apply_speed_unit_factor rewrites them, so detection has to come first. Applying a factor twice
 * multiplies twice, as nothing marks a block as converted.
 */
#include "speed_unit.h"

#include "finite_number.h"
#include "geodesy.h"
#include "shared_tables.h"

#include <cmath>

double detect_speed_unit_factor(const QVector<int> &blockIndices)
{
    double computedSum = 0.0;
    double recordedSum = 0.0;
    int pairs = 0;
    for (int b : blockIndices) {
        if (b < 0 || b >= kMaxBlocks)
            continue;
        const MovieBlock &block = blocks[b];
        const int n = qMin(block.nPoints, kMaxPoints);
        for (int i = 0; i + 1 < n; ++i) {
            double dist = 0.0, bearing = 0.0, speed = 0.0;
            compute_distance_speed_bearing(uint32_t(block.time[i]), uint32_t(block.time[i + 1]), &dist, &bearing,
                                           &speed, block.lat[i], block.lon[i], block.lat[i + 1], block.lon[i + 1]);
            // Negated as a whole, so that a speed that is not a number is skipped too.
            if (!(speed > 10.0 && speed < 300.0))
                continue;
            computedSum += speed;
            recordedSum += double(block.speed[i] + block.speed[i + 1]) * 0.5;
            ++pairs;
        }
    }
    if (pairs == 0)
        return 1.0;
    // Means of 80 computed and 50 recorded give 1.6, hence mph. Recorded speeds that are all zero
    // give infinity, hence knots, and multiplying leaves them zero.
    const double ratio = (computedSum / pairs) / (recordedSum / pairs);
    // A ratio that is not a number (no recorded speed and no computed one) keeps km/h.
    if (!(ratio > 1.2))
        return 1.0;
    if (ratio <= 1.7)
        return kKmhPerMph;
    return kKmhPerKnot;
}

double detect_speed_unit_factor(int n)
{
    QVector<int> all;
    // A negative n gives an empty list and so 1.0.
    for (int b = 0; b < qMin(n, kMaxBlocks); ++b)
        all.append(b);
    return detect_speed_unit_factor(all);
}

void apply_speed_unit_factor(const QVector<int> &blockIndices, double factor)
{
    if (std::fabs(factor - 1.0) <= 1e-7)
        return;
    for (int b : blockIndices) {
        if (b < 0 || b >= kMaxBlocks)
            continue;
        MovieBlock &block = blocks[b];
        for (int i = 0; i < qMin(block.nPoints, kMaxPoints); ++i)
            // A recorded speed near the top of a float's range would overflow: no speed.
            block.speed[i] = finite_or_zero(float(double(block.speed[i]) * factor));
    }
}
