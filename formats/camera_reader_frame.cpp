#include "camera_reader_frame.h"

#include "geodesy.h"
#include "gps_cache.h"
#include "gps_points.h"
#include "possible_points.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "speed_unit.h"
#include "usable_position.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>
#include <limits>

QVector<int> run_camera_reader(ReaderProgress &progress, int n, const CameraReaderRun &run,
                               const std::function<BlockRead(int block)> &readBlock,
                               const std::function<void()> &afterLoop)
{
    n = qBound(0, n, kMaxBlocks);
    PointRule rule;
    rule.needsTime = run.timedRecords;
    rule.negativeSpeeds = false;
    QVector<int> readInRun;
    progress.begin(n);
    for (int i = 0; i < n; ++i) {
        if (!reader_next_video(progress, i, n))
            break;
        if (run.useCache && load_gps_cache(i) == kCacheDone) {
            // A cache written before impossible points were dropped may still hold some.
            keep_possible_points(blocks[i], rule);
            continue;
        }
        // Only this reading can tell whether the video held more points than a block does.
        blocks[i].cutAtMaxPoints = false;
        const BlockRead next = readBlock(i);
        MovieBlock &block = blocks[i];
        // A count beyond the arrays is a reader's word that the video held more points.
        if (block.nPoints > kMaxPoints)
            room_for_point(block, block.nPoints - 1);
        block.nPoints = qBound(0, block.nPoints, kMaxPoints);
        readInRun.append(i);
        if (run.saveAfterEachBlock && !run.speedUnitPass) {
            // The block's points are final: kept as they will be saved.
            keep_possible_points(block, rule);
            if (run.useCache)
                save_gps_cache(i);
        }
        if (next == BlockRead::Stop)
            break;
    }
    if (afterLoop)
        afterLoop();
    if (run.speedUnitPass) {
        // Only the blocks read now: those from the cache are in km/h already and would pull
        // the ratio toward 1.
        apply_speed_unit_factor(readInRun, detect_speed_unit_factor(readInRun));
    }
    // Only now are the speeds in km/h for every reader (an after-loop step or the unit pass
    // may have scaled them), so only now can the speed limit be applied to them.
    for (int b : readInRun)
        keep_possible_points(blocks[b], rule);
    if (run.useCache && (run.speedUnitPass || !run.saveAfterEachBlock)) {
        for (int b = 0; b < n; ++b)
            save_gps_cache(b);
    }
    progress.end();
    return readInRun;
}

void drop_repeats_of_earlier_videos(int n, const std::function<bool(int32_t time, int32_t lastTime)> &repeats)
{
    bool haveLast = false;
    int32_t lastTime = 0;
    const int count = qMin(qBound(0, n, kMaxBlocks), used_block_count());
    for (int b = 0; b < count; ++b) {
        MovieBlock &block = blocks[b];
        const int points = point_count(block);
        int drop = 0;
        while (haveLast && drop < points && repeats(block.time[drop], lastTime))
            ++drop;
        if (drop > 0) {
            for (int k = drop; k < points; ++k)
                write_point(block, k - drop, read_point(block, k));
            block.nPoints = points - drop;
        }
        if (block.nPoints > 0) {
            haveLast = true;
            lastTime = block.time[block.nPoints - 1];
        }
    }
}

void clear_block_track(MovieBlock &block)
{
    block.nPoints = 0;
    block.cutAtMaxPoints = false;
    block.totalDist = 0.0;
    block.hasAlt = block.hasSats = block.hasHdop = block.hasGforce = false;
}

void DistanceTrail::add_point(int block, int k)
{
    MovieBlock &b = blocks[block];
    // A point the frame will drop neither measures nor is measured from.
    if (!is_possible_position(b.lat[k], b.lon[k])) {
        b.dist[k] = 0.0;
        b.bearing[k] = 0.0;
        return;
    }
    if (!havePrevious_) {
        b.dist[k] = 0.0;
        b.bearing[k] = 0.0;
    } else {
        double speed = 0.0;
        compute_distance_speed_bearing(uint32_t(time_), uint32_t(b.time[k]), &b.dist[k], &b.bearing[k], &speed,
                                       lat_, lon_, b.lat[k], b.lon[k]);
    }
    havePrevious_ = true;
    time_ = b.time[k];
    lat_ = b.lat[k];
    lon_ = b.lon[k];
}

bool DistanceTrail::append_point(int block, const GpsPoint &point, unsigned values)
{
    MovieBlock &b = blocks[block];
    if (!::append_point(b, point, values))
        return false;
    add_point(block, b.nPoints - 1);
    return true;
}

void DistanceTrail::append_fixes(int block, int count, const std::function<GpsPoint(int k)> &fix, unsigned values)
{
    for (int k = 0; k < count; ++k)
        if (!append_point(block, fix(k), values))
            break;
    total_distance(block);
}

void DistanceTrail::total_distance(int block)
{
    MovieBlock &b = blocks[block];
    double total = 0.0;
    for (int k = 0; k < qMin(b.nPoints, kMaxPoints); ++k)
        total += b.dist[k];
    b.totalDist = total;
}

int32_t camera_fix_time(int year, int month, int day, int hour, int minute, int second, bool fourDigitYear)
{
    const QString y = (fourDigitYear || year > 1999) ? QString::number(year)
                                                     : QStringLiteral("20") + QString::number(year);
    const auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    const QString text = y + two(month) + two(day) + two(hour) + two(minute) + two(second);
    // Date and time apart, so that no local-time rule (a daylight-saving gap) touches them.
    const QDate date = QDate::fromString(text.left(text.size() - 6), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(text.right(6), QStringLiteral("hhmmss"));
    if (!date.isValid() || !time.isValid())
        return 0;
    const QDateTime t(date, time, Qt::UTC);
    const qint64 secs = t.toSecsSinceEpoch();
    if (secs > std::numeric_limits<int32_t>::max() || secs < std::numeric_limits<int32_t>::min())
        return -1;
    return int32_t(secs);
}

int hemisphere_sign(char letter, char negative)
{
    return char(letter | 0x20) == negative ? -1 : 1;
}

double ddmm_degrees(float value)
{
    if (!std::isfinite(value))
        return 0.0;
    const double d = std::trunc(double(value / 100.0f));
    return d + (double(value) - 100.0 * d) / 60.0;
}

double ddmm_degrees(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    const double d = std::trunc(value / 100.0);
    return d + (value - 100.0 * d) / 60.0;
}

double single_precision(double value)
{
    // Stored, not only converted: GCC 12's block vectorizer takes two of these round trips on
    // neighbouring doubles (a point's latitude and longitude) for no-ops and drops them.
    volatile float stored = float(value);
    return double(stored);
}

int32_t camera_fix_time_20yy(int year, int month, int day, int hour, int minute, int second)
{
    return year > 1999 ? 0 : camera_fix_time(year, month, day, hour, minute, second);
}

int64_t file_wall_clock_base(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    const QDateTime local = info.lastModified().toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

int64_t file_modified_instant(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified().toSecsSinceEpoch() : 0;
}

int32_t point_time(int64_t base, int64_t seconds)
{
    const int64_t t = base + seconds;
    if (t > std::numeric_limits<int32_t>::max() || t < std::numeric_limits<int32_t>::min())
        return 0;
    return int32_t(t);
}
