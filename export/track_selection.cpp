/*
 * Resolves a TrackSelection against the movie-block table: two bounds clip its range to the loaded
 * blocks, a mode test picks videos within it, and the info line and the point total walk the same
 * loop. Only the clipping checks indexes, so selection_writes and point_count need a block number
 * from inside those bounds.
 */
#include "track_selection.h"

#include "shared_tables.h"
#include "text_out.h"

#include <QtGlobal>

int selection_begin(const TrackSelection &selection)
{
    return qMax(selection.first, 0);
}

int selection_end(const TrackSelection &selection)
{
    // The end can fall below the begin: first 5, last 9 with three blocks gives 5 and 3, and loops
    // over the range then run zero times.
    return qMin(selection.last, qMin(int(nBlocks), kMaxBlocks));
}

bool selection_writes(const TrackSelection &selection, int b)
{
    switch (selection.mode) {
    case currentVideo: return b == selection.current;
    case enabledVideos: return blocks[b].enabled;
    case tripVideos:
    case allVideos: return true;
    }
    return false;
}

QString selection_info_text(const TrackSelection &selection)
{
    int videos = 0;
    long long points = 0;
    for (int b = selection_begin(selection); b < selection_end(selection); ++b)
        if (selection_writes(selection, b)) {
            ++videos;
            points += point_count(b);
        }
    // The range's length picks this wording, not the number of written videos: a range holding one
    // disabled video in mode enabledVideos reads "1 video, 0 points".
    if (selection.last - selection.first == 1)
        return QStringLiteral("1 video, %1 points").arg(points);
    return QStringLiteral("%1 videos, %2 points").arg(videos).arg(points);
}

int csv_name_width(int first, int last)
{
    int width = 0;
    for (int b = qMax(first, 0); b < qMin(last, qMin(int(nBlocks), kMaxBlocks)); ++b)
        width = qMax(width, csv_field(blocks[b].movieFile.fileName()).size());
    return width;
}

int point_count(int b)
{
    return qBound(0, blocks[b].nPoints, kMaxPoints);
}

long long written_point_count(const TrackSelection &selection)
{
    long long points = 0;
    for (int b = selection_begin(selection); b < selection_end(selection); ++b)
        if (selection_writes(selection, b))
            points += point_count(b);
    return points;
}
