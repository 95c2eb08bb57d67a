#pragma once
// The arithmetic of the graph window, free of widgets: the x axis over the points of all
// enabled videos, the decimation of the curves, the mapping of clicks back to a point, the
// y scales, autoscale, the axis keys and the steps between audio events.

#include "shared_tables.h"
#include "static_tables.h"

#include <functional>

// Axis-key limits by GraphKind (the G-forces column is never used: no key acts there).
extern const double yMaxStep[kGraphKindCount];
extern const double yMaxFloor[kGraphKindCount];
extern const double yMaxCap[kGraphKindCount];

// The y range and ticks of one graph as drawn.
struct GraphRange {
    double yMin = 0.0;
    double yMax = 0.0;
    int yTicks = 4;
};

// Points of all enabled blocks (0..nBlocks-1) that lie on the x axis, and the points of the
// enabled blocks before `block` (the global index of the block's first point).
int enabled_point_total();
int enabled_points_before(int block);

// Every `step`-th point is drawn: 1, or total / int(plotWidth) when the plot is wider than a
// pixel, never below 1.
int decimation_step(int total, double plotWidth);
// Pixels per point; 0 without points, so everything stands at the left edge.
double x_scale(double plotWidth, int total);
// The top of the y scale: yMax, one more when the range is empty so the scale stays finite.
double effective_top(double yMin, double yMax);
// Pixels per y unit over the plot height.
double y_scale(double plotHeight, double yMin, double yMax);

// Calls visit(block, point, globalIndex) for every drawn point of the enabled blocks in
// order: those whose globalIndex + 1 is a multiple of step. When visitAll is set, every point
// is visited and `drawn` says which are drawn (the distance graph sums all of them).
void walk_graph_points(int step, bool visitAll,
                       const std::function<bool(int block, int point, int globalIndex, bool drawn)> &visit);

struct GraphPointRef {
    bool found = false;
    int block = -1;
    int point = -1;
};
// The first drawn point whose x (plotLeft + index * xScale) lies at or right of x; none when
// x lies right of the last point or there are no points.
GraphPointRef point_at_x(double x, double plotLeft, double plotWidth);

// Whether a click at scene position (x, y) lies on the plot rectangle.
bool click_in_plot(double x, double y, double plotLeft, double plotTop, double plotWidth, double plotHeight);
// Player position (ms) that shows the point one second before it, never before the video's
// start: the GPS seconds since the block's first point less the time bias and the 2 s that
// the GPS time offset adds.
qint64 click_position_ms(int block, int point, int timeBias);

// The fraction of the plot height (0 top .. 1 bottom) of a G-force value in its third: offset
// 0 (Z, top), 1/3 (Y), 2/3 (X). A constant or absent axis (max <= min) sits in the middle of
// its third.
double gforce_fraction(double g, double gMin, double gMax, double offset);

// Autoscale of the kind from GlobalStats: false (range unchanged) for bearing and G-forces,
// with no enabled point, and for a measure no enabled video carries. The
// altitude scale rounds its bottom down (toward minus infinity) so negative heights show.
bool autoscale_range(int kind, double speedFactor, double altFactor, GraphRange *range);

enum class AxisKeyEffect { None, TimeBias, Axis, Autoscale, Geotag };
struct AxisKeyResult {
    AxisKeyEffect effect = AxisKeyEffect::None;
    int timeBiasDelta = 0; // seconds, for TimeBias
};
// What a key does on a graph of the kind; Axis changes the range in place.
AxisKeyResult apply_axis_key(int kind, int key, GraphRange *range);

// The value of the cursor and curve for a bearing: the last heading taken while moving
// faster than 3 display units, in 0..360.
double held_bearing(double *held, double speed, double heading);

// Audio-event marker: level class 0 green (0, 0.5], 1 yellow (0.5, 0.8], 2 red (0.8, 1];
// -1 for none (a level of 0, or a video whose levels are all equal).
int audio_level_class(double level, double levelMin, double levelRange);
// Point index inside its block at which an event at `seconds` is marked; -1 when the video's
// length is unknown (no place can be given).
int audio_marker_point(double seconds, float duration, int nPoints);

struct AudioPeak {
    bool found = false;
    int block = -1;
    double time = 0.0; // seconds into the block's video
};
// Where a jump to an event lands: two seconds before it, not before the video's start.
double audio_peak_landing(double eventSeconds);
// The next / previous event of a video in the play order (mBlock_index_of >= 0) whose landing
// lies more than half a second after / before the playback position (block, seconds); so a
// second press moves on instead of finding the same event again, and one bang's run of
// loud frames counts as one step.
AudioPeak next_audio_peak(int block, double positionSeconds);
AudioPeak previous_audio_peak(int block, double positionSeconds);
// Player position (ms) of the landing, through the block's time-lapse factor.
qint64 audio_peak_position_ms(const AudioPeak &peak);
