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
        QTest::addColumn<QVector<int>>("rows"); // 5 rows of x, y, width, height

        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << 22
                                     << QVector<int>{0, 0, 1440, 864,    820, 886, 620, 172,  1440, 216, 480, 864,
                                                     0, 886, 820, 150,   1440, 0, 480, 194};
        QTest::newRow("fractions truncated") << QRect(0, 0, 1366, 768) << 25
                                             << QVector<int>{0, 0, 1024, 549,   404, 574, 620, 169,  1024, 153, 342, 614,
                                                             0, 574, 404, 144,  1024, 0, 342, 128};
        // Every row starts below the panel and the strip ends at the screen's bottom.
        QTest::newRow("panel at the top") << QRect(0, 32, 1920, 1048) << 22
                                          << QVector<int>{0, 32, 1440, 832,   820, 886, 620, 172,  1440, 241, 480, 838,
                                                          0, 886, 820, 150,   1440, 32, 480, 187};
        QTest::newRow("panel at the left") << QRect(48, 0, 1872, 1080) << 22
                                           << QVector<int>{48, 0, 1404, 864,   832, 886, 620, 172,  1452, 216, 468, 864,
                                                           48, 886, 784, 150,  1452, 0, 468, 194};
        QTest::newRow("second screen right of the first") << QRect(1920, 0, 1280, 1024) << 20
                                                          << QVector<int>{1920, 0, 960, 810,   2260, 830, 620, 174,
                                                                          2880, 204, 320, 819,  1920, 830, 340, 154,
                                                                          2880, 0, 320, 184};
    }
    void table()
    {
        QFETCH(QRect, area);
        QFETCH(int, titleBar);
        QFETCH(QVector<int>, rows);
        compute_default_placement(area, titleBar);
        QVector<int> actual;
        for (const auto &row : defaultPlacementTable)
            for (int v : row)
                actual << v;
        QCOMPARE(actual, rows);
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
