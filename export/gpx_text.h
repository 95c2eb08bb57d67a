#pragma once
// GPX texts of a track: the Data Browser's view (GPX 1.0 or 1.1, two spaces per level) and
// the GPX 1.1 file of one run of videos (one tab per level), both with one trk of one trkseg.

#include "track_selection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class TextOut;

// The Data Browser's GPX of the selection; version1 chooses GPX 1.0 over GPX 1.1.
void write_gpx_text(TextOut &out, const TrackSelection &selection, bool version1);
QByteArray make_gpx(const TrackSelection &selection, bool version1);
// The tab-indented GPX 1.1 file of the points of the videos, in the order given; the track
// start time is the first known time of the first of them that has points.
void write_gpx_file_text(TextOut &out, const QVector<int> &videos);
QByteArray make_gpx_file(const QVector<int> &videos);
// The GPX file of a run of videos (the merge tool's track): the enabled videos from
// firstRecord to lastRecord, starting at firstPoint in the first and ending before endPoint
// in the last. False when the file cannot be written.
bool write_gpx_file(const QString &path, int firstRecord, int firstPoint, int lastRecord, int endPoint);
// The name of a video's own GPX file: the text from the last "." replaced by ".gpx", or
// ".gpx" appended when the name has no extension.
QString per_video_gpx_name(const QString &videoFileName);
// The files export_gpx_per_video writes, in its order: one per video that the selection
// writes, but none that would replace the combined file.
QStringList per_video_gpx_paths(const QString &folder, const TrackSelection &selection,
                                const QString &combinedPath = QString());
// One GPX file per video that the selection writes, in the folder, each named after its
// video. A video whose file would replace the combined file (combinedPath) gets none, so
// the combined track is never lost. Stops at the first file that cannot be written and gives
// its path in failedPath; the files already written stay. True when every file was written.
bool export_gpx_per_video(const QString &folder, const TrackSelection &selection, QString *failedPath,
                          const QString &combinedPath = QString());
