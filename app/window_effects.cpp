/*
 * Brings a window forward, and fades a widget in by animating an opacity effect that the widget
 * owns.
 */
#include "window_effects.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

void raise_main_window(QWidget *window)
{
    window->activateWindow();
    window->raise();
}

void fade_in_widget(QWidget *widget)
{
    auto *effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity");
    animation->setDuration(2000);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutBack);
    // The animation has no parent, so this policy is what frees it.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
