#pragma once
// The players' two playlists follow the play order: entry k of frontPlaylist holds the first
// channel, entry k of rearPlaylist the second channel (empty when none) of video mBlock[k].
// Called by the control center when videos are shown or hidden.

#include <QFileInfo>
#include <QMediaContent>

// A playlist entry for the video file; an empty entry for an empty path (a video without a
// second channel), so entry k of both playlists stays with the same video.
QMediaContent playlist_entry(const QFileInfo &file);

// Shows (enable) or hides the videos first .. first + count - 1, rebuilds the play order and
// the playlists, and makes a video current: the one left, the first shown, or the first
// enabled one behind a hidden range.
void rebuild_playlists(int first, int count, bool enable);
// The same for one video's check box; afterwards the first enabled video at or after it is
// made current.
void rebuild_playlists_on_toggle(int block, bool enabled);
// After the caller inverted every video's enabled state: the play order and the playlists
// only; the caller refreshes the counter and chooses the video (select_after_rebuild).
void rebuild_playlists_on_invert();
// Refilling the playlists empties the players. Makes `block` current (select_video), or with
// -1 goes on with the current video where it stood, playing or paused as before, when it is
// still enabled, else with the next enabled one; with no video enabled playback stops, so
// the play button never claims a playback that is not there.
void select_after_rebuild(int block);
// Everything that counts or draws the enabled videos: the jump-to list, the video slider
// and "n of m videos", the map's route and start markers, the statistics, the graphs, and a
// refresh of the current moment.
void update_video_counter();
