/*
 * Reads screen and title-bar measurements from Qt and applies the results of the placement
 * arithmetic to real windows. The two default-placement functions only gather those measurements
 * and pass them to overloads that take plain values. For a new window, place_frame_once_framed
 * waits on a timer until the frame exists, then fits it with fit_frame_into if it was given a
 * valid area. Moves and resizes run with syncMoveGuard set, and each path that sets it clears it
 * again.
 */
#include "screen_areas.h"

#include "default_placement.h"
#include "my_dialog.h"
#include "window_rescue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QWidget>

int title_bar_height(const QWidget *window, Qt::WindowFlags flags)
{
    QStyle *style = window ? window->style() : QApplication::style();
    if (!style)
        return 0;
    QStyleOptionTitleBar option;
    option.titleBarFlags = flags;
    option.titleBarState = 1;
    return style->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
}

int title_bar_text_width(const QWidget *window, const QString &title)
{
    QFont font = window ? window->font() : QApplication::font();
    font.setBold(true);
    // The font's height is the floor, for a style that reports a lower title bar or none. A title
    // 150 pixels wide with a height of 20 needs 150 + 80 + 40 = 270.
    const int height = qMax(title_bar_height(window), QFontMetrics(font).height());
    return QFontMetrics(font).horizontalAdvance(title) + 4 * height + 2 * height;
}

QRect available_area_of(const QWidget *window)
{
    const QScreen *screen = nullptr;
    if (window)
        screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QVector<QRect> available_screen_areas()
{
    QVector<QRect> areas;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas << primary->availableGeometry();
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas << screen->availableGeometry();
    }
    return areas;
}

void compute_default_placement(const QWidget *window, int stripClientHeight)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    compute_default_placement(screen ? screen->availableGeometry() : QRect(), title_bar_height(window),
                              stripClientHeight);
}

void fit_default_placement(const QWidget *window, const DeskLeastSizes &least)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    fit_default_placement(screen ? screen->availableGeometry() : QRect(), title_bar_height(window), least);
}

void keep_on_screens(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    // Frame coordinates go in and come out, and move() also takes the frame's corner, so no
    // conversion is needed.
    const QPoint pos = position_on_screens(frame, available_screen_areas());
    if (pos == frame.topLeft())
        return;
    syncMoveGuard = true;
    window->move(pos);
    syncMoveGuard = false;
}

// How long a window's frame is waited for: a window manager on a busy machine may take
// seconds to frame a new window.
constexpr int kFrameWatchTicks = 200; // of 50 ms

void fit_frame_into(QWidget *window, const QRect &area)
{
    const QRect frame = window->frameGeometry();
    // The least frame is the decoration plus the client's minimum: a frame 810 wide around a
    // client of 800 with a minimum of 400 may shrink to 410.
    const QRect fitted = frame_fitted_into(frame, frame.size() - window->size() + window->minimumSize(), area);
    if (fitted == frame)
        return;
    syncMoveGuard = true;
    // resize() takes a client size, so the frame's loss is subtracted: a frame cut from 810 to 700
    // takes a client of 800 to 690.
    if (fitted.size() != frame.size())
        window->resize(window->size() - (frame.size() - fitted.size()));
    if (fitted.topLeft() != frame.topLeft())
        window->move(fitted.topLeft());
    syncMoveGuard = false;
}

void place_frame_once_framed(QWidget *window, const QPoint &framePos, const QRect &fitInto)
{
    // Frame and client sizes are equal until a decoration is added, so a window that never gets
    // one is watched until the ticks run out.
    const auto framed = [window] { return window->frameGeometry().size() != window->size(); };
    const auto fit = [window, fitInto] {
        if (!fitInto.isValid())
            return;
        fit_frame_into(window, fitInto);
        // A window whose least size is larger than its cell still ends on the screen.
        fit_frame_into(window, available_area_of(window));
    };
    if (framed()) {
        fit();
        return;
    }
    // The window is both the timer's parent and the connection's context, so destroying it ends
    // the watch and the captured pointer is not used afterwards.
    auto *timer = new QTimer(window);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, window, [window, framePos, framed, fit, timer, ticks = 0]() mutable {
        bool done = !window->isVisible() || ++ticks >= kFrameWatchTicks;
        if (framed()) {
            if (window->pos() == framePos) {
                fit();
                // pos() is the frame's corner and geometry() the client's. For a framePos of (0,
                // 0) and a title bar of 25, the client sits at (0, 0) and the frame at (0, -25).
                done = true;
            } else if (window->geometry().topLeft() == framePos) {
                // The client landed where its frame belongs: move the frame there.
                syncMoveGuard = true;
                window->move(framePos);
                syncMoveGuard = false;
                fit();
                done = true;
            }
            // Otherwise the window manager has not reported the final place yet, or the
            // window was moved meanwhile; a moved window is left where it is.
        }
        if (done) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}
