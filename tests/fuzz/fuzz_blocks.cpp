/*
 * Prepares the shared point arrays and block table for one input file, runs a camera reader on it
 * and checks the points it stored. fuzz_blocks_ready must succeed before a reader runs, since the
 * points live in those arrays. The checks build on each other: the count is bounded first, then
 * chosen values are tested for finiteness, then camera points for plausibility.
 */
#include "fuzz_blocks.h"

#include "configuration.h"
#include "fuzz_checks.h"
#include "possible_points.h"
#include "reader_progress.h"
#include "shared_tables.h"

#include <QFileInfo>

#include <cmath>

bool fuzz_blocks_ready()
{
    // The static makes the allocation happen once per process, and a failure is remembered too; -1
    // means that all arrays were obtained.
    static const bool ready = allocate_all_point_arrays() == -1;
    if (!ready)
        return false;
    config.useCache = false;
    return true;
}

void fuzz_one_movie_block(const QString &path)
{
    reset_movie_blocks(1.0);
    blocks[0].movieFile = QFileInfo(path);
    nBlocks = 1;
}

void fuzz_read_one_video(const QString &path, void (*reader)(ReaderProgress &, int))
{
    fuzz_one_movie_block(path);
    SilentProgress progress;
    reader(progress, 1);
    fuzz_check_camera_points(blocks[0]);
}

namespace {

bool finite_values(const MovieBlock &b, int k, unsigned values)
{
    // A value whose bit is not set passes untested, even when it is NaN.
    const auto finite = [values](unsigned value, double v) { return !(values & value) || std::isfinite(v); };
    return finite(kFuzzLat, b.lat[k]) && finite(kFuzzLon, b.lon[k]) && finite(kFuzzSpeed, b.speed[k])
           && finite(kFuzzGforceX, b.gforceX[k]) && finite(kFuzzGforceY, b.gforceY[k])
           && finite(kFuzzGforceZ, b.gforceZ[k]) && finite(kFuzzDist, b.dist[k])
           && finite(kFuzzBearing, b.bearing[k]);
}

} // namespace

void fuzz_check_points(const MovieBlock &b, int count, unsigned values)
{
    // Must come before the loop, which uses count as the bound for indexing the arrays. With no
    // values named, this range test is the whole check.
    FUZZ_REQUIRE(count >= 0 && count <= kMaxPoints);
    if (values == 0)
        return;
    for (int k = 0; k < count; ++k)
        FUZZ_REQUIRE(finite_values(b, k, values));
}

void fuzz_check_points(const MovieBlock &b, unsigned values)
{
    fuzz_check_points(b, b.nPoints, values);
}

void fuzz_check_camera_points(const MovieBlock &b, unsigned values)
{
    // Bounds nPoints before the loop below relies on it, even with values at 0.
    fuzz_check_points(b, values);
    for (int k = 0; k < b.nPoints; ++k)
        FUZZ_REQUIRE(is_possible_point(b.lat[k], b.lon[k], b.speed[k]));
}
