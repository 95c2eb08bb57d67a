#pragma once
// Single-channel cameras that write one fix line per fix into the video's third stream (a
// subtitle stream): "A,DDMMYY,HHMMSS.s,DDMM.mmmm,N,DDDMM.mmmm,E,speed,gx,gz,gy", the speed in
// km/h and three G-force values. ffmpeg copies the stream out as SubRip text; every fix line
// gives one point.

#include "subtitle_stream_text.h"

#include <QFileInfoList>

class ReaderProgress;

// Whether the video's text stream holds at least one fix line (false when it cannot be copied
// out). The load asks this of its probe video.
bool has_subtitle_fix_lines(const QFileInfo &video, const SubtitleExtractor &extract);

// Copies the files, in order, into movieFile of blocks 0, 1, ... (at most kMaxBlocks) and sets
// nBlocks; then reads each video's text stream under the progress (Cancel keeps the videos
// before). Every fix line adds a point (equal times are not merged), at most kMaxPoints a
// video; a video with a fix gets hasGforce. A video whose stream cannot be copied out keeps no
// points (and a note goes to the log). No GPS cache, no distances; gpsFile names the copied
// text. The players' playlists are the caller's.
void load_gps_data_subtitles(ReaderProgress &progress, const QFileInfoList &files);
void load_gps_data_subtitles(ReaderProgress &progress, const QFileInfoList &files, const SubtitleExtractor &extract);
