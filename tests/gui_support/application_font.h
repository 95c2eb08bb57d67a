#pragma once
// The application's font for one test, put back when it ends however the test ends. A point
// size of 0 keeps the desktop's own.

#include <QApplication>
#include <QFont>

class ApplicationFont
{
public:
    explicit ApplicationFont(int pointSize) : before(QApplication::font())
    {
        QFont font = before;
        if (pointSize > 0)
            font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(before); }
    ApplicationFont(const ApplicationFont &) = delete;
    ApplicationFont &operator=(const ApplicationFont &) = delete;

private:
    const QFont before;
};
