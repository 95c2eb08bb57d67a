#pragma once
// The arithmetic of one playback tick, free of players and widgets: the player's position
// turned into a playback position and a recording date-time, the GPS sample of that moment,
// and the texts of the time, date and speed labels. Also the table of playback rates.

#include "shared_tables.h"
#include "video_length.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>

struct PlaybackRate {
    const char *label;
    float factor;
};

constexpr int kPlaybackRateCount = 9;
constexpr int kUnitRateRow = 5;    // "1x", the rate after every load
constexpr int kFastestRateRow = 7; // "5x": stepping up stops here, the last row is never used
extern const PlaybackRate playbackRateTable[kPlaybackRateCount];

// The row one step faster or slower; the same row at either end of the steps.
int faster_rate_row(int row);
int slower_rate_row(int row);
// Whether the rate needs the fast tick that advances the position between player reports.
inline bool rate_needs_fast_tick(int row)
{
    return row != kUnitRateRow;
}

// Tick intervals of the playback timers.
constexpr int kRefreshTickMs = 1000;
constexpr int kDashTickMs = 100;
constexpr int kFastTickMs = 33;

// A player position outside 0..INT32_MAX ms counts as 0.
qint64 valid_player_position(qint64 playerPositionMs);
// The playback position of a tick in ms of recording time. The fast tick looks a tick ahead
// of the player at the row's rate (rateRow < 0: not a fast tick).
qint64 playback_position_ms(qint64 playerPositionMs, int timeLapseFactor, int rateRow = -1);

// Where a player holds the last picture of a video that played to its end: one frame (at
// the frame rate, 25 fps when unknown) before the end, not before 0.
qint64 last_frame_position_ms(qint64 durationMs, float frameRate);

// "mm:ss" with minutes not folded into hours (62 min 3 s is "62:03").
QString clock_text(qint64 ms);
// "<position> of <length>", the text of the main window's duration label.
QString duration_label_text(qint64 positionMs, qint64 lengthMs);

// The moment of the recording the tick stands on, shifted by the GPS time offset: the file's
// end time less the length plus the position plus timeOffset seconds.
QDateTime playback_date_time(const QDateTime &videoEndTime, qint64 lengthMs, qint64 positionMs,
                             int timeOffsetSeconds);
// Whole seconds since 1970 UTC of that moment, the key of the sample search.
int32_t gps_search_key(const QDateTime &playbackTime);
// The file's own clock plus the configured clock correction, as the labels show it.
QDateTime displayed_date_time(const QDateTime &playbackTime, int timeOffsetSeconds, int clockBiasSeconds);

// Block and point handed to the graph and the control center when a tick found no sample (a
// block without points, a moment past the last point): they then mark no point. Block 0,
// point 0 would name a real point of the first video.
constexpr int kNoSample = -1;

struct SampleLookup {
    bool found = false;    // false: the previous sample is kept
    int block = kNoSample; // block and point of the sample; kNoSample when none was found
    int point = kNoSample;
    GpsSample sample;
};
// The track point of the sample a tick shows.
struct SamplePoint {
    int block = kNoSample;
    int point = kNoSample;
};
// Block and point handed to the graph cursor and the control center on a tick in `block`: the
// found sample's; when none lies at the key (the last seconds of every video, which the GPS
// time offset carries past its last point), those of the last sample found, which the tick
// keeps showing. A block without points gets none, so its cursor says "No Data". `last`
// remembers every found sample; kNoSample in it (a new load) means none yet.
SamplePoint window_sample_point(const SampleLookup &lookup, int block, SamplePoint *last);

// The first point of the block whose time reaches the key, with the distance travelled up to
// it from the start of the first block (all earlier blocks count, enabled or not). A block
// without points, a key past its last point or a block outside the table keeps `previous`.
SampleLookup find_gps_sample(int block, int32_t key, const GpsSample &previous);

// "<speed rounded> <unit>"; no unit name when outUnits lies outside the unit table.
QString speed_label_text(float displaySpeed, int outUnits);

// The second channel is moved to the first only when more than half a second apart.
constexpr qint64 kResyncToleranceMs = 500;
inline bool second_player_needs_resync(qint64 firstMs, qint64 secondMs)
{
    return qAbs(secondMs - firstMs) > kResyncToleranceMs;
}
