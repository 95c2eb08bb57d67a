#pragma once
// Watches for the file choosers a command opens: records the window each one is parented to
// (the window it stays in front of) and cancels it, as a user who looked and closed it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

class FileChooserWatch : public QObject
{
public:
    FileChooserWatch();
    // The parent window of every chooser seen, in order; null for a chooser without one.
    QList<QPointer<QWidget>> parents;
    int seen() const { return parents.size(); }

private:
    QTimer timer_;
};
