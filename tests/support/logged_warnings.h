#pragma once
// The warnings the program logs while one of these lives, kept for the test to read; they do
// not reach the test's output. One at a time.

#include <QStringList>
#include <QtGlobal>

class LoggedWarnings
{
public:
    LoggedWarnings();
    ~LoggedWarnings();
    LoggedWarnings(const LoggedWarnings &) = delete;
    LoggedWarnings &operator=(const LoggedWarnings &) = delete;

    // Every warning so far, in order.
    QStringList texts() const;

private:
    QtMessageHandler previous_;
};
