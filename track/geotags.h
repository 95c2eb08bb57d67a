#pragma once
// The geotag table: named moments of the loaded videos, kept for the run in slots
// 0 .. nGeotags - 1 in display order. GUI thread only.

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <cstdint>

constexpr int kMaxGeotags = 100;

struct Geotag {
    int32_t id = 0;
    QString title;
    int32_t block = -1; // index in blocks; -1 when its video is not loaded
    QFileInfo movieFile;
    float duration = 0.0f;  // seconds
    int64_t positionMs = 0; // real time (player position times the time-lapse factor)
    QDateTime dateTime;
    float speed = 0.0f; // km/h
    double lat = 0.0;
    double lon = 0.0;
    double alt = 0.0; // metres, valid when hasAlt
    bool hasAlt = false;
    bool available = false;
    int32_t pointBlock = -1; // track point at the geotag; -1 when none is known
    int32_t pointIndex = -1;
};

extern Geotag geotags[kMaxGeotags];
extern int nGeotags;

// Removes the geotag of the slot; the later ones move down one slot each (a change of the
// table, see below). Nothing happens for a slot outside 0 .. nGeotags - 1.
void remove_geotag(int slot);

// Empties the table; nothing is left to lose.
void clear_geotags();

// Geotags are the user's work, lost unless written to a geotag file: the table remembers
// whether it changed (a geotag made, retitled or removed) since it was last written to a
// file or read from one. A new load, clearing the table and quitting ask before they throw
// such geotags away.
void mark_geotags_changed();
// The table as it stands was written to a geotag file or read from one, or the user agreed
// to lose it.
void mark_geotags_kept();
// The number of geotags that would be lost: nGeotags when the table changed since it was
// last written or read, else 0.
int unexported_geotag_count();

// Along-track distance in km between two track points: within one block the difference of
// their cumulative distances; across blocks the rest of the lower one, the enabled blocks
// strictly between, and the start of the higher one. Negative when either point does not
// exist in the loaded tables.
double route_distance(int blockA, int pointA, int blockB, int pointB);

// The first point of the block whose time is at or after the GPS second; -1 when there is
// none (or no such block).
int first_point_at_or_after(int block, int32_t gpsSecond);

// Gives an imported geotag the track point and altitude of its moment in its relinked
// block (the same rule as a capture), or none when its video is not loaded or its moment
// lies after the track. The moment is its time less clockBias plus timeOffset (seconds).
void locate_geotag_point(Geotag *tag, int32_t clockBias, int32_t timeOffset);
