#include "asked_places.h"

#include <QMoveEvent>
#include <QVariant>
#include <QWidget>

namespace {

// The places asked for, oldest first, each as the places of the window's client area and of
// its frame (as far as Qt knew the frame then). Kept with the window, so that a rebuilt window
// starts without any.
const char *const kAskedPlaces = "korvaneAskedPlaces";
constexpr int kMaxAskedPlaces = 32;

void remember(QWidget *window, const QPoint &client, const QPoint &frame)
{
    QVariantList asked = window->property(kAskedPlaces).toList();
    asked << client << frame;
    while (asked.size() > kMaxAskedPlaces)
        asked.removeFirst();
    window->setProperty(kAskedPlaces, asked);
}

} // namespace

void remember_program_move(QWidget *window, const QMoveEvent *event)
{
    if (window && event && !event->spontaneous())
        remember(window, window->geometry().topLeft(), window->pos());
}

bool reports_asked_place(QWidget *window)
{
    QVariantList asked = window->property(kAskedPlaces).toList();
    // The oldest place asked for that the window is at: each is reported in turn.
    int at = -1;
    for (int i = 0; i < asked.size() && at < 0; ++i)
        if (asked[i] == window->geometry().topLeft() || asked[i] == window->pos())
            at = i;
    asked.erase(asked.begin(), at < 0 ? asked.end() : asked.begin() + at + 1);
    window->setProperty(kAskedPlaces, asked);
    return at >= 0;
}
