#pragma once
// The widget-free side of choosing the current video: the extremes over the enabled videos,
// where a block stands in the play order, when a recording started, and the texts and the
// target of the main window's jump-to list.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Recomputes GlobalStats over the enabled blocks 0..nBlocks-1 (fastestSpeed included). With
// nothing enabled every field keeps its start value.
void compute_global_stats();
// Position of the block in mBlock[0..nMBlocks-1], the first match; -1 when absent.
int mBlock_index_of(int block);
// Start of the block's recording: its file's last-modified time less its duration (when
// known), plus the clock correction. Invalid for a block outside the table.
QDateTime video_start_time(int block);

// Entry 0 of the jump-to list: "Vmax (<speed> <unit>)" in the display unit, never negative.
QString jump_to_vmax_text(float fastestSpeedKmh, double speedFactor, int outUnits);
// Entry of one video: file name, " [start]" when its duration is known, " [mm:ss]" length.
QString jump_to_entry_text(int block, int timeFormat);
// Player position that lands one second before the given point of the block (never before
// the start of the video).
qint64 vmax_jump_position_ms(int block, int point);
