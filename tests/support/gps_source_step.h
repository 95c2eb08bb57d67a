#pragma once
// The GPS-source step of a load as the main window runs it, less its players: the camera
// routes first, and when none takes the load the ordinary pairing, the side-file search and the
// probe chain, with one extractor for the whole load (so no video's text stream is copied out
// twice) and the route check's finding of the probe chain handed on. The blocks are reset first.

#include "reader_progress.h"
#include "subtitle_stream_text.h"

#include <QDir>
#include <QFileInfoList>

void read_gps_as_a_load_does(ReaderProgress &progress, const QFileInfoList &files, const QDir &folder,
                             const SubtitleExtractor &extract);
