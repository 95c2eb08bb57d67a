#pragma once
// Widget tests only: sets the application's idea of the held keyboard modifiers, as a real
// key event from the window system would.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtTest>

inline void hold_modifiers(Qt::KeyboardModifiers modifiers)
{
    QWidget target;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers);
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::instance()->notify(&target, &press);
}
