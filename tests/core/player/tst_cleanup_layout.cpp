// "Clean Up": where the dashboard, graph window, control center and map go around the main
// window, the two refusals, the available area's panels, and the animation's steps.

#include "cleanup_layout.h"

#include <QtTest>

// cleanup_targets() takes the present window frames and returns new places, leaving the main
// window where it is. Dashboard and graph form a strip above or below the main window, as wide as
// it is; control center and map form a column beside it, as high as main window and strip
// together. Where the dashboard and control center stand now decides the side and the order within
// strip and column, unless there is no room. The animation tests cover the way from an old
// coordinate to its target.
class CleanupLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void targets_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QPoint>("dashboardAt");     // frame 620 x 194
        QTest::addColumn<QPoint>("controlCenterAt"); // frame 300 x 200
        QTest::addColumn<int>("failure");
        QTest::addColumn<QPoint>("dashboard");
        QTest::addColumn<QRect>("graph");
        QTest::addColumn<QPoint>("controlCenter");
        QTest::addColumn<QRect>("map");

        const QRect screen(0, 0, 1920, 1080);
        const int none = int(CleanupFailure::None);
        // The dashboard keeps its size and ends at the main window's right edge: 400 + 1000 - 620
        // = 780. The graph takes the remaining 380 of the width. The map starts below the control
        // center at 300 + 200 = 500 and is 500 + 194 - 200 = 494 high, so the column ends level
        // with the strip at 994.
        QTest::newRow("dashboard below right, control center right top")
            << screen << QRect(400, 300, 1000, 500) << QPoint(900, 850) << QPoint(1500, 100) << none
            << QPoint(780, 800) << QRect(400, 800, 380, 194) << QPoint(1400, 300) << QRect(1400, 500, 300, 494);
        // The control center stands to the left, but 300 pixels do not fit into the 200 there, so
        // it moves right. It stood low, so it takes the lower end of the column, 800 - 200 = 600,
        // and the map fills 106 to 600 above it.
        QTest::newRow("dashboard above left; no room left: control center right, bottom")
            << screen << QRect(200, 300, 1000, 500) << QPoint(100, 50) << QPoint(0, 700) << none
            << QPoint(200, 106) << QRect(820, 106, 380, 194) << QPoint(1200, 600) << QRect(1200, 106, 300, 494);
        // The dashboard is 194 high and only 100 pixels are free above the main window.
        QTest::newRow("dashboard above without room: below")
            << screen << QRect(400, 100, 1000, 500) << QPoint(500, 0) << QPoint(1500, 100) << none
            << QPoint(400, 600) << QRect(1020, 600, 380, 194) << QPoint(1400, 100) << QRect(1400, 300, 300, 494);
        // The dashboard's middle, 653 + 97 = 750, is exactly the main window's middle, 500 + 250.
        // Below, only 80 pixels are free, so the strip goes above, to 500 - 194 = 306.
        QTest::newRow("level with the main window, no room below: above")
            << screen << QRect(400, 500, 1000, 500) << QPoint(1500, 653) << QPoint(1500, 100) << none
            << QPoint(780, 306) << QRect(400, 306, 380, 194) << QPoint(1400, 306) << QRect(1400, 506, 300, 494);
        // Without the panel's 40 pixels the dashboard would fit above, under the panel.
        QTest::newRow("panel at the top takes the room above")
            << QRect(0, 40, 1920, 1040) << QRect(400, 200, 1000, 500) << QPoint(500, 0) << QPoint(1500, 100) << none
            << QPoint(400, 700) << QRect(1020, 700, 380, 194) << QPoint(1400, 200) << QRect(1400, 400, 300, 494);
        // The control center would need x = 300 - 300 = 0, which lies under the panel ending at
        // 64.
        QTest::newRow("panel at the left takes the room left")
            << QRect(64, 0, 1856, 1080) << QRect(300, 300, 1000, 500) << QPoint(900, 850) << QPoint(0, 0) << none
            << QPoint(680, 800) << QRect(300, 800, 380, 194) << QPoint(1300, 300) << QRect(1300, 500, 300, 494);
        // 100 pixels are free above and 130 below, both less than 194. Added up they would do, but
        // the main window is not moved to make room.
        QTest::newRow("too tall") << screen << QRect(400, 100, 1000, 850) << QPoint(900, 850) << QPoint(1500, 100)
                                  << int(CleanupFailure::TooTall) << QPoint() << QRect() << QPoint() << QRect();
        // 100 pixels are free on the left and 170 on the right, and the control center needs 300.
        QTest::newRow("too wide") << screen << QRect(100, 300, 1650, 500) << QPoint(900, 850) << QPoint(1500, 100)
                                  << int(CleanupFailure::TooWide) << QPoint() << QRect() << QPoint() << QRect();
        QTest::newRow("too tall is told before too wide")
            << screen << QRect(100, 100, 1650, 850) << QPoint(900, 850) << QPoint(1500, 100)
            << int(CleanupFailure::TooTall) << QPoint() << QRect() << QPoint() << QRect();
    }
    void targets()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, main);
        QFETCH(QPoint, dashboardAt);
        QFETCH(QPoint, controlCenterAt);
        QFETCH(int, failure);
        QFETCH(QPoint, dashboard);
        QFETCH(QRect, graph);
        QFETCH(QPoint, controlCenter);
        QFETCH(QRect, map);

        CleanupWindows windows;
        windows.available = available;
        windows.main = main;
        // Only the positions vary between rows; the frame sizes are fixed, and the expected
        // numbers depend on them.
        windows.dashboard = QRect(dashboardAt, QSize(620, 194));
        windows.controlCenter = QRect(controlCenterAt, QSize(300, 200));
        const CleanupTargets t = cleanup_targets(windows);
        QCOMPARE(int(t.failure), failure);
        // After a refusal the places mean nothing, so only the presence of a message is checked.
        if (t.failure != CleanupFailure::None) {
            QVERIFY(!cleanup_failure_text(t.failure).isEmpty());
            return;
        }
        QCOMPARE(t.dashboard, dashboard);
        QCOMPARE(t.graph, graph);
        QCOMPARE(t.controlCenter, controlCenter);
        QCOMPARE(t.map, map);
        // Every window ends inside the available area, and none covers the main window.
        for (const QRect &r :
             {QRect(t.dashboard, QSize(620, 194)), t.graph, QRect(t.controlCenter, QSize(300, 200)), t.map}) {
            QVERIFY2(available.contains(r),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
            // Windows that touch do not intersect: a main window from x = 400 and 1000 wide ends
            // at pixel 1399, and the column starts at 1400.
            QVERIFY(!r.intersects(main));
        }
    }

    // A graph window that cannot be as low as the dashboard makes the strip higher: it fills
    // the strip, the dashboard keeps to the main window, the column takes the whole block.
    void strip_as_high_as_the_graph_needs_data()
    {
        QTest::addColumn<QPoint>("dashboardAt");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QPoint>("dashboard");
        QTest::addColumn<QRect>("graph");
        QTest::addColumn<QRect>("map");
        // The strip is 260 high, from 800 to 1060. The dashboard stays 194 high at its upper edge,
        // and the map reaches 500 + 560 = 1060.
        QTest::newRow("below") << QPoint(900, 850) << int(CleanupFailure::None) << QPoint(780, 800)
                               << QRect(400, 800, 380, 260) << QRect(1400, 500, 300, 560);
        // Above, the strip starts at 300 - 260 = 40, but the dashboard lies at 300 - 194 = 106 so
        // that it still touches the main window.
        QTest::newRow("above") << QPoint(900, 50) << int(CleanupFailure::None) << QPoint(780, 106)
                               << QRect(400, 40, 380, 260) << QRect(1400, 240, 300, 560);
    }
    void strip_as_high_as_the_graph_needs()
    {
        QFETCH(QPoint, dashboardAt);
        QFETCH(int, failure);
        QFETCH(QPoint, dashboard);
        QFETCH(QRect, graph);
        QFETCH(QRect, map);
        CleanupWindows windows;
        windows.available = QRect(0, 0, 1920, 1080);
        windows.main = QRect(400, 300, 1000, 500);
        windows.dashboard = QRect(dashboardAt, QSize(620, 194));
        windows.controlCenter = QRect(QPoint(1500, 100), QSize(300, 200));
        windows.graphMinimumHeight = 260;
        const CleanupTargets t = cleanup_targets(windows);
        QCOMPARE(int(t.failure), failure);
        QCOMPARE(t.dashboard, dashboard);
        QCOMPARE(t.graph, graph);
        QCOMPARE(t.map, map);
        // Room for the dashboard but not for the graph window, above and below: too tall.
        windows.main = QRect(400, 230, 1000, 600);
        QCOMPARE(int(cleanup_targets(windows).failure), int(CleanupFailure::TooTall));
    }

    // The width message also names the Control Center, because its width is what has to fit beside
    // the main window. No failure gives an empty text.
    void failure_texts()
    {
        QCOMPARE(cleanup_failure_text(CleanupFailure::TooTall),
                 QStringLiteral("Cannot clean-up windows because the Main Window is too tall. Please "
                                "decrease the height of the Main Window and try again."));
        QCOMPARE(cleanup_failure_text(CleanupFailure::TooWide),
                 QStringLiteral("Cannot clean-up windows because the Main Window is too wide. Please "
                                "decrease the width of the Main Window or the Control Center window and "
                                "try again."));
        QVERIFY(cleanup_failure_text(CleanupFailure::None).isEmpty());
    }

    void animation_steps_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QVector<int>>("values"); // steps 0..10
        QTest::newRow("tenths") << 0 << 100 << QVector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
        QTest::newRow("backwards") << 100 << 0 << QVector<int>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0};
        // The values fit start + (end - start) * step / 10 with the fraction cut off: step 3 is 21
        // / 10 = 2 and step 9 is 63 / 10 = 6. Dividing before multiplying would lose short
        // distances altogether.
        QTest::newRow("truncated towards the start") << 0 << 7 << QVector<int>{0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 7};
        // Integer division cuts towards zero, so -7 / 10 is 0 and not -1, and both directions move
        // alike.
        QTest::newRow("negative truncated towards zero")
            << 0 << -7 << QVector<int>{0, 0, -1, -2, -2, -3, -4, -4, -5, -6, -7};
        QTest::newRow("no move") << 33 << 33 << QVector<int>(11, 33);
    }
    void animation_steps()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QVector<int>, values);
        QVector<int> actual;
        // Step 0 is included, so the list has one entry more than there are steps; the comparison
        // also fails if their number changes.
        for (int i = 0; i <= kCleanupAnimationSteps; ++i)
            actual << animation_value(start, end, i);
        QCOMPARE(actual, values);
    }

    // Whatever the distance, the last step is the target itself.
    void animation_ends_on_the_target()
    {
        // The ranges give distances of both signs, zero, and many that do not divide by ten. A
        // rounding error in the last step would leave a window a pixel beside its neighbour.
        for (int start : {-2000, -7, 0, 3, 1919})
            for (int end = -2100; end <= 2100; ++end)
                QCOMPARE(animation_value(start, end, kCleanupAnimationSteps), end);
    }
};

// Only rectangles, points and texts are computed here, so no application object is created.
QTEST_APPLESS_MAIN(CleanupLayoutTest)
#include "tst_cleanup_layout.moc"
