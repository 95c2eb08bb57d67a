#pragma once
// The offset between a video's first GPS time and the moment its recording started, which
// lines the track up with the picture.

class QDateTime;

// Recomputes config.timeOffset for the current video: its first point time less its start
// time, plus timeBias and 2 s. False (offset unchanged) while no start time is known or the
// block is not a loaded one ("Current movie block out of range." in sharedTextBuffer).
bool update_movie_time_offset();
// The first point time of the current video less its start time, in seconds; 0 when it
// cannot be worked out.
int movie_time_offset();

// The first point time of block less start, in seconds; false for a block outside the
// loaded ones, with the message above in sharedTextBuffer.
bool first_point_offset(const QDateTime &start, int block, int *seconds);
