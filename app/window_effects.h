#pragma once

class QWidget;

// Brings a window to the front and gives it the keyboard focus.
void raise_main_window(QWidget *window);
// Fades a widget in over two seconds.
void fade_in_widget(QWidget *widget);
