#pragma once
// The video that the camera probes examine. It is the one in the middle of the load, so that
// a first or last clip of an odd kind (a parking clip, one cut short) does not decide the
// camera. A middle video that cannot be read at all — it does not open, it is empty, or a
// ".mp4"/".mov" without a box index, or one whose last box runs past the end of the file (as a
// clip cut off by a power loss is, whether its index was written last or first) — would decide
// nothing and leave the whole trip without GPS; the probes then look at the readable video
// nearest the middle instead.

#include <QFileInfo>

// The video opens as a regular file and holds bytes; an MP4 or MOV file has, besides, a box
// index that lists at least one track, and its top-level boxes end inside the file.
bool probe_video_readable(const QFileInfo &video);

// The readable videos of blocks 0 .. n - 1 nearest the middle (n / 2), one at a time, in the
// order middle, middle + 1, middle - 1, middle + 2, middle - 2, ... (later before earlier at
// the same distance); each video is looked at when it is asked for.
class ProbeCandidates
{
public:
    explicit ProbeCandidates(int n);
    // The next readable video; -1 when none is left.
    int next();

private:
    int count_;
    int middle_;
    int step_ = 0; // the place in the order of the next video to look at
};

// The probe video of blocks 0 .. n - 1: the first of the candidates, and the middle one when
// none is readable. 0 for n < 1.
int readable_probe_index(int n);
