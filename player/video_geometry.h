// Arithmetic of the video area: where the main video and the picture-in-picture go when the
// view is fitted, zoomed or panned, and how long a frame step is. Plain functions, so that every
// limit can be checked without a window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// Zoom and pan commands of the main video.
enum MainZoomStep {
    ZoomStepNone = 0,
    ZoomStepIn = 1,
    ZoomStepOut = 2,
    PanUp = 3,
    PanDown = 4,
    PanLeft = 5,
    PanRight = 6
};

// Width that a picture of frameWidth × frameHeight takes at the given height; an unmeasured
// frame (either side 0) gives `fallback`, since there is no ratio to keep.
int aspect_width(int height, int frameWidth, int frameHeight, int fallback);

// The main video fitted to the area: full height, centred at the video's ratio when the ratio
// is kept, the whole area otherwise.
QRect fit_main_rect(const QSize &area, int frameWidth, int frameHeight, bool keepAspect);

// The picture-in-picture's place after a view reset: a quarter of the main video, near its
// top-left corner, at the video's ratio.
QRect default_pip_rect(const QRect &main, int frameWidth, int frameHeight);

// The main video after one zoom or pan step; none when a zoom would take it past the size
// limits it moves toward (up to 20000 wide and 15000 high, down to 200 either way) or the
// current rectangle is empty.
std::optional<QRect> zoom_main_rect(const QRect &current, const QSize &area, int step);

// The picture-in-picture after one zoom step about its own centre; none when the step would
// take it past the limit it moves toward (20000 wide, 15000 high; 100 either way).
std::optional<QRect> zoom_pip_rect(const QRect &current, bool zoomIn);

// The single-axis delta of a wheel turn: the angle delta along its dominant axis, vertical
// when both are equal (what the main video's zoom and the trackpad filter go by).
int wheel_delta(const QPoint &angleDelta);

// Whether a stored picture-in-picture rectangle can be used as it is.
bool stored_pip_usable(const QPoint &pos, const QSize &size);

// Milliseconds moved by one arrow-key step in a video of the given frame rate; a rate that is
// not positive counts as 30 frames per second.
int frame_step_ms(double frameRate);

// The end of a video in milliseconds for the step limit; a time-lapse factor that is not
// positive counts as 1.
qint64 step_limit_ms(float duration, qint64 playerDurationMs, int timeLapseFactor);
