#pragma once
// Which videos an export covers: a range of the movie-block table, the current video and
// the Data Browser's choice of videos.

#include <QString>

enum SelectionMode : int { currentVideo = 0, enabledVideos = 1, tripVideos = 2, allVideos = 3 };

struct TrackSelection {
    int first = 0;   // first video of the range
    int last = 0;    // one past the last video of the range
    int current = 0; // the current video
    SelectionMode mode = currentVideo;
};

// The range clipped to the loaded videos.
int selection_begin(const TrackSelection &selection);
int selection_end(const TrackSelection &selection);
// Whether the writers write video b of the range: the current video in mode currentVideo,
// an enabled one in mode enabledVideos, every one in the other modes.
bool selection_writes(const TrackSelection &selection, int b);
// The Data Browser's info line: "1 video, N points" for a range of one video, otherwise
// "K videos, N points" with the written videos and their points.
QString selection_info_text(const TrackSelection &selection);
// The widest CSV file-name cell over the videos first .. last - 1.
int csv_name_width(int first, int last);
// The number of points of the videos that the selection writes.
long long written_point_count(const TrackSelection &selection);
// The block's point count kept within its arrays.
int point_count(int b);
