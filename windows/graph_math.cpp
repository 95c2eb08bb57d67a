#include "graph_math.h"

#include "configuration.h"
#include "gps_points.h"
#include "video_selection.h"

#include <QtGlobal>

#include <cmath>

const double yMaxStep[kGraphKindCount] = {5, 5, 5, 0.1, 500, 0.5, 1};
const double yMaxFloor[kGraphKindCount] = {5, 5, 5, 0.01, 5, 2, 5};
const double yMaxCap[kGraphKindCount] = {300, 400, 360, 2, 20000, 20, 20};

namespace {

// Events closer than this to the playback position do not count as the next or previous
// one: the player lands near, not exactly on, the position it was sent to.
constexpr double kPeakTolerance = 0.5;

bool on_x_axis(const MovieBlock &b)
{
    return b.enabled && point_count(b) > 0;
}

} // namespace

int enabled_point_total()
{
    return enabled_points_before(used_block_count());
}

int enabled_points_before(int block)
{
    const int end = qBound(0, block, used_block_count());
    int total = 0;
    for (int i = 0; i < end; ++i)
        if (on_x_axis(blocks[i]))
            total += point_count(blocks[i]);
    return total;
}

int decimation_step(int total, double plotWidth)
{
    if (plotWidth <= 1.0)
        return 1;
    return qMax(1, total / int(plotWidth));
}

double x_scale(double plotWidth, int total)
{
    return total > 0 ? plotWidth / total : 0.0;
}

double effective_top(double yMin, double yMax)
{
    return yMax == yMin ? yMax + 1.0 : yMax;
}

double y_scale(double plotHeight, double yMin, double yMax)
{
    // A maximum below the minimum (hand-edited settings) would turn the graph upside down
    // and a zero span would divide by zero; both are drawn as a range of one unit.
    const double span = effective_top(yMin, yMax) - yMin;
    return plotHeight / (span > 0.0 ? span : 1.0);
}

void walk_graph_points(int step, bool visitAll, const std::function<bool(int, int, int, bool)> &visit)
{
    step = qMax(1, step);
    const int count = used_block_count();
    int base = 0;
    for (int b = 0; b < count; ++b) {
        const MovieBlock &block = blocks[b];
        if (!on_x_axis(block))
            continue;
        const int n = point_count(block);
        if (visitAll) {
            for (int j = 0; j < n; ++j) {
                const int g = base + j;
                if (!visit(b, j, g, (g + 1) % step == 0))
                    return;
            }
        } else {
            // First j with (base + j + 1) a multiple of step, then every step-th.
            for (int j = (step - 1 - base % step) % step; j < n; j += step)
                if (!visit(b, j, base + j, true))
                    return;
        }
        base += n;
    }
}

GraphPointRef point_at_x(double x, double plotLeft, double plotWidth)
{
    GraphPointRef ref;
    const int total = enabled_point_total();
    const double scale = x_scale(plotWidth, total);
    if (total == 0 || x > total * scale + plotLeft)
        return ref;
    walk_graph_points(decimation_step(total, plotWidth), false, [&](int b, int j, int g, bool) {
        if (plotLeft + g * scale < x)
            return true;
        ref = {true, b, j};
        return false;
    });
    return ref;
}

bool click_in_plot(double x, double y, double plotLeft, double plotTop, double plotWidth, double plotHeight)
{
    return x >= plotLeft && x <= plotLeft + plotWidth && y >= plotTop && y <= plotTop + plotHeight;
}

qint64 click_position_ms(int block, int point, int timeBias)
{
    const MovieBlock &b = blocks[block];
    const int lapse = b.timeLapseFactor > 0 ? b.timeLapseFactor : 1;
    const qint64 s = qint64(b.time[point] - b.time[0]) / lapse - (timeBias + 2);
    // One second before the point; a point in the first seconds lands on the start rather
    // than on a negative position.
    return qMax<qint64>(0, s > 0 ? s - 1 : s) * 1000;
}

double gforce_fraction(double g, double gMin, double gMax, double offset)
{
    if (!(gMax > gMin))
        return offset + 0.333333 / 2.0;
    return offset + (g - gMin) * (0.333333 / (gMax - gMin));
}

bool autoscale_range(int kind, double speedFactor, double altFactor, GraphRange *range)
{
    const GlobalStatistics &g = GlobalStats;
    // Without an enabled point the statistics hold their start values (speed up to -100000,
    // altitude from 100000): a scale made from them would be saved and hide the next load's
    // graph. The same holds for a measure that no enabled video carries.
    if (enabled_point_total() == 0)
        return false;
    switch (kind) {
    case GraphSpeed:
        if (g.maxSpeed < g.minSpeed)
            return false;
        range->yMin = 0;
        range->yMax = (int(g.maxSpeed * speedFactor / 10) + 1) * 10;
        break;
    case GraphDistance:
        range->yMin = 0;
        range->yMax = (int(g.totalDist * speedFactor / 5) + 1) * 5;
        break;
    case GraphAltitude:
        if (g.maxAlt < g.minAlt)
            return false;
        range->yMin = std::floor(g.minAlt * altFactor / 100) * 100;
        range->yMax = (int(g.maxAlt * altFactor / 100) + 1) * 100;
        break;
    case GraphHdop:
        if (g.maxHdop < g.minHdop)
            return false;
        range->yMin = 0;
        range->yMax = g.maxHdop + 1.0;
        break;
    case GraphSatellites:
        if (g.maxSats < g.minSats)
            return false;
        range->yMin = 0;
        range->yMax = g.maxSats + 1;
        break;
    default: return false;
    }
    range->yTicks = 5;
    return true;
}

AxisKeyResult apply_axis_key(int kind, int key, GraphRange *range)
{
    AxisKeyResult r;
    if (kind < 0 || kind >= kGraphKindCount || kind == GraphGforce)
        return r;
    switch (key) {
    case Qt::Key_Comma: r = {AxisKeyEffect::TimeBias, -1}; break;
    case Qt::Key_Period: r = {AxisKeyEffect::TimeBias, 1}; break;
    case Qt::Key_Slash: r = {AxisKeyEffect::TimeBias, 10}; break;
    case Qt::Key_M: r = {AxisKeyEffect::TimeBias, -10}; break;
    case Qt::Key_1:
        range->yMax -= yMaxStep[kind];
        if (yMaxFloor[kind] > range->yMax)
            range->yMax = yMaxFloor[kind];
        r.effect = AxisKeyEffect::Axis;
        break;
    case Qt::Key_2:
        range->yMax += yMaxStep[kind];
        if (range->yMax > yMaxCap[kind])
            range->yMax = yMaxCap[kind];
        r.effect = AxisKeyEffect::Axis;
        break;
    case Qt::Key_3:
        range->yTicks = qMax(2, range->yTicks - 1);
        r.effect = AxisKeyEffect::Axis;
        break;
    case Qt::Key_4:
        range->yTicks = qMin(10, range->yTicks + 1);
        r.effect = AxisKeyEffect::Axis;
        break;
    case Qt::Key_A: r.effect = AxisKeyEffect::Autoscale; break;
    case Qt::Key_G: r.effect = AxisKeyEffect::Geotag; break;
    default: break;
    }
    return r;
}

double held_bearing(double *held, double speed, double heading)
{
    if (speed > 3.0)
        *held = heading;
    return *held < 0 ? *held + 360.0 : *held;
}

int audio_level_class(double level, double levelMin, double levelRange)
{
    if (!(levelRange > 0.0))
        return -1;
    const double f = (level - levelMin) / levelRange;
    if (f > 0.0 && f <= 0.5)
        return 0;
    if (f > 0.5 && f <= 0.8)
        return 1;
    if (f > 0.8 && f <= 1.0)
        return 2;
    return -1;
}

int audio_marker_point(double seconds, float duration, int nPoints)
{
    if (!(duration > 0.0f))
        return -1;
    return int(float(seconds / duration) * float(nPoints) + 2.0f);
}

double audio_peak_landing(double eventSeconds)
{
    return eventSeconds > 2.0 ? eventSeconds - 2.0 : 0.0;
}

namespace {

bool has_events(const MovieBlock &b)
{
    return b.audioEventCount > 0 && b.audioEventTime;
}

} // namespace

// Events of other videos are before or after the playback position by their place in the
// table; no video lengths are summed, so a video of unknown length cannot reorder them.
AudioPeak next_audio_peak(int block, double positionSeconds)
{
    const int count = used_block_count();
    if (block < 0 || block >= count)
        return {};
    for (int b = block; b < count; ++b) {
        if (!has_events(blocks[b]) || mBlock_index_of(b) < 0)
            continue;
        for (int e = 0; e < blocks[b].audioEventCount; ++e) {
            const double t = blocks[b].audioEventTime[e];
            if (b > block || audio_peak_landing(t) > positionSeconds + kPeakTolerance)
                return {true, b, t};
        }
    }
    return {};
}

AudioPeak previous_audio_peak(int block, double positionSeconds)
{
    if (block < 0 || block >= used_block_count())
        return {};
    for (int b = block; b >= 0; --b) {
        if (!has_events(blocks[b]) || mBlock_index_of(b) < 0)
            continue;
        for (int e = blocks[b].audioEventCount - 1; e >= 0; --e) {
            const double t = blocks[b].audioEventTime[e];
            if (b < block || audio_peak_landing(t) < positionSeconds - kPeakTolerance)
                return {true, b, t};
        }
    }
    return {};
}

qint64 audio_peak_position_ms(const AudioPeak &peak)
{
    const int lapse = qMax(1, int(blocks[peak.block].timeLapseFactor));
    return qint64(audio_peak_landing(peak.time) * 1000.0 / lapse);
}
