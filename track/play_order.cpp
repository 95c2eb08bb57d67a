/*
 * Keeps the list of playable videos and answers which one comes next. A play-order position
 * indexes mBlock, whose entry is a block index, so the two kinds of number must not be mixed.
 * After set_blocks_enabled changes the flags, rebuild_play_order has to run before the other
 * functions are asked, since they read mBlock and nMBlocks as the last rebuild left them.
 */
#include "play_order.h"

#include "gps_points.h"
#include "shared_tables.h"

#include <QtMath>
#include <algorithm>

namespace {

// The first enabled block at or after `from`, -1 when none.
int first_enabled_from(int from)
{
    for (int i = qMax(0, from); i < used_block_count(); ++i)
        if (blocks[i].enabled)
            return i;
    return -1;
}

} // namespace

void set_blocks_enabled(int first, int count, bool enable)
{
    const int begin = qMax(0, first);
    // Summed in 64 bits so a large count cannot overflow. A first of -2 with count 5 ends at 3 and
    // covers blocks 0 to 2.
    const int end = int(qMin<qint64>(qint64(first) + qMax(0, count), used_block_count()));
    for (int i = begin; i < end; ++i)
        blocks[i].enabled = enable;
}

void rebuild_play_order()
{
    int n = 0;
    int before = 0;
    for (int i = 0; i < used_block_count(); ++i) {
        if (!blocks[i].enabled)
            continue;
        mBlock[n++] = i;
        if (i < currentBlock)
            ++before;
    }
    nMBlocks = n;
    // With blocks 0 and 3 enabled and currentBlock 2 hidden, before is 1, so the position moves on
    // to block 3. The cap matters when no enabled block follows the current one.
    currentMBlock = qMin(before, n - 1);
}

int block_after_range_change(int first, int count, bool enable)
{
    if (nMBlocks <= 0)
        return -1;
    if (nMBlocks == 1)
        return mBlock[0];
    if (enable)
        return first >= 0 && first < used_block_count() ? first : -1;
    const qint64 behind = qint64(first) + count;
    if (behind >= used_block_count())
        return -1;
    const int next = first_enabled_from(int(behind));
    // Nothing enabled behind the range: back to the start of the play order, which (unlike
    // block 0) is always a video that can play.
    return next >= 0 ? next : mBlock[0];
}

int block_after_toggle(int block)
{
    if (nMBlocks <= 0)
        return -1;
    if (nMBlocks == 1)
        return mBlock[0];
    if (block < 0 || block >= used_block_count())
        return -1;
    return first_enabled_from(block);
}

int block_to_keep_after_rebuild()
{
    if (nMBlocks <= 0)
        return -1;
    // Starting at currentBlock itself keeps the current video whenever it is still enabled.
    const int next = first_enabled_from(currentBlock);
    return next >= 0 ? next : mBlock[0];
}

int play_order_at(int position)
{
    if (position < 0 || position >= nMBlocks || position >= kMaxBlocks)
        return -1;
    return mBlock[position];
}

int play_order_step(int position, int steps)
{
    if (nMBlocks <= 0)
        return -1;
    const qint64 target = qint64(position) + steps;
    // Stops at either end instead of wrapping: among 4 videos, 5 steps on from position 2 gives 3.
    return int(qBound<qint64>(0, target, nMBlocks - 1));
}

qint64 start_skip_ms(float skipSeconds, float durationSeconds)
{
    float skipMs = skipSeconds * 1000.0f;
    // A skip of 5 s into a 3 s video becomes 0, so it plays from the start.
    if (skipMs > durationSeconds * 1000.0f)
        skipMs = 0.0f;
    if (qAbs(skipMs) <= 1e-7f || skipMs < 0.0f)
        return 0;
    return qint64(skipMs);
}

qint64 replay_target_ms(qint64 playerPositionMs, float replaySeconds)
{
    const qint64 target = qint64(double(playerPositionMs) - double(replaySeconds) * 1000.0);
    // Replaying 5 s from position 3000 gives -2000, raised to 0 here.
    return qMax<qint64>(0, target);
}
