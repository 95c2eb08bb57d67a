// The first-run and reset places of the five windows, for a whole screen and for screens
// whose panels take a strip at the top or the left.

#include "default_placement.h"

#include <QtTest>

class DefaultPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void table_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("titleBar");
        QTest::addColumn<int>("strip");         // least client height of the strip's windows
        QTest::addColumn<QVector<int>>("rows"); // 5 rows of x, y, width, height

        QTest::newRow("1920 x 1080, no strip height asked")
            << QRect(0, 0, 1920, 1080) << 22 << 0
            << QVector<int>{0,   0,   1440, 864, 820, 886, 620,  172, 1440, 216,
                            480, 842, 0,    886, 820, 172, 1440, 0,   480,  194};
        // The dashboard's 194 pixels and a title bar: the main window gives up the difference.
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << 22 << 194
                                     << QVector<int>{0,   0,   1440, 842, 820, 864, 620,  194, 1440, 216,
                                                     480, 842, 0,    864, 820, 194, 1440, 0,   480,  194};
        QTest::newRow("graph taller than the dashboard")
            << QRect(0, 0, 1920, 1080) << 22 << 251
            << QVector<int>{0,   0,   1440, 785, 820, 807, 620,  251, 1440, 216,
                            480, 842, 0,    807, 820, 251, 1440, 0,   480,  194};
        QTest::newRow("fractions truncated") << QRect(0, 0, 1366, 768) << 25 << 194
                                             << QVector<int>{0,   0,   1024, 524, 404, 549, 620,  194, 1024, 153,
                                                             342, 590, 0,    549, 404, 194, 1024, 0,   342,  128};
        // Every row starts below the panel and the strip ends at the screen's bottom.
        QTest::newRow("panel at the top") << QRect(0, 32, 1920, 1048) << 22 << 194
                                          << QVector<int>{0,   32,  1440, 810, 820, 864, 620,  194, 1440, 241,
                                                          480, 817, 0,    864, 820, 194, 1440, 32,  480,  187};
        QTest::newRow("panel at the left") << QRect(48, 0, 1872, 1080) << 22 << 194
                                           << QVector<int>{48,  0,   1404, 842, 832, 864, 620,  194, 1452, 216,
                                                           468, 842, 48,   864, 784, 194, 1452, 0,   468,  194};
        QTest::newRow("second screen right of the first")
            << QRect(1920, 0, 1280, 1024) << 20 << 194
            << QVector<int>{1920, 0,   960,  790, 2260, 810, 620,  194, 2880, 204,
                            320,  800, 1920, 810, 340,  194, 2880, 0,   320,  184};
    }
    void table()
    {
        QFETCH(QRect, area);
        QFETCH(int, titleBar);
        QFETCH(int, strip);
        QFETCH(QVector<int>, rows);
        compute_default_placement(area, titleBar, strip);
        QVector<int> actual;
        for (const auto &row : defaultPlacementTable)
            for (int v : row)
                actual << v;
        QCOMPARE(actual, rows);
        // Each frame (the client under its title bar) lies inside the area, and the strip's
        // windows get the height they asked for.
        for (const auto &row : defaultPlacementTable) {
            const QRect frame(row[0], row[1], row[2], row[3] + titleBar);
            QVERIFY2(
                area.contains(frame),
                qPrintable(
                    QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        }
        QVERIFY(defaultPlacementTable[PlacementDashboard][3] >= strip);
        QVERIFY(defaultPlacementTable[PlacementGraph][3] >= strip);
    }

    // A frame larger than the default places allowed for (a window manager's borders and
    // handle) is made to fit: first by giving up size, then by moving.
    void frame_fitted_into_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("fitted");
        const QSize small(100, 100);
        QTest::newRow("inside") << QRect(10, 10, 300, 200) << small << QRect(10, 10, 300, 200);
        QTest::newRow("borders past the right edge")
            << QRect(1440, 216, 482, 864) << small << QRect(1440, 216, 480, 864);
        QTest::newRow("handle past the bottom") << QRect(0, 864, 820, 221) << small << QRect(0, 864, 820, 216);
        QTest::newRow("fixed height moves up")
            << QRect(820, 864, 622, 221) << QSize(622, 221) << QRect(820, 859, 622, 221);
        QTest::newRow("partly shrinks, then moves")
            << QRect(1800, 0, 200, 100) << QSize(150, 50) << QRect(1770, 0, 150, 100);
        QTest::newRow("taller than the area: title bar kept on it")
            << QRect(0, 100, 400, 1200) << QSize(400, 1200) << QRect(0, 0, 400, 1200);
    }
    void frame_fitted_into()
    {
        QFETCH(QRect, frame);
        QFETCH(QSize, minimum);
        QFETCH(QRect, fitted);
        QCOMPARE(::frame_fitted_into(frame, minimum, QRect(0, 0, 1920, 1080)), fitted);
    }

    // Fitted to the windows' least sizes, every window has them, every frame lies in the area
    // and none lies over another; the dashboard's frame ends at the area's bottom.
    void fitted_to_least_sizes_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("titleBar");
        // strip, dashboard, graph width, side, control center, map[, main window width]
        QTest::addColumn<QVector<int>>("least");
        QTest::addColumn<bool>("stripUnderSide");
        QTest::newRow("1920 x 1080, nothing asked")
            << QRect(0, 0, 1920, 1080) << 22 << QVector<int>{194, 0, 0, 0, 0, 0} << false;
        QTest::newRow("1920 x 1080, desktop fonts")
            << QRect(0, 0, 1920, 1080) << 22 << QVector<int>{251, 194, 430, 520, 190, 0} << false;
        QTest::newRow("1366 x 768, desktop fonts")
            << QRect(0, 0, 1366, 768) << 25 << QVector<int>{251, 194, 430, 520, 190, 0} << true;
        QTest::newRow("1366 x 768 under a top panel")
            << QRect(0, 28, 1366, 740) << 25 << QVector<int>{251, 194, 430, 520, 190, 0} << true;
        // The control center grown for a welcome text, down to what the map needs.
        QTest::newRow("1920 x 1080, control center taller than a fifth")
            << QRect(0, 0, 1920, 1080) << 22 << QVector<int>{251, 194, 430, 520, 303, 249} << false;
        QTest::newRow("1366 x 768, control center taller than the map leaves")
            << QRect(0, 0, 1366, 768) << 25 << QVector<int>{251, 194, 430, 520, 303, 249} << true;
        // A desktop font of 120 dots per inch: the map's controls want a column of 522 pixels,
        // the main window 946; the column gets what the main window leaves.
        QTest::newRow("1366 x 768 at 120 dpi")
            << QRect(0, 0, 1366, 768) << 30 << QVector<int>{281, 194, 526, 522, 182, 254, 946} << true;
        QTest::newRow("1920 x 1080 at 120 dpi")
            << QRect(0, 0, 1920, 1080) << 30 << QVector<int>{281, 194, 526, 522, 182, 254, 946} << false;
    }
    void fitted_to_least_sizes()
    {
        QFETCH(QRect, area);
        QFETCH(int, titleBar);
        QFETCH(QVector<int>, least);
        QFETCH(bool, stripUnderSide);
        DeskLeastSizes sizes;
        sizes.stripClientHeight = least[0];
        sizes.dashboardClientHeight = least[1];
        sizes.graphClientWidth = least[2];
        sizes.sideClientWidth = least[3];
        sizes.controlCenterClientHeight = least[4];
        sizes.mapClientHeight = least[5];
        sizes.mainClientWidth = least.value(6);
        compute_default_placement(area, titleBar, sizes.stripClientHeight);
        QVector<int> plain;
        for (const auto &row : defaultPlacementTable)
            for (int v : row)
                plain << v;
        fit_default_placement(area, titleBar, sizes);
        QVector<QRect> frames;
        for (const auto &row : defaultPlacementTable)
            frames << QRect(row[0], row[1], row[2], row[3] + titleBar);
        const auto text = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        for (int r = 0; r < frames.size(); ++r) {
            QVERIFY2(area.contains(frames[r]), qPrintable(text(frames[r])));
            for (int o = 0; o < r; ++o)
                QVERIFY2(!frames[r].intersects(frames[o]), qPrintable(text(frames[r]) + " over " + text(frames[o])));
        }
        // No bare desktop under the right column: the pixel row under the map meets the
        // window below it, or the area's edge.
        const QRect map = frames[PlacementMap];
        const QRect underMap(map.left(), map.bottom() + 1, map.width(), 1);
        bool met = !area.intersects(underMap);
        for (int r = 0; r < frames.size(); ++r)
            met = met || (r != PlacementMap && frames[r].intersects(underMap));
        QVERIFY2(met, qPrintable(QStringLiteral("nothing under the map at ") + text(map)));
        // The dashboard is as high as the graph window beside it, or, where the right column
        // above it needs the room (the map then at its least height), it meets the map.
        const QRect dashboard = frames[PlacementDashboard];
        if (dashboard.top() != frames[PlacementGraph].top()) {
            QCOMPARE(dashboard.top(), map.bottom() + 1);
            QCOMPARE(defaultPlacementTable[PlacementMap][3], qMax(titleBar, sizes.mapClientHeight));
        }
        if (least == QVector<int>{194, 0, 0, 0, 0, 0}) {
            QVector<int> fitted;
            for (const auto &row : defaultPlacementTable)
                for (int v : row)
                    fitted << v;
            QCOMPARE(fitted, plain);
        }
        QCOMPARE(frames[PlacementDashboard].bottom(), area.bottom());
        QCOMPARE(frames[PlacementGraph].bottom(), area.bottom());
        QVERIFY(defaultPlacementTable[PlacementGraph][3] >= sizes.stripClientHeight);
        QVERIFY(defaultPlacementTable[PlacementGraph][2] >= sizes.graphClientWidth);
        // The main window keeps its least width; the right column has its own where that leaves
        // room for it.
        QVERIFY(defaultPlacementTable[PlacementMainWindow][2] >= sizes.mainClientWidth);
        const int sideLeast = qMin(sizes.sideClientWidth, area.width() - sizes.mainClientWidth);
        QVERIFY(defaultPlacementTable[PlacementMap][2] >= sideLeast);
        QVERIFY(defaultPlacementTable[PlacementControlCenter][2] >= sideLeast);
        // The map keeps its least height; the control center has its own unless the map
        // would then have less.
        QVERIFY(defaultPlacementTable[PlacementMap][3] >= sizes.mapClientHeight);
        if (defaultPlacementTable[PlacementMap][3] > sizes.mapClientHeight)
            QVERIFY(defaultPlacementTable[PlacementControlCenter][3] >= sizes.controlCenterClientHeight);
        QVERIFY(defaultPlacementTable[PlacementDashboard][3] >= sizes.dashboardClientHeight);
        // The strip under the right column only when the main window is too narrow for it.
        QCOMPARE(frames[PlacementGraph].width() + frames[PlacementDashboard].width() == area.width(),
                 stripUnderSide);
        QCOMPARE(frames[PlacementDashboard].right(),
                 stripUnderSide ? area.right() : frames[PlacementMainWindow].right());
    }

    // The strip under the main window reads as one: the dashboard is as high as the graph
    // window beside it, with no bare desktop above it, wherever the right column above it can
    // spare the room. Where the column needs it (the control center's content reading whole
    // above the map at its least height), the dashboard stands lower and meets the map.
    void strip_reads_as_one_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("titleBar");
        // strip, graph width, side, control center, map with its controls, map without them,
        // main window width
        QTest::addColumn<QVector<int>>("least");
        QTest::addColumn<int>("content"); // the control center's height for its content
        QTest::addColumn<bool>("asOne");
        const QVector<int> desktop{267, 462, 455, 160, 249, 200, 888};
        const QVector<int> dpi120{281, 526, 522, 182, 254, 205, 946};
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << 25 << desktop << 228 << true;
        QTest::newRow("1920 x 1080 at 120 dpi") << QRect(0, 0, 1920, 1080) << 30 << dpi120 << 300 << true;
        QTest::newRow("1366 x 768, no content asked") << QRect(0, 0, 1366, 768) << 25 << desktop << 0 << true;
        // A narrow map hides its controls and needs less height; the welcome, whole at no width
        // the main window leaves, scrolls.
        QTest::newRow("1366 x 768 at 120 dpi") << QRect(0, 0, 1366, 768) << 30 << dpi120 << 400 << true;
        QTest::newRow("1366 x 768, the welcome whole above the map")
            << QRect(0, 0, 1366, 768) << 25 << desktop << 228 << false;
    }
    void strip_reads_as_one()
    {
        QFETCH(QRect, area);
        QFETCH(int, titleBar);
        QFETCH(QVector<int>, least);
        QFETCH(int, content);
        QFETCH(bool, asOne);
        DeskLeastSizes sizes;
        sizes.stripClientHeight = least[0];
        sizes.dashboardClientHeight = 194;
        sizes.graphClientWidth = least[1];
        sizes.sideClientWidth = least[2];
        sizes.controlCenterClientHeight = least[3];
        sizes.mapClientHeight = least[4];
        sizes.mainClientWidth = least[6];
        const int controlsWidth = least[2];
        const int withControls = least[4], without = least[5];
        sizes.mapHeightAt = [=](int width) { return width >= controlsWidth ? withControls : without; };
        sizes.controlCenterHeightAt = [=](int) { return content; };
        fit_default_placement(area, titleBar, sizes);
        QVector<QRect> frames;
        for (const auto &row : defaultPlacementTable)
            frames << QRect(row[0], row[1], row[2], row[3] + titleBar);
        const QRect dashboard = frames[PlacementDashboard];
        const QRect map = frames[PlacementMap];
        QRegion bare(QRect(dashboard.left(), dashboard.top() - 1, dashboard.width(), 1));
        for (const QRect &frame : frames)
            bare -= QRegion(frame);
        QCOMPARE(dashboard.top() == frames[PlacementGraph].top(), asOne);
        QCOMPARE(bare.isEmpty(), asOne);
        if (!asOne) {
            QCOMPARE(dashboard.top(), map.bottom() + 1);
            QVERIFY(defaultPlacementTable[PlacementControlCenter][3] >= content);
        }
        for (int r = 0; r < frames.size(); ++r) {
            QVERIFY(area.contains(frames[r]));
            for (int o = 0; o < r; ++o)
                QVERIFY(!frames[r].intersects(frames[o]));
        }
        // The map keeps its least height at its width, the control center its own.
        const int mapLeast = map.width() >= controlsWidth ? withControls : without;
        QVERIFY(defaultPlacementTable[PlacementMap][3] >= mapLeast);
        QVERIFY(defaultPlacementTable[PlacementControlCenter][3] >= sizes.controlCenterClientHeight);
    }

    // A control center whose text wraps takes width from the main window until it reads whole
    // above the map, but never more than the main window's least width leaves; when no such
    // width is enough, the column keeps its width and the map its least height.
    void control_center_widens_to_read_whole_data()
    {
        QTest::addColumn<int>("mainLeast");
        QTest::addColumn<int>("textWidth"); // the text's length on one line
        QTest::addColumn<int>("side");      // the column's width then
        QTest::addColumn<bool>("whole");
        // 1366 x 768: the column from 520 px, 250 px above the map's least 249.
        QTest::newRow("whole at its width") << 700 << 2000 << 520 << true;
        QTest::newRow("whole a few steps wider") << 700 << 4000 << 576 << true;
        QTest::newRow("main window too wide to give it") << 820 << 4000 << 520 << false;
        QTest::newRow("whole at no width") << 0 << 100000 << 520 << false;
    }
    void control_center_widens_to_read_whole()
    {
        QFETCH(int, mainLeast);
        QFETCH(int, textWidth);
        QFETCH(int, side);
        QFETCH(bool, whole);
        const QRect area(0, 0, 1366, 768);
        const int titleBar = 25;
        DeskLeastSizes sizes;
        sizes.stripClientHeight = 251;
        sizes.dashboardClientHeight = 194;
        sizes.graphClientWidth = 430;
        sizes.sideClientWidth = 520;
        sizes.controlCenterClientHeight = 190;
        sizes.mapClientHeight = 249;
        sizes.mainClientWidth = mainLeast;
        // A text of 20-pixel lines under 100 pixels of tabs and buttons.
        const auto heightAt = [textWidth](int width) { return 100 + 20 * ((textWidth + width - 1) / width); };
        sizes.controlCenterHeightAt = heightAt;
        fit_default_placement(area, titleBar, sizes);
        const int *cc = defaultPlacementTable[PlacementControlCenter];
        const int *main = defaultPlacementTable[PlacementMainWindow];
        QCOMPARE(cc[2], side);
        QCOMPARE(defaultPlacementTable[PlacementMap][2], side);
        QCOMPARE(main[2] + side, area.width());
        QVERIFY(main[2] >= mainLeast);
        QCOMPARE(cc[3] >= heightAt(side), whole);
        if (!whole)
            QCOMPARE(defaultPlacementTable[PlacementMap][3], sizes.mapClientHeight);
    }

    void rows_of_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::newRow("horizontal dashboard") << "dataDialogHoriz" << int(PlacementDashboard);
        QTest::newRow("vertical dashboard") << "dataDialogVert" << int(PlacementDashboard);
        QTest::newRow("map") << "mapDialog" << int(PlacementMap);
        QTest::newRow("graph") << "graphDialog" << int(PlacementGraph);
        QTest::newRow("control center") << "controlCenterDialog" << int(PlacementControlCenter);
        QTest::newRow("other") << "aboutDialog" << -1;
    }
    void rows_of_names()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        QCOMPARE(default_placement_row(name), row);
    }
};

QTEST_APPLESS_MAIN(DefaultPlacementTest)
#include "tst_default_placement.moc"
