#pragma once
// The length of a video in recording time, which the players and the readers that date their
// records by a video's end both need.

#include <QtGlobal>

// Length of a video in ms of recording time: from its measured duration (seconds) when known,
// else from the player's duration (a negative one counts as 0).
qint64 video_length_ms(float durationSeconds, qint64 playerDurationMs, int timeLapseFactor);
