#pragma once
// Cameras that append a text block headed "GPS INFORMATION" near the end of each video: one
// record of 132 bytes per second with the local date and time, the position, the speed with its
// unit and three G-sensor values, or only the date, time and G-sensor values while the camera
// has no fix.

#include "gps_points.h"

#include <QByteArray>
#include <QVector>

#include <cstdint>

class ReaderProgress;

// Where the records begin after the title, and how far apart they are.
constexpr int kInformationFirstRecord = 24;
constexpr int kInformationRecordBytes = 132;
// How much of a record is read (a line feed ends it sooner, a zero byte ends its text).
constexpr int kInformationRecordText = 83;

// One match in a record's text.
// time: seconds since 1970 of the local date and time (0 when they do not parse); lat, lon
// and speed (km/h) 0 without a fix; gforceZ a fix record's value less 1 g (kPointFix,
// kPointGforce).
struct InformationPoint : GpsPoint {
    bool fix = false; // a position record; otherwise the camera had no fix
};

// The text of a record as read: up to 83 bytes, through the first line feed, to the first zero.
QByteArray information_record_text(const QByteArray &bytes);
// Every match in a record's text: first each match of the position form, then each of the
// no-fix form, each search going on from the end of the previous match of its form. The date is
// "yyyy/MM/dd hh:mm:ss" in the machine's time zone; other widths give time 0.
QVector<InformationPoint> information_record_points(const QByteArray &text);

// Reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache before and
// after each block). A point whose time is that of the last position point stored in this
// video is not stored; after the cache writes, a video that begins with the second of the last
// point of the video before drops those points. A video that cannot be opened or has no
// title in its tail keeps no points and the later ones are read. Without a fix a point stores
// position and speed 0. Returns false when a video could not be opened.
bool load_gps_data_gps_information(ReaderProgress &progress, int n);
