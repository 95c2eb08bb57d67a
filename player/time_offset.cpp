#include "time_offset.h"

#include "configuration.h"
#include "shared_tables.h"
#include "window_forwarders.h"

#include <QDateTime>

#include <cstring>

bool first_point_offset(const QDateTime &start, int block, int *seconds)
{
    if (block < 0 || block >= nBlocks || !blocks[block].time) {
        if (sharedTextBuffer)
            std::strcpy(sharedTextBuffer, "Current movie block out of range.");
        return false;
    }
    *seconds = int(qint64(blocks[block].time[0]) - start.toSecsSinceEpoch());
    return true;
}

namespace {

// first_point_offset for the video in the players.
bool current_video_offset(int *seconds)
{
    QDateTime start;
    int block = -1;
    return current_video_start_time(&start, &block) && first_point_offset(start, block, seconds);
}

} // namespace

bool update_movie_time_offset()
{
    int offset = 0;
    if (!current_video_offset(&offset))
        return false;
    config.timeOffset = offset + config.timeBias + 2;
    return true;
}

int movie_time_offset()
{
    int offset = 0;
    return current_video_offset(&offset) ? offset : 0;
}
