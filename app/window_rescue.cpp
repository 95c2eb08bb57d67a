/*
 * Decides by rectangle arithmetic alone whether a window frame can be reached and where it goes if
 * not. position_on_screens keeps a frame that frame_on_screens accepts; otherwise it picks the
 * area with the smallest squared_gap and fits each axis separately with clamp_into.
 */
#include "window_rescue.h"

#include <QtGlobal>

namespace {

// Squared gap between two rectangles; 0 when they touch or overlap.
qint64 squared_gap(const QRect &a, const QRect &b)
{
    // QRect's right() is the last column inside, hence the 1: columns 0 to 99 and a left edge at
    // 100 give 0.
    const qint64 dx = qMax<qint64>(
        0, qMax<qint64>(qint64(b.left()) - a.right() - 1, qint64(a.left()) - b.right() - 1));
    const qint64 dy = qMax<qint64>(
        0, qMax<qint64>(qint64(b.top()) - a.bottom() - 1, qint64(a.top()) - b.bottom() - 1));
    return dx * dx + dy * dy;
}

// The start on one axis that puts a span of `length` inside [areaStart, areaStart + areaLength).
int clamp_into(int start, int length, int areaStart, int areaLength)
{
    // Also keeps qBound's upper limit from falling below its lower one.
    if (length >= areaLength)
        return areaStart;
    // A start of 1900 with length 400 in an area from 0 to 1920 gives 1520.
    return qBound(areaStart, start, areaStart + areaLength - length);
}

} // namespace

bool frame_on_screens(const QRect &frame, const QVector<QRect> &areas)
{
    const int needWidth = qMin(kReachableGrip, frame.width());
    const int needHeight = qMin(kReachableGrip, frame.height());
    for (const QRect &area : areas) {
        const QRect overlap = area.intersected(frame);
        if (!overlap.isEmpty() && overlap.width() >= needWidth && overlap.height() >= needHeight)
            return true;
    }
    return false;
}

QPoint position_on_screens(const QRect &frame, const QVector<QRect> &areas)
{
    if (areas.isEmpty() || frame_on_screens(frame, areas))
        return frame.topLeft();
    int nearest = -1;
    qint64 best = 0;
    for (int i = 0; i < areas.size(); ++i) {
        if (areas[i].isEmpty())
            continue;
        const qint64 gap = squared_gap(frame, areas[i]);
        if (nearest < 0 || gap < best) {
            nearest = i;
            best = gap;
        }
    }
    // Reached when each area is empty.
    if (nearest < 0)
        return frame.topLeft();
    const QRect &area = areas[nearest];
    return QPoint(clamp_into(frame.x(), frame.width(), area.x(), area.width()),
                  clamp_into(frame.y(), frame.height(), area.y(), area.height()));
}
