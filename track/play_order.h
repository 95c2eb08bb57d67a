#pragma once
// The play order: which videos play, in which order, and where playback stands in it.
// Plain arithmetic over the shared tables (blocks, nBlocks, mBlock, nMBlocks, currentBlock,
// currentMBlock); the players' playlists follow it (player/playlists.h).

#include <QtGlobal>

// Sets `enabled` of the loaded blocks among first .. first + count - 1.
void set_blocks_enabled(int first, int count, bool enable);

// Lists the enabled blocks in mBlock in block order and sets nMBlocks. currentMBlock becomes
// the number of enabled blocks before currentBlock, at most nMBlocks - 1 (so -1 when no video
// is enabled).
void rebuild_play_order();

// The video to make current after the blocks first .. first + count - 1 were shown (enable)
// or hidden: the only video left; the first shown one; after hiding, the first enabled video
// behind the range, else the first of the play order. -1: make none current.
int block_after_range_change(int first, int count, bool enable);
// The video to make current after one video's check box changed: the only video left, else
// the first enabled video at or after it. -1: make none current.
int block_after_toggle(int block);

// The video to go on with when a rebuild of the play order chose none: the current one when
// it is still enabled, else the first enabled video after it, else the first of the play
// order. -1 when no video is enabled.
int block_to_keep_after_rebuild();

// mBlock[position]; -1 when the position lies outside the play order.
int play_order_at(int position);
// The play-order position `steps` videos on from `position` (back when negative), kept
// within the play order; -1 when it is empty.
int play_order_step(int position, int steps);

// Where a video other than the first of the play order starts: `skip` seconds in, unless
// that lies past the video's end (or its duration is unknown). 0 means from the start.
qint64 start_skip_ms(float skipSeconds, float durationSeconds);

// Instant replay: `replaySeconds` before the player's position, not before the start.
qint64 replay_target_ms(qint64 playerPositionMs, float replaySeconds);
