#pragma once
// Reaching GPS records that cameras keep in a subtitle stream of the video, through ffmpeg
// and ffprobe. Both services wait for their program (events keep running, the wait is
// bounded) and write their fixed-name files into this run's private temporary folder.
// A missing program is reported to the user; anything else that goes wrong simply leaves
// the caller without data for that video.

#include <QFileInfo>
#include <QString>

#include <cstdint>

class QTextStream;

// The SubRip file name for a video: every ".MP4" and ".MOV", in any letter case, becomes
// ".nmea.srt" ("FILE0001.MP4" -> "FILE0001.nmea.srt"). A name without either gets
// ".nmea.srt" appended, so the copy never takes the video's own name.
QString subtitle_file_name(const QString &videoName);
// The packet listing's file name: every ".MP4" (upper case only) becomes ".out"; a name
// without it gets ".out" appended.
QString packet_listing_name(const QString &videoName);

// Has ffmpeg copy subtitle stream `stream` of the video ("0:<stream>") into a SubRip file
// and sets *subtitlePath to it. Returns false, leaving *subtitlePath alone, when ffmpeg is
// missing; otherwise true once ffmpeg has ended, whatever its outcome: the file exists only
// when the extraction succeeded (an earlier run's file is removed first). A video that cannot
// hold a subtitle stream (may_hold_subtitle_stream) is not handed to ffmpeg: no file.
bool extract_subtitles(const QFileInfo &video, int stream, QString *subtitlePath);

// Whether the video may hold a subtitle stream to copy out, asked before ffmpeg runs a pass over
// the whole video. An MP4 or MOV file answers from its box index: a track whose handler or
// sample format is a text or subtitle track's. Any other container answers true: telling would
// take a program run as long as the copy itself.
bool may_hold_subtitle_stream(const QFileInfo &video);

// Has ffprobe list the packets of the video's subtitle streams and fills pos (byte offset in
// the video) and ptsTime (seconds) for every packet whose data shows the marker "PNDM", in
// listing order. Both arrays hold kMaxGatheredRecords entries (one more than a block's points);
// further packets are dropped. Returns the
// number filled: 0 when ffprobe is missing or fails or no packet carries the marker.
int dump_subtitle_packets(const QFileInfo &video, uint64_t *pos, double *ptsTime);

// The reading of such a listing (ffprobe -show_packets -show_data): each packet's
// "pts_time=" and "pos=" lines come before its data dump, and the first dump line showing
// "PNDM" keeps them as the next entry. Same arrays and result as above.
int parse_pndm_packets(QTextStream &listing, uint64_t *pos, double *ptsTime);
