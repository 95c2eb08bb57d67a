#pragma once
// The index of one timed-metadata track of an MP4 file: a walk of the box tree (32- and
// 64-bit box sizes) finds the first track whose handler type and sample format match ("meta"
// and "gpmd" for GoPro's GPMF telemetry) and indexes its samples, the payloads, from its sample
// tables: sizes from "stsz", chunks from "stco" or "co64", samples per chunk from "stsc", the
// time span from "stts". Payloads are then read one at a time into a buffer the caller reuses.
//
// Every table is checked against its box and the file size in 64-bit arithmetic before it is
// read, the walk only ever moves forward, and a payload is read only when it lies inside the
// file: a damaged file gives fewer payloads or none, never a read beyond the file or memory
// beyond what the file's own tables occupy.
//
// The file's size is asked once; "moov" is read in one read and walked in memory, and each
// payload costs one positioned read.

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One track as the box index lists it: its handler type ("vide", "soun", "sbtl", ...) and the
// format of its first sample description (0 when it has none).
struct Mp4Track {
    uint32_t handler = 0;
    uint32_t format = 0;
};

struct Mp4Source {
    std::vector<Mp4Track> tracks;  // every track of the walk, in file order
    std::vector<uint32_t> sizes;   // bytes of each sample of the selected track
    std::vector<uint64_t> offsets; // file offset of each payload
    uint32_t payloadCount = 0;
    double videoLength = 0.0;  // seconds of the first video track ("vide"), from its "mdhd"
    double metaDuration = 0.0; // seconds of the selected track from its "stts"
    uint32_t movieTimescale = 0;
    uint64_t movieDuration = 0;
    uint32_t trackTimescale = 0; // of the last "mdhd" read
    uint64_t trackDuration = 0;
    uint32_t metaTimescale = 0; // trackTimescale as it stood at the selected track's "stts"
    uint64_t metaTrackDuration = 0;
    double meanSampleTicks = 0.0; // time-scale ticks per sample of the selected track
    int64_t fileSize = 0;
    QFile file;
};

// A payload too small to hold a GPS item (a DEVC, a STRM and a GPS header with one sample of
// five 32-bit values: 3 x 8 + 20 bytes) carries no GPS: it is not read, and a "stsz" of one
// such size for all samples gives no payloads.
constexpr uint32_t kSmallestGpsPayload = 44;

// Four characters as one number, first character in the high byte ("meta", "gpmd").
constexpr uint32_t mp4_fourcc(const char (&code)[5])
{
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16)
           | (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

// Opens the file and indexes its first track of that handler type and sample format (a further
// one is not read). Null when the file cannot be opened; a file without such a track gives a
// source of 0 payloads and duration 0.
std::unique_ptr<Mp4Source> open_mp4_source(const QString &path, uint32_t handlerType, uint32_t sampleFormat);
// The tracks of an MP4 or MOV file, from one walk of its box tree that reads no sample table.
// False when the file cannot be opened or its first box is none that such a file begins with
// ("ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"): another container is never walked.
bool mp4_tracks(const QString &path, std::vector<Mp4Track> *tracks);
// Closes the file and releases the index.
void mp4_close_source(std::unique_ptr<Mp4Source> &source);

uint32_t mp4_payload_count(const Mp4Source *source);
// Bytes of payload index; 0 when there is no such payload.
uint32_t mp4_payload_size(const Mp4Source *source, uint32_t index);
// Reads payload index into buffer (resized to its size). False when there is no such payload,
// it does not lie inside the file, the file is closed, the read fails or memory runs out.
bool mp4_get_payload(Mp4Source *source, std::vector<uint8_t> &buffer, uint32_t index);
// Start and end of payload index in seconds: every payload covers the same share of the
// track's duration. 0 on success; 1 when the track has no payloads or no time scale, an output
// is missing or the time does not fit a float; 0 without writing anything for no source.
int mp4_payload_time(const Mp4Source *source, uint32_t index, float *start, float *end);
// Seconds of the selected track (0 for no source).
float mp4_duration(const Mp4Source *source);
// Seconds of the video itself: the movie's duration ("mvhd"), else its first video track's; 0
// when neither is known (or for no source). The selected track's own tables do not count.
double mp4_video_seconds(const Mp4Source *source);
