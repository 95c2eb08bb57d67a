#pragma once
// The reader of last resort: cameras that write their track as text into the video's third
// stream (a subtitle stream). ffmpeg copies that stream out as SubRip text, and every line is
// searched for the five line forms such cameras write: four comma-separated forms that begin
// with "A," and one built around "$G:" (optionally after a "$GS:" part with G-sensor values).

#include "subtitle_stream_text.h"

class ReaderProgress;

// Reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache first; every
// block's cache written after the loop). Each block's gpsFile becomes the extracted file's
// path. The speed-unit pass runs only when an "A," line with fractional seconds and G values
// was read. The distance, bearing and computed speed of the "A," lines without speed and of
// the "$G:" lines run on from one video into the next. While a long stream is read, events run
// every kReaderEventIntervalMs; a Cancel then drops the video being read and ends the load
// there.
void load_gps_data_text(ReaderProgress &progress, int n);
void load_gps_data_text(ReaderProgress &progress, int n, const SubtitleExtractor &extract);
