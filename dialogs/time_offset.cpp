#include "time_offset.h"

bool update_movie_time_offset()
{
    // No video has a known start time until videos can be loaded and measured.
    return false;
}
