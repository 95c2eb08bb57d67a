/*
 * Finds processes by scanning /proc and reading each cmdline, and builds the wait-and-kill step on
 * that scan.
 */
#include "living_processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <csignal>

#include <unistd.h>

QList<qint64> processes_naming(const QByteArray &text)
{
    QList<qint64> found;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // Entries that are not numbers are no processes; this process is skipped as its own
        // arguments may hold the text.
        if (!number || pid == ::getpid())
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text))
            found << pid;
    }
    return found;
}

QList<qint64> processes_left_naming(const QByteArray &text, int msecs)
{
    QElapsedTimer clock;
    clock.start();
    while (!processes_naming(text).isEmpty() && clock.elapsed() < msecs)
        QTest::qWait(20);
    // Scanned again because the loop also ends on the time limit; only processes found now are
    // killed and returned.
    const QList<qint64> left = processes_naming(text);
    for (const qint64 pid : left)
        ::kill(pid_t(pid), SIGKILL);
    return left;
}
