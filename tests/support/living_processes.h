#pragma once
// The processes that are still running (Linux), found by their command lines: what a test
// looks for after it has killed the program that started them.

#include <QByteArray>
#include <QList>

// Processes other than this one whose command line holds the text (a zombie's is empty, so only
// living ones).
QList<qint64> processes_naming(const QByteArray &text);

// Waits up to msecs for every process naming the text to end, then kills those still running
// (so that none outlives the test) and returns them: empty when all ended.
QList<qint64> processes_left_naming(const QByteArray &text, int msecs);
