/*
 * Runs openbox as a child process for the length of a test and tells when its work on the windows
 * is done. start() launches it and shows probe windows until one gets a frame; stop(), which the
 * destructor also calls, ends it. The two free functions judge by Qt's window geometry alone, so
 * they need no DeskWindowManager object.
 */
#include "desk_window_manager.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

DeskWindowManager::~DeskWindowManager()
{
    stop();
}

QString DeskWindowManager::start()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("Needs an X display: run through ctest, which starts this test under xvfb-run.");
    process.setProgram(QStringLiteral("openbox"));
    process.setArguments({QStringLiteral("--sm-disable")});
    process.start();
    if (!process.waitForStarted(5000))
        return QStringLiteral("No window manager: openbox could not be started (Debian package \"openbox\").");
    // The window manager is ready once it frames a new window; one shown before it took
    // over the display may stay unframed, so each try shows a fresh one.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QWidget probe;
        probe.resize(200, 100);
        probe.show();
        if (QTest::qWaitFor([&probe] { return framed_by_window_manager(&probe); }, 1000))
            return QString();
    }
    return QStringLiteral("No window manager: openbox did not frame a window within 10 s.");
}

void DeskWindowManager::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    // terminate() only asks the process to end, so kill() follows after 3 s. The second wait lets
    // it finish before the QProcess member is destroyed.
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

bool framed_by_window_manager(const QWidget *w)
{
    // Without a frame both sizes are equal. A title bar makes the outer one larger: a 200x100
    // window may measure 200x120 with its frame.
    return w->frameGeometry().size() != w->size();
}

void wait_until_settled(const QList<QWidget *> &windows)
{
    const auto frames = [&windows] {
        QVector<QRect> r;
        for (QWidget *w : windows)
            r << w->frameGeometry();
        return r;
    };
    QElapsedTimer clock;
    clock.start();
    QVector<QRect> last = frames();
    // Two equal samples 300 ms apart count as settled. When the time runs out the function returns
    // all the same, and the caller is not told.
    while (clock.elapsed() < 5000) {
        QTest::qWait(300);
        const QVector<QRect> now = frames();
        if (now == last)
            return;
        last = now;
    }
}
