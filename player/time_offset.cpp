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

bool update_movie_time_offset()
{
    QDateTime start;
    int block = -1;
    int offset = 0;
    if (!current_video_start_time(&start, &block) || !first_point_offset(start, block, &offset))
        return false;
    config.timeOffset = offset + config.timeBias + 2;
    return true;
}

int movie_time_offset()
{
    QDateTime start;
    int block = -1;
    int offset = 0;
    if (!current_video_start_time(&start, &block) || !first_point_offset(start, block, &offset))
        return 0;
    return offset;
}
