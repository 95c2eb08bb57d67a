// Click-To-Go on the map as arithmetic: the nearest track point over the enabled videos, ties,
// a click exactly on a point, and the player position with time-lapse and offsets.

#include "fake_tracks.h"
#include "map_click.h"
#include "shared_tables.h"

#include <QtTest>

#include <limits>

class MapClickTest : public QObject
{
    Q_OBJECT

private slots:
    void nearest_point_data();
    void nearest_point();
    void exactly_on_every_point_finds_it();
    void points_that_are_no_number_are_never_chosen();
    void position_data();
    void position();
};

void MapClickTest::nearest_point_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<bool>("disableFirst");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("point");
    // Block 0: (50.000 + 0.001 i, 8.0); block 1: (50.010 + 0.001 i, 8.0); block 2 repeats block 0.
    QTest::newRow("near block 0, point 3") << 50.0031 << 8.0001 << false << true << 0 << 3;
    QTest::newRow("near block 1, point 2") << 50.0119 << 7.9999 << false << true << 1 << 2;
    QTest::newRow("tie between points: the earlier") << 50.0005 << 8.0 << false << true << 0 << 0;
    QTest::newRow("same point in two videos: the earlier video") << 50.002 << 8.0 << false << true << 0 << 2;
    QTest::newRow("first video disabled: its twin") << 50.002 << 8.0 << true << true << 2 << 2;
    QTest::newRow("far south still finds the nearest") << 40.0 << 8.0 << false << true << 0 << 0;
    QTest::newRow("NaN click finds nothing")
        << std::numeric_limits<double>::quiet_NaN() << 8.0 << false << false << -1 << -1;
}

void MapClickTest::nearest_point()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(bool, disableFirst);
    QFETCH(bool, found);
    QFETCH(int, block);
    QFETCH(int, point);
    QVERIFY(prepare_track_table(3));
    fill_track(0, 5, 50.000, 8.0, 0.001, 0.0);
    fill_track(1, 5, 50.010, 8.0, 0.001, 0.0);
    fill_track(2, 5, 50.000, 8.0, 0.001, 0.0);
    blocks[0].enabled = !disableFirst;
    const NearestTrackPoint nearest = nearest_track_point(blocks, nBlocks, lat, lon);
    QCOMPARE(nearest.found, found);
    QCOMPARE(nearest.block, block);
    QCOMPARE(nearest.point, point);
}

void MapClickTest::exactly_on_every_point_finds_it()
{
    // Where the cosine rounds above 1 an unclamped acos gives NaN and the point is never chosen.
    QVERIFY(prepare_track_table(2));
    fill_track(0, 200, 37.3318, -122.02955, 0.0000173, 0.0000311);
    fill_track(1, 0, 0, 0, 0, 0);
    blocks[1].enabled = false;
    for (int p = 0; p < 200; ++p) {
        const NearestTrackPoint n = nearest_track_point(blocks, nBlocks, blocks[0].lat[p], blocks[0].lon[p]);
        QVERIFY2(n.found && n.block == 0 && n.point == p, qPrintable(QString::number(p)));
    }
    // Nothing enabled: no video is chosen, least of all index -1 or a disabled one.
    blocks[0].enabled = false;
    QVERIFY(!nearest_track_point(blocks, nBlocks, 37.3318, -122.02955).found);
}

void MapClickTest::points_that_are_no_number_are_never_chosen()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QVERIFY(prepare_track_table(2));
    fill_track(0, 4, 50.0, 8.0, 0.001, 0.0);
    blocks[0].lat[0] = nan;
    blocks[0].lon[1] = inf;
    blocks[0].lat[2] = -inf;
    blocks[0].lon[3] = nan;
    blocks[1].nPoints = 0;
    // A video of nothing but such points has nothing to go to.
    NearestTrackPoint n = nearest_track_point(blocks, nBlocks, 50.0, 8.0);
    QVERIFY(!n.found);
    // Next to a usable point, wherever that lies, the usable point is chosen.
    fill_track(1, 1, -50.0, -172.0, 0.0, 0.0);
    n = nearest_track_point(blocks, nBlocks, 50.0, 8.0);
    QVERIFY(n.found);
    QCOMPARE(n.block, 1);
    QCOMPARE(n.point, 0);
}

void MapClickTest::position_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("lapse");
    QTest::addColumn<int>("movieOffset");
    QTest::addColumn<int>("timeOffset");
    QTest::addColumn<qint64>("ms");
    // Points are 1 s apart; timeOffset = file offset + bias 0 + 2 s.
    QTest::newRow("tenth point") << 10 << 1 << 5 << 7 << qint64(8000);
    QTest::newRow("time-lapse 4 divides first") << 10 << 4 << 5 << 7 << qint64(0);
    QTest::newRow("time-lapse 4, point 30") << 30 << 4 << 5 << 7 << qint64(5000);
    QTest::newRow("truncates toward zero") << 31 << 4 << 0 << 0 << qint64(7000);
    QTest::newRow("never before the start") << 0 << 1 << 0 << 2 << qint64(0);
    QTest::newRow("lapse 0 read as 1") << 10 << 0 << 0 << 2 << qint64(8000);
}

void MapClickTest::position()
{
    QFETCH(int, point);
    QFETCH(int, lapse);
    QFETCH(int, movieOffset);
    QFETCH(int, timeOffset);
    QFETCH(qint64, ms);
    QVERIFY(prepare_track_table(1));
    fill_track(0, 40, 1.0, 1.0, 0.001, 0.0);
    blocks[0].timeLapseFactor = lapse;
    QCOMPARE(click_to_go_position_ms(blocks[0], point, movieOffset, timeOffset), ms);
}

QTEST_GUILESS_MAIN(MapClickTest)
#include "tst_map_click.moc"
