/*
 * Fills the program's global movie blocks with two small fixed tracks and supplies geotags to go
 * with them, so a test can compare output with known numbers. load_track_fixture() allocates the
 * point arrays, resets the blocks, sets the configuration and fills both blocks before it rebuilds
 * the play order.
 */
#include "track_fixture.h"

#include "configuration.h"
#include "play_order.h"
#include "shared_tables.h"

#include <QFileInfo>

namespace {

struct FixturePoint {
    int32_t time;
    double lat, lon;
    float speed;
    double dist, bearing, alt;
};

// Writes straight into the block's arrays, so they must be allocated beforehand and hold at least
// points.size() entries. The fixed duration of 3 seconds suits three points one second apart, as
// both callers pass.
void fill(int b, const QString &name, bool hasAlt, const QVector<FixturePoint> &points)
{
    MovieBlock &m = blocks[b];
    m.movieFile = QFileInfo(QStringLiteral("/videos/") + name);
    m.enabled = true;
    m.hasAlt = hasAlt;
    m.duration = 3.0f;
    m.nPoints = points.size();
    for (int i = 0; i < points.size(); ++i) {
        const FixturePoint &p = points.at(i);
        m.time[i] = p.time;
        m.lat[i] = p.lat;
        m.lon[i] = p.lon;
        m.speed[i] = p.speed;
        m.dist[i] = p.dist;
        m.bearing[i] = p.bearing;
        m.alt[i] = p.alt;
    }
}

} // namespace

bool load_track_fixture()
{
    // Here -1 means success; other results end the load before a block is touched.
    if (allocate_all_point_arrays() != -1)
        return false;
    reset_movie_blocks(1.0);
    config.outUnits = 1;
    config.altUnits = 1;
    config.speedFactor = 1.0;
    config.localTimeOffset = -7.5f;
    fill(0, QStringLiteral("clip&one.MP4"), true,
         {{1700000000, 37.3318, -122.0312, 36.0f, 0.0, 0.0, 10.5},
          {1700000001, 37.3319, -122.0311, 40.0f, 0.5, 45.0, 11.0},
          {1700000002, 37.332, -122.031, 44.0f, 0.75, 45.5, 11.5}});
    // A video without altitude whose altitude array still holds numbers, as the arrays reused
    // from an earlier load do: no writer may show them.
    fill(1, QStringLiteral("café, \"two\".MOV"), false,
         {{1700000060, -33.8688, 151.2093, 18.0f, 0.0, 0.0, 999.0},
          {1700000061, -33.8689, 151.2094, 19.5f, 0.25, 141.2, 999.0},
          {1700000062, -33.869, 151.2095, 21.0f, 0.5, 141.0, 999.0}});
    nBlocks = 2;
    currentBlock = 0;
    rebuild_play_order();
    return true;
}

// The first geotag repeats the time and position of the second point of block 0. The second names
// a file that is in neither block and is marked unavailable. Ampersands, quotes and angle brackets
// in the titles need escaping in XML output.
QVector<ExportGeotag> fixture_geotags()
{
    ExportGeotag first;
    first.id = 1;
    first.title = QStringLiteral("Fish & Chips");
    first.fileName = QStringLiteral("clip&one.MP4");
    first.dateTime = QDateTime::fromSecsSinceEpoch(1700000001, Qt::UTC);
    first.lat = 37.3319;
    first.lon = -122.0311;
    first.available = true;
    ExportGeotag second;
    second.id = 2;
    second.title = QStringLiteral("Café \"Le Coin\" <2>");
    second.fileName = QStringLiteral("gone.MP4");
    second.dateTime = QDateTime::fromSecsSinceEpoch(1700000100, Qt::UTC);
    second.lat = -33.87;
    second.lon = 151.21;
    second.available = false;
    return {first, second};
}
