/*
 * Fills the shared block table directly. The point arrays must be allocated, as
 * prepare_track_table() does, before fill_track() writes into them.
 */
#include "fake_tracks.h"

#include "shared_tables.h"

bool prepare_track_table(int blockCount)
{
    // -1 is the result for success.
    if (allocate_all_point_arrays() != -1)
        return false;
    reset_movie_blocks(1.0);
    nBlocks = blockCount;
    nMBlocks = 0;
    for (int b = 0; b < blockCount; ++b) {
        blocks[b].enabled = true;
        blocks[b].nPoints = 0;
        mBlock[nMBlocks++] = b;
    }
    return true;
}

void fill_track(int b, int points, double lat0, double lon0, double dLat, double dLon, float speed0,
                float speedStep, int time0)
{
    MovieBlock &block = blocks[b];
    for (int i = 0; i < points && i < kMaxPoints; ++i) {
        block.time[i] = time0 + i;
        // Computed from i rather than summed, so rounding errors do not pile up: 45.0 and 0.001
        // give 45.003 at i = 3.
        block.lat[i] = lat0 + i * dLat;
        block.lon[i] = lon0 + i * dLon;
        block.speed[i] = speed0 + i * speedStep;
    }
    block.nPoints = points;
    block.enabled = true;
    block.timeLapseFactor = 1;
}
