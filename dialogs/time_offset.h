#pragma once

// Recomputes config.timeOffset for the current video from its first GPS point and the time
// its recording started. False (offset unchanged) while no start time is known.
bool update_movie_time_offset();
