/*
 * Multiplies playing time by the time-lapse factor: 10 s at 30 gives 300000 ms.
 */
#include "video_length.h"

qint64 video_length_ms(float durationSeconds, qint64 playerDurationMs, int timeLapseFactor)
{
    if (durationSeconds > 0)
        return qint64(float(timeLapseFactor * durationSeconds) * 1000.0);
    return qMax<qint64>(0, playerDurationMs) * timeLapseFactor;
}
