/*
 * Gathers figures and texts from the shared block tables. The statistics pass writes GlobalStats,
 * including the block and point of the top speed, which the jump function can turn into a player
 * position; the figures go stale once a block is enabled or disabled. The other functions only
 * read. Those that index blocks by an argument check it against kMaxBlocks, not against the number
 * loaded.
 */
#include "video_selection.h"

#include "configuration.h"
#include "gps_points.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <climits>

namespace {

// Strict comparisons only: a damaged value (NaN) is then never taken as an extreme, where
// qMin and qMax would hand it on once it came second.
template <typename T> void widen(T &low, T &high, T value)
{
    if (value < low)
        low = value;
    if (value > high)
        high = value;
}

} // namespace

void compute_global_stats()
{
    GlobalStatistics &g = GlobalStats;
    // Minimums start high and maximums low, so the first ordinary value replaces both.
    g.minSpeed = 10000.0f;
    g.maxSpeed = -100000.0f;
    g.maxSpeedBlock = 0;
    g.maxSpeedPoint = 0;
    g.totalDist = 0.0;
    g.minAlt = 100000.0;
    g.maxAlt = -100000.0;
    g.minHdop = 100000.0;
    g.maxHdop = -100000.0;
    g.minSats = 100000;
    g.maxSats = -100000;

    const int count = used_block_count();
    for (int i = 0; i < count; ++i) {
        const MovieBlock &b = blocks[i];
        if (!b.enabled)
            continue;
        g.totalDist += b.totalDist;
        const int points = point_count(b);
        for (int j = 0; j < points; ++j) {
            if (b.speed[j] < g.minSpeed)
                g.minSpeed = b.speed[j];
            // Strictly greater, so among equal top speeds the earliest point wins.
            if (b.speed[j] > g.maxSpeed) {
                g.maxSpeed = b.speed[j];
                g.maxSpeedBlock = i;
                g.maxSpeedPoint = j;
            }
            if (b.hasAlt)
                widen(g.minAlt, g.maxAlt, b.alt[j]);
            if (b.hasHdop)
                widen(g.minHdop, g.maxHdop, double(b.hdop[j]));
            if (b.hasSats)
                widen(g.minSats, g.maxSats, b.sats[j]);
        }
    }
    g.fastestSpeed = g.maxSpeed;
}

int mBlock_index_of(int block)
{
    // A negative count searches nothing, and a too large one stops at kMaxBlocks.
    const int count = qBound(0, int(nMBlocks), kMaxBlocks);
    for (int k = 0; k < count; ++k)
        if (mBlock[k] == block)
            return k;
    return -1;
}

QDateTime video_start_time(int block)
{
    if (block < 0 || block >= kMaxBlocks)
        return QDateTime();
    const MovieBlock &b = blocks[block];
    // The last write to the file is taken as the end of the recording.
    QDateTime start = b.movieFile.lastModified();
    if (b.duration > 0)
        start = start.addMSecs(-qint64(b.duration * 1000));
    return start.addSecs(config.clockBias);
}

QString jump_to_vmax_text(float fastestSpeedKmh, double speedFactor, int outUnits)
{
    const double speed = double(fastestSpeedKmh) * speedFactor;
    // Clamped before the cast, because converting a double beyond int's range is undefined.
    // Fractions are cut: 99.9 shows as 99.
    const int shown = speed <= 0 ? 0 : speed >= double(INT_MAX) ? INT_MAX : int(speed);
    return QString::asprintf("Vmax (%d ", shown) + speedUnitNames.value(outUnits) + QLatin1Char(')');
}

QString jump_to_entry_text(int block, int timeFormat)
{
    if (block < 0 || block >= kMaxBlocks)
        return QString();
    const MovieBlock &b = blocks[block];
    QString text = b.movieFile.fileName();
    if (b.duration > 0)
        text += video_start_time(block).toString(timeFormat == 1 ? QStringLiteral(" [ddd MMM d yyyy hh:mm:ss]")
                                                                 : QStringLiteral(" [ddd MMM d yyyy h:mm:ss AP]"));
    // Minutes do not roll over into hours: 3725 s gives [62:05].
    const int minutes = int(b.duration / 60);
    const int seconds = int(b.duration - 60 * minutes);
    return text + QString::asprintf(" [%02d:%02d]", minutes, seconds);
}

qint64 vmax_jump_position_ms(int block, int point)
{
    if (block < 0 || block >= kMaxBlocks)
        return 0;
    const MovieBlock &b = blocks[block];
    if (point < 0 || point >= point_count(b))
        return 0;
    // Seconds of video from the start of the block to the point.
    const int lapse = b.timeLapseFactor > 0 ? b.timeLapseFactor : 1;
    // Point times run in recording time, so the factor scales them down: 300 s at factor 30 is 10
    // s of video, and the result is 9000 ms.
    const qint64 t = (qint64(b.time[point]) - b.time[0]) / lapse;
    return t > 0 ? (t - 1) * 1000 : 0;
}
