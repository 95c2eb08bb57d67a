#pragma once
// GPX files beside the videos, one per video, named like the video with ".gpx".

#include <QDir>

class QIODevice;
class ReaderProgress;
class SideTrack;

// Fills blocks 0 .. count-1 from their GPX files in folder (the name's letter case may
// differ): the fixes of every track point of every track and segment, in document order,
// with time, position, speed (the point's "speed" x 3.6, else computed from the previous
// fix), altitude from "ele", distance and bearing, nPoints, totalDist and the presence flags
// (hasAlt when a stored point has "ele"). A fix that repeats the whole second of the last one
// stored is passed over, also across videos; a block keeps at most kMaxPoints fixes.
// A track whose first child is an empty "name" gets one warning "Name is empty." per call;
// reading goes on. gpsFile is left as it was. A file that cannot be opened, is damaged or
// holds bytes but no track point with a time is the video's unreadableSideFile.
// Returns
//   0  a video has no GPX file: the reading stopped there; that video and the later ones hold
//      what they held before, the earlier ones keep their points; or a video's file cannot
//      be read or is not well-formed XML (or is refused as unsafe): that video holds what it
//      held before and the reading goes on with the next one;
//   1  every video was read, the user cancelled (nBlocks is cut at that video), or count <= 0.
int load_gpx(ReaderProgress &progress, const QDir &folder, int count);

// Reads one GPX document from device into track; emptyName tells whether a track's first
// child is a "name" element without text. false when the document is not well-formed or is
// refused (then the track must not be stored).
bool read_gpx(QIODevice &device, SideTrack &track, bool *emptyName);
