#include "video_geometry.h"

#include <cmath>
#include <cstdlib>

int aspect_width(int height, int frameWidth, int frameHeight, int fallback)
{
    if (frameWidth <= 0 || frameHeight <= 0)
        return fallback;
    return int(float(height) * float(frameWidth) / float(frameHeight));
}

QRect fit_main_rect(const QSize &area, int frameWidth, int frameHeight, bool keepAspect)
{
    const int W = area.width();
    const int H = area.height();
    if (!keepAspect)
        return QRect(0, 0, W, H);
    const int w = aspect_width(H, frameWidth, frameHeight, W);
    return QRect((W - w) / 2, 0, w, H);
}

QRect default_pip_rect(const QRect &main, int frameWidth, int frameHeight)
{
    const int h = main.height() / 4;
    const int w = aspect_width(h, frameWidth, frameHeight, main.width() / 4);
    return QRect(main.topLeft() + QPoint(3, 3), QSize(w, h));
}

namespace {

// Whether a step from w0 × h0 to w1 × h1 stays inside the limits. Only the limit the step
// moves toward counts: a picture that is already smaller than the minimum (a small window, a
// picture-in-picture placed before the window had its size) can still grow and be moved, and
// one beyond the maximum can still shrink.
bool step_allowed(double w0, double h0, double w1, double h1, double minSize)
{
    if (w1 > w0 || h1 > h0)
        return w1 <= 20000 && h1 <= 15000;
    if (w1 < w0 || h1 < h0)
        return w1 >= minSize && h1 >= minSize;
    return true;
}

} // namespace

std::optional<QRect> zoom_main_rect(const QRect &current, const QSize &area, int step)
{
    const double W0 = current.width();
    const double H0 = current.height();
    if (W0 <= 0 || H0 <= 0)
        return std::nullopt;
    const int cx = area.width() / 2;
    const int cy = area.height() / 2;
    double W1 = W0;
    int centreX = cx;
    int centreY = cy;
    switch (step) {
    case ZoomStepIn: W1 = 1.25 * W0; break;
    case ZoomStepOut: W1 = W0 / 1.25; break;
    case PanUp: centreY -= 20; break;
    case PanDown: centreY += 20; break;
    case PanLeft: centreX -= 20; break;
    case PanRight: centreX += 20; break;
    default: break;
    }
    const double H1 = W1 * H0 / W0;
    if (!step_allowed(W0, H0, W1, H1, 200))
        return std::nullopt;
    const int x1 = int(centreX - ((cx - current.x()) / W0) * W1);
    const int y1 = int(centreY - ((cy - current.y()) / H0) * H1);
    return QRect(x1, y1, int(W1), int(H1));
}

std::optional<QRect> zoom_pip_rect(const QRect &current, bool zoomIn)
{
    const double W0 = current.width();
    const double H0 = current.height();
    if (W0 <= 0 || H0 <= 0)
        return std::nullopt;
    const double W1 = zoomIn ? 1.25 * W0 : W0 / 1.25;
    const double H1 = W1 * H0 / W0;
    if (!step_allowed(W0, H0, W1, H1, 100))
        return std::nullopt;
    const int hw = current.width() / 2;
    const int hh = current.height() / 2;
    const int x1 = int(current.x() + hw - (hw / W0) * W1);
    const int y1 = int(current.y() + hh - (hh / H0) * H1);
    return QRect(x1, y1, int(W1), int(H1));
}

int wheel_delta(const QPoint &angleDelta)
{
    return std::abs(angleDelta.x()) > std::abs(angleDelta.y()) ? angleDelta.x() : angleDelta.y();
}

bool stored_pip_usable(const QPoint &pos, const QSize &size)
{
    return pos.x() >= -10000 && pos.x() <= 10000 && size.width() > 0 && size.height() > 0;
}

int frame_step_ms(double frameRate)
{
    const double fps = frameRate > 0 && std::isfinite(frameRate) ? frameRate : 30.0;
    const int k = fps < 26 ? 30 : (fps <= 30 ? 20 : 40);
    const int frame = int(1000.0 / fps);
    return int(float(k) * float(frame));
}

qint64 step_limit_ms(float duration, qint64 playerDurationMs, int timeLapseFactor)
{
    const int f = timeLapseFactor > 0 ? timeLapseFactor : 1;
    const qint64 total = duration > 0 ? qint64(f * (double(duration) * 1000.0))
                                      : std::max<qint64>(playerDurationMs, 0) * f;
    return qint64(float(total) / float(f));
}
