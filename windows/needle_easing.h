#pragma once
// The dashboard's needle glide and vehicle turn, ten calls a second during playback. The
// state lives for the whole run, so a dashboard created again after an orientation change
// carries on where the old one stopped.

#include <QtGlobal>

struct NeedleEasingState {
    bool started = false; // false until the first call sets the "previous" values
    float previousSpeed = 0.0f;
    qint32 speedTicks = 0;
    qint64 lastSecond = 0;
    qint32 lastUnits = 0;
    double previousEasedHeading = 0.0;
    double previousUnwrappedHeading = 0.0;
    qint32 headingTicks = 0;
    qint64 lastHeadingSecond = 0;
    qint32 lastOrientation = -1; // so that the first call counts as an orientation change
};

extern NeedleEasingState needleEasing;

// What one tick asks of the dashboard.
struct NeedleEasingStep {
    float needleValue = 0.0f;
    // Turn the vehicle by the whole heading (a new dashboard's first tick).
    bool turnToHeading = false;
    double heading = 0.0;
    // Turn the vehicle further by this many degrees (positive: clockwise on screen).
    bool turnBy = false;
    float turnAngle = 0.0f;
};

// One tick at the playback instant (milliseconds since 1970) with the speed in display
// units and the track's heading in degrees. needleJump, when set, makes the next tick start
// from the raw speed instead of gliding; it is cleared here. A speed or heading that is not
// finite counts as the last good one (0 before any).
NeedleEasingStep ease_needle_and_heading(NeedleEasingState &state, qint64 playbackMs, float speed, double heading,
                                         int outUnits, int orientation, bool *needleJump);

// One tick that shows the moment at once (a jump, a refresh while paused): the needle stands at
// the speed and the vehicle at the heading without gliding; the ticks after it glide on from
// there.
NeedleEasingStep settle_needle_and_heading(NeedleEasingState &state, qint64 playbackMs, float speed,
                                           double heading, int outUnits, int orientation);
