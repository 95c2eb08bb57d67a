#include "needle_easing.h"

#include <QtGlobal>

#include <cmath>

NeedleEasingState needleEasing;

namespace {

// The share of the gap closed after the given number of ticks in one second. Capped at the
// whole gap: a playback slower than real time has more than ten ticks in a second, and a
// target that changes late in such a second must not be overshot.
double eased_share(qint32 ticks)
{
    return qMin(double(ticks), 10.0) / 10.0;
}

} // namespace

NeedleEasingStep ease_needle_and_heading(NeedleEasingState &state, qint64 playbackMs, float speed, double heading,
                                         int outUnits, int orientation, bool *needleJump)
{
    NeedleEasingStep step;
    // A sample that is no number (or infinite) is ignored: the needle and the vehicle hold
    // where they were. Let in, it would stay in the "previous" values for the rest of the run.
    if (!std::isfinite(speed))
        speed = state.started ? state.previousSpeed : 0.0f;
    if (!std::isfinite(heading))
        heading = state.started ? state.previousUnwrappedHeading : 0.0;
    if (!state.started) {
        state.started = true;
        state.previousSpeed = speed;
        state.previousEasedHeading = heading;
        state.previousUnwrappedHeading = heading;
    }
    const qint64 s = playbackMs / 1000;
    state.speedTicks = s == state.lastSecond ? state.speedTicks + 1 : 0;
    float shown = float(double(state.previousSpeed)
                        + double(speed - state.previousSpeed) * eased_share(state.speedTicks));
    step.needleValue = shown;

    if (outUnits != state.lastUnits || (needleJump && *needleJump)) {
        shown = state.previousSpeed = speed;
        if (needleJump)
            *needleJump = false;
    }
    if (orientation != state.lastOrientation) {
        step.turnToHeading = true;
        step.heading = heading;
        state.previousEasedHeading = state.previousUnwrappedHeading = heading;
    }
    state.previousSpeed = shown;
    state.lastSecond = s;
    state.lastUnits = outUnits;

    if (speed > 3.0f) {
        state.headingTicks = s == state.lastHeadingSecond ? state.headingTicks + 1 : 0;
        // The heading is unwrapped to within half a turn of the last one, so the vehicle turns
        // the short way however many times it has gone round.
        const float d = float(heading - state.previousUnwrappedHeading);
        if (d < -180.0f || d > 180.0f)
            heading += 360.0 * double(qRound(-d / 360.0f));
        const double eased = state.previousEasedHeading
                             + (heading - state.previousEasedHeading) * eased_share(state.headingTicks);
        step.turnBy = true;
        step.turnAngle = float(eased - state.previousEasedHeading);
        state.previousEasedHeading = eased;
        state.lastHeadingSecond = s;
        state.previousUnwrappedHeading = heading;
    }
    state.lastOrientation = orientation;
    return step;
}

NeedleEasingStep settle_needle_and_heading(NeedleEasingState &state, qint64 playbackMs, float speed,
                                           double heading, int outUnits, int orientation)
{
    bool jump = true;
    NeedleEasingStep step = ease_needle_and_heading(state, playbackMs, speed, heading, outUnits, orientation, &jump);
    // The jump made the speed (or the last good one) the value to glide on from: shown now.
    step.needleValue = state.previousSpeed;
    if (step.turnBy) {
        // The rest of the turn that the ticks of this second would still have made.
        step.turnAngle = float(double(step.turnAngle) + state.previousUnwrappedHeading - state.previousEasedHeading);
        state.previousEasedHeading = state.previousUnwrappedHeading;
    }
    return step;
}
