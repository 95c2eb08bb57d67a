#pragma once
// The GPS track inside a GoPro video: the GPMF telemetry of its "meta"/"gpmd" track, one
// sample per whole second of video time.

#include <QString>

#include <cstdint>
#include <functional>

struct MovieBlock;

// The camera writes about one payload a second: a track is read for at most this many
// payloads per second of the video's duration (and a few more), so that a sample table listing
// millions of small payloads in a short video is not read to its end.
constexpr uint32_t kGoProPayloadsPerSecond = 4;
constexpr uint32_t kGoProExtraPayloads = 16;
// Between two calls of keepGoing the walk reads at most this many payloads.
constexpr uint32_t kGoProPayloadsPerPoll = 64;
// What load_gopro_gps returns when keepGoing ended the walk.
constexpr int kGoProWalkCancelled = -1;

// The payloads that the walk reads at most in a file of that size (bytes) whose video lasts that
// many seconds (from its movie header or video track: mp4_video_seconds), and no more than the
// file has room for side by side, each big enough for a GPS item (kSmallestGpsPayload).
uint32_t gopro_payload_limit(double seconds, int64_t fileSize);

// Fills block with the track of the video at path, from point 0 on (nPoints counts them): of
// each payload the first "GPS5" stream, else "GPS9", else "GPRI" (a Karma drone's), its samples
// divided by their scales, latitude, longitude, altitude and speed (m/s) read from the stream's
// own element positions; a sample is kept when its whole second differs from the previous kept
// sample's. A point holds the whole second of video time its sample falls in (from 0), latitude
// and longitude in degrees (south and west negative), the speed in km/h and the altitude in
// metres above the WGS84 ellipsoid as the camera reports it (kPointFix | kPointAlt; the block's
// other values are not written). A stream whose GPSF says no fix (below 2) gives no sample, nor
// does a sample at exactly 0,0; a stream too narrow for the elements, or whose scaling fails,
// gives none either. Payloads too small to hold a GPS item are not read, nor those past
// gopro_payload_limit of the video's duration and the file's size; the walk ends at the first
// sample the full block has no room for (the block is cutAtMaxPoints then, else not). keepGoing
// (when given) is asked after every kGoProPayloadsPerPoll payloads; when it says no, the walk
// ends and kGoProWalkCancelled is returned. Otherwise returns 0 when the file was read (also when
// it holds no telemetry), else the status of the payload time or parser set-up that stopped the
// walk; the block holds the samples kept either way.
int load_gopro_gps(const QString &path, MovieBlock &block, const std::function<bool()> &keepGoing = {});
