/*
 * Turns one playback tick into what the windows show. The player's reported position becomes a
 * position in recording time, then a date-time counted back from the video's end, then a key in
 * whole seconds that picks a GPS point from the shared block table. The functions keep no state of
 * their own: the caller passes in the previous sample and the last found point, which bridge ticks
 * without a match.
 */
#include "playback_clock.h"

#include "gps_points.h"
#include "static_tables.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>
#include <limits>

// Rows run from slowest to fastest because stepping moves by one index; kUnitRateRow and
// kFastestRateRow index this order too.
const PlaybackRate playbackRateTable[kPlaybackRateCount] = {
    {"x/32", 0.03125f}, {"x/16", 0.0625f}, {"x/8", 0.125f}, {"x/4", 0.25f}, {"x/2", 0.5f},
    {"1x", 1.0f},       {"2x", 2.0f},      {"5x", 5.0f},    {"10x", 10.0f},
};

int faster_rate_row(int row)
{
    return row >= 0 && row < kFastestRateRow ? row + 1 : row;
}

int slower_rate_row(int row)
{
    return row > 0 && row < kPlaybackRateCount ? row - 1 : row;
}

qint64 valid_player_position(qint64 playerPositionMs)
{
    if (playerPositionMs < 0 || playerPositionMs > std::numeric_limits<int32_t>::max())
        return 0;
    return playerPositionMs;
}

qint64 playback_position_ms(qint64 playerPositionMs, int timeLapseFactor, int rateRow)
{
    // Range check first: a position within int32 times an int factor cannot overflow qint64.
    const qint64 pos = valid_player_position(playerPositionMs) * timeLapseFactor;
    if (rateRow < 0 || rateRow >= kPlaybackRateCount)
        return pos;
    // One fast tick of 33.33 ms at the row's rate.
    return qint64(playbackRateTable[rateRow].factor * 33.33) + pos;
}

qint64 last_frame_position_ms(qint64 durationMs, float frameRate)
{
    const double rate = std::isfinite(frameRate) && frameRate >= 1.0f ? double(frameRate) : 25.0;
    // Rounding up steps back at least one whole frame: at 30 fps 33.3 becomes 34, so 10000 ms
    // gives 9966.
    return qMax<qint64>(0, durationMs - qint64(std::ceil(1000.0 / rate)));
}

QString clock_text(qint64 ms)
{
    const qint64 minutes = ms / 60000;
    const qint64 seconds = ms / 1000 - 60 * minutes;
    return QString::asprintf("%02lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(seconds));
}

QString duration_label_text(qint64 positionMs, qint64 lengthMs)
{
    return clock_text(positionMs) + QCoreApplication::translate("MainWindow", " of ") + clock_text(lengthMs);
}

QDateTime playback_date_time(const QDateTime &videoEndTime, qint64 lengthMs, qint64 positionMs, int timeOffsetSeconds)
{
    return videoEndTime.addMSecs(positionMs - lengthMs).addSecs(timeOffsetSeconds);
}

int32_t gps_search_key(const QDateTime &playbackTime)
{
    return static_cast<int32_t>(playbackTime.toSecsSinceEpoch());
}

QDateTime displayed_date_time(const QDateTime &playbackTime, int timeOffsetSeconds, int clockBiasSeconds)
{
    // Takes out the offset that playback_date_time added; widening to qint64 first keeps the
    // subtraction from overflowing int.
    return playbackTime.addSecs(qint64(clockBiasSeconds) - timeOffsetSeconds);
}

namespace {

// What the windows show of a point: its values with the block's presence flags and the
// distance driven up to it (in GpsSample's field order).
GpsSample sample_of(const GpsPoint &p, const MovieBlock &b, double distanceSoFar)
{
    return {p.sats,    p.lat,     p.lon,     p.bearing, p.alt,    distanceSoFar, p.speed,
            p.gforceX, p.gforceY, p.gforceZ, p.hdop,    b.hasAlt, b.hasHdop,     b.hasSats};
}

} // namespace

SampleLookup find_gps_sample(int block, int32_t key, const GpsSample &previous)
{
    SampleLookup result;
    result.sample = previous;
    if (block < 0 || block >= kMaxBlocks)
        return result;
    const MovieBlock &b = blocks[block];

    double distance = 0.0;
    for (int i = 0; i < block; ++i)
        distance += blocks[i].totalDist;
    const int count = point_count(b);
    for (int i = 0; i < count; ++i) {
        // Added before the time test, so skipped points count too: with times 100, 101, 103 and
        // key 102, the third point is found with all three distances included.
        distance += b.dist[i];
        if (b.time[i] < key)
            continue;
        result.sample = sample_of(read_point(b, i), b, distance);
        result.found = true;
        result.block = block;
        result.point = i;
        return result;
    }
    return result;
}

SamplePoint window_sample_point(const SampleLookup &lookup, int block, SamplePoint *last)
{
    if (lookup.found) {
        *last = {lookup.block, lookup.point};
        return *last;
    }
    // Leaves `last` untouched, so a later block with points can still fall back on it.
    if (block < 0 || block >= kMaxBlocks || point_count(blocks[block]) < 1)
        return SamplePoint();
    return *last;
}

QString speed_label_text(float displaySpeed, int outUnits)
{
    return QString::asprintf("%.0f ", double(displaySpeed)) + speedUnitNames.value(outUnits);
}
