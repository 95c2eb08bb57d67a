#pragma once
// A window put back from the settings store where no screen is any more (a monitor that was
// unplugged, a smaller or rearranged desk) would be out of reach. These plain functions over
// rectangles say where it goes instead.

#include <QPoint>
#include <QRect>
#include <QVector>

// How much of a window must lie on a screen, in both directions, for it to count as
// reachable there (less when the window itself is smaller).
constexpr int kReachableGrip = 32;

// Whether the frame rectangle is reachable on one of the available areas.
bool frame_on_screens(const QRect &frame, const QVector<QRect> &areas);

// The frame position that keeps a window reachable: its own when it is on a screen;
// otherwise the nearest area's (the first of equally near ones, so the primary screen
// should come first), with the window moved the least distance that puts it inside, or at
// the area's top-left corner when it is larger than the area. No areas: its own.
QPoint position_on_screens(const QRect &frame, const QVector<QRect> &areas);
