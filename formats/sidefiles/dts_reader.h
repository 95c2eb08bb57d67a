#pragma once
// DTS trip files beside the videos: XML, one per video, named like the video with ".dts".
// The first "trip" holds a "segments" list whose "segment" elements are the fixes, each with
// its values in attributes (date, time, lat, lon, alt, spd, hdop, sats, accx, accy, accz).

#include <QDir>

class QIODevice;
class ReaderProgress;
class SideTrack;

// Fills blocks 0 .. count-1 from their DTS files in folder (the name's letter case may differ;
// without a file of that name, the name with every capital "F" of the file name removed):
// time, position, altitude, speed ("spd" x 3.6), HDOP, satellites, G-forces, distance and
// bearing, nPoints, totalDist and the presence flags (each set when any stored fix carries
// its attribute). A fix whose date and time cannot be read is dropped; one that repeats the
// whole second of the last one stored is passed over, also across videos; a block keeps at
// most kMaxPoints fixes. gpsFile is left as it was. A file that cannot be opened, is damaged or
// holds bytes but no fix (no trip, or a trip without a dated segment) is the video's
// unreadableSideFile; a trip with an empty name is not.
// Returns
//   false  a video has no DTS file: the reading stopped there; that video and the later ones
//          hold what they held before, the earlier ones keep their points; or a video's file
//          cannot be read or is not well-formed XML (or is refused as unsafe): that video holds
//          what it held before and the reading goes on with the next one;
//   true   every video was read, the user cancelled (nBlocks is cut at that video), a trip's
//          name was empty (after the warning "Name is empty."; that video and the later ones
//          are not read), or count <= 0.
bool load_dts(ReaderProgress &progress, const QDir &folder, int count);

enum class DtsContent { Damaged, NoTrip, EmptyName, Trip };
// Reads one DTS document from device into track (nothing for NoTrip and EmptyName).
DtsContent read_dts(QIODevice &device, SideTrack &track);
