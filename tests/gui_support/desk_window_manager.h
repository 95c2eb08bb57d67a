#pragma once
// A window manager (openbox) of the test's own on the virtual X display that ctest starts
// for the desk tests: placing, framing and title bars are the window manager's work.

#include <QList>
#include <QProcess>
#include <QString>

class QWidget;

class DeskWindowManager
{
public:
    ~DeskWindowManager();
    // Starts openbox on the X display and waits until it frames a window; the reason when it
    // could not or there is no X display (the caller skips), or an empty text.
    QString start();
    void stop();

private:
    QProcess process;
};

// Whether the window manager has framed the window (it does so some moments after a show).
bool framed_by_window_manager(const QWidget *w);

// Waits until none of the windows has moved or changed size for 300 ms (at most 5 s): the
// window manager frames and places a window that was just shown in a few steps.
void wait_until_settled(const QList<QWidget *> &windows);
