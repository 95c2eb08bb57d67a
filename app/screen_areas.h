#pragma once
// What the screens offer the windows: the available areas (a screen less its panels) and
// the title-bar height, read from the window system for the placement arithmetic of
// default_placement.h, cleanup_layout.h and window_rescue.h.

#include "default_placement.h"

#include <QRect>
#include <QVector>
#include <Qt>

class QWidget;

// The title-bar height that window's style reports for a title bar of the given window
// flags (the application style when window is null).
int title_bar_height(const QWidget *window, Qt::WindowFlags flags = Qt::Window);

// The least width at which the window manager's title bar shows title whole: the title in a
// bold form of the window's font, as title bars commonly draw it, beside the window icon and
// three buttons of a title-bar height each, with a margin at each end.
int title_bar_text_width(const QWidget *window, const QString &title);

// The available area of the screen that holds the window's centre (the primary screen when
// none does, or when window is null).
QRect available_area_of(const QWidget *window);

// The available areas of every screen, the primary screen's first.
QVector<QRect> available_screen_areas();

// Fills defaultPlacementTable from the primary screen's available area and the title-bar
// height of window's style, for a bottom strip whose windows need stripClientHeight.
void compute_default_placement(const QWidget *window, int stripClientHeight = 0);
// The same, every window given at least its least size (fit_default_placement).
void fit_default_placement(const QWidget *window, const DeskLeastSizes &least);

// Moves a top-level window whose frame lies on no screen back onto the nearest one; a
// window that is reachable stays where it is. Moves under syncMoveGuard.
void keep_on_screens(QWidget *window);

// A window that X11 has not framed yet takes a position as its client's, so its title bar
// lands a title-bar height above (off the screen, or under a panel, for a window placed at
// the top). Called right after moving the window's frame to framePos: when the window is
// not framed yet, watches it for up to ten seconds and, once framed with its client where
// the frame should be, moves the frame there (under syncMoveGuard). With a valid fitInto (a
// window's cell of the default placement), the framed window is then fitted into it and into
// the available area of its screen (fit_frame_into).
void place_frame_once_framed(QWidget *window, const QPoint &framePos, const QRect &fitInto = QRect());

// Makes a framed window's frame lie inside area: it gives up width and height down to its
// minimum size, and moves left or up by what it cannot give. Under syncMoveGuard. The
// window manager's frame (borders, handle) may be larger than the title bar the default
// places allow for.
void fit_frame_into(QWidget *window, const QRect &area);
