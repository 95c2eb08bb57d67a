// A window put back from the settings store where no screen is: it comes back the shortest
// way onto the nearest screen's available area; a window within reach stays.

#include "window_rescue.h"

#include <QtTest>

using Areas = QVector<QRect>;
Q_DECLARE_METATYPE(Areas)

class WindowRescueTest : public QObject
{
    Q_OBJECT

private slots:
    void position_data()
    {
        QTest::addColumn<Areas>("areas");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("expected");

        const Areas one{QRect(0, 0, 1920, 1080)};
        const Areas panel{QRect(0, 32, 1920, 1048)};
        // The primary screen first, a second one to its right.
        const Areas twoSideBySide{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        // A second screen stacked above the primary one.
        const Areas twoStacked{QRect(0, 0, 1920, 1080), QRect(0, -1024, 1280, 1024)};

        QTest::newRow("on the screen") << one << QRect(100, 100, 800, 600) << QPoint(100, 100);
        QTest::newRow("right of it") << one << QRect(2000, 100, 800, 600) << QPoint(1120, 100);
        QTest::newRow("below it") << one << QRect(100, 1200, 800, 600) << QPoint(100, 480);
        QTest::newRow("far above and left") << one << QRect(-3000, -2000, 800, 600) << QPoint(0, 0);
        QTest::newRow("a sliver left on the screen") << one << QRect(1900, 100, 800, 600) << QPoint(1120, 100);
        QTest::newRow("just within reach") << one << QRect(1888, 100, 800, 600) << QPoint(1888, 100);
        QTest::newRow("small window wholly on the screen") << one << QRect(1895, 100, 20, 20) << QPoint(1895, 100);
        // A window smaller than the grip must be wholly on a screen.
        QTest::newRow("small window partly off") << one << QRect(1914, 100, 20, 20) << QPoint(1900, 100);
        QTest::newRow("larger than the screen") << one << QRect(2500, 50, 2500, 1200) << QPoint(0, 0);
        QTest::newRow("above the top panel") << panel << QRect(100, -500, 800, 400) << QPoint(100, 32);
        QTest::newRow("under the top panel only") << panel << QRect(100, 0, 800, 30) << QPoint(100, 32);

        QTest::newRow("on the second screen") << twoSideBySide << QRect(2500, 100, 600, 400) << QPoint(2500, 100);
        QTest::newRow("right of the second screen")
            << twoSideBySide << QRect(3500, 200, 600, 400) << QPoint(2600, 200);
        QTest::newRow("below the second screen, nearer to it")
            << twoSideBySide << QRect(2000, 1100, 600, 400) << QPoint(2000, 624);
        QTest::newRow("below the primary screen, nearer to it")
            << twoSideBySide << QRect(1000, 1100, 600, 400) << QPoint(1000, 680);
        QTest::newRow("left of the upper screen") << twoStacked << QRect(-700, -300, 600, 200) << QPoint(0, -300);
        QTest::newRow("equally near: the primary screen")
            << twoStacked << QRect(-700, -100, 600, 200) << QPoint(0, 0);
        QTest::newRow("no screens known") << Areas{} << QRect(-5000, 0, 600, 200) << QPoint(-5000, 0);
    }
    void position()
    {
        QFETCH(Areas, areas);
        QFETCH(QRect, frame);
        QFETCH(QPoint, expected);
        const QPoint pos = position_on_screens(frame, areas);
        QCOMPARE(pos, expected);
        // Wherever it ends, the window is within reach.
        if (!areas.isEmpty())
            QVERIFY(frame_on_screens(QRect(pos, frame.size()), areas));
    }
};

QTEST_APPLESS_MAIN(WindowRescueTest)
#include "tst_window_rescue.moc"
