#pragma once
// Single-channel cameras that name each video "YYYYMMDD-HHMM_NNNN" and write one $GPRMC
// sentence per fix into the video's third stream (a subtitle stream). ffmpeg copies the stream
// out as SubRip text; every line with a valid sentence at a new time gives one point.

#include "subtitle_stream_text.h"

#include <QFileInfoList>
#include <QString>

#include <cstdint>

class ReaderProgress;
struct GpsPoint;

// The camera's file name: eight digits, "-", four digits, "_", four digits, anywhere in it.
bool is_subtitle_rmc_name(const QString &fileName);

// One line's point (kPointFix): the values of the last valid sentence in it. Its time is UTC,
// seconds written with or without a fraction (dropped); 0 when the date and time are no valid
// ones, -1 beyond the 32-bit range. Degrees south and west negative, speed in km/h. False when
// the line holds no valid sentence.
bool last_rmc_fix_of_line(const QString &line, GpsPoint *fix);

// Copies the files, in order, into movieFile of blocks 0, 1, ... (at most kMaxBlocks) and sets
// nBlocks; then reads each video's text stream under the progress (Cancel keeps the videos
// before). A name that is not the camera's ends the reader with a warning. A video whose
// stream cannot be copied out keeps no points (and a note goes to the log); at most
// kMaxPoints points a video. No GPS cache, no distances, no presence flags; gpsFile names
// the copied text. The players' playlists are the caller's.
void load_gps_data_subtitle_rmc(ReaderProgress &progress, const QFileInfoList &files);
void load_gps_data_subtitle_rmc(ReaderProgress &progress, const QFileInfoList &files,
                                const SubtitleExtractor &extract);
