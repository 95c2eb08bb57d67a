/*
 * Resets a block, then indexes its video's GPS boxes.
 */
#include "gps_box_video.h"

#include "camera_reader_frame.h"
#include "mp4_gps_tables.h"

bool start_gps_box_video(MovieBlock &block, QVector<int64_t> *boxes)
{
    // Done first, so a failed index leaves no old points.
    clear_block_track(block);
    return index_mp4_gps_boxes(block.movieFile.absoluteFilePath(), *boxes, false) >= 1;
}
