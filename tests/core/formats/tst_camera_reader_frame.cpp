// The frame around every camera reader: progress and Cancel, the GPS cache before and after
// the blocks, the point limit, the speed-unit pass over the blocks read now, distances carried
// across blocks, and the shared date and hemisphere rules.

#include "cache_folder.h"
#include "camera_reader_frame.h"
#include "configuration.h"
#include "geodesy.h"
#include "gps_cache.h"
#include "loaded_videos.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "speed_unit.h"
#include "temp_tree.h"

#include <QtTest>

#include <memory>

namespace {

// Block b gets points one second apart moving north at kmh, recorded as `recorded`.
void write_track(int b, int points, double kmh, float recorded)
{
    MovieBlock &block = blocks[b];
    const double degPerSecond = kmh / 3600.0 / (kEarthRadiusKm * kDegToRad);
    for (int i = 0; i < points; ++i) {
        block.time[i] = 1700000000 + 100 * b + i;
        block.lat[i] = 10.0 + degPerSecond * (100 * b + i);
        block.lon[i] = 20.0;
        block.speed[i] = recorded;
    }
    block.nPoints = points;
}

} // namespace

class TestCameraReaderFrame : public QObject {
    Q_OBJECT

private slots:
    void init();
    void noBlocks();
    void cancelCutsTheLoad();
    void cachedBlocksAreNeitherReadNorSaved();
    void speedUnitPassWeighsOnlyBlocksReadNow();
    void savesAfterTheLoopWhenAsked();
    void pointCountHeldToTheLimit();
    void distancesCarryAcrossBlocks();
    void fixTime_data();
    void fixTime();
    void hemisphere();

private:
    std::unique_ptr<TempTree> tree_;
    QStringList cacheFiles() const
    {
        return QDir(cacheFolder).entryList({"*.cache"}, QDir::Files, QDir::Name);
    }
};

void TestCameraReaderFrame::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/"}));
    for (int i = 0; i < 4; ++i)
        QVERIFY(tree_->write(QStringLiteral("V%1.MP4").arg(i), QByteArray(100 + i, 'v')));
    QVERIFY(load_video_names(tree_->dir(), {"V0.MP4", "V1.MP4", "V2.MP4", "V3.MP4"}));
    cacheFolder = tree_->path("cache");
    config.useCache = true;
}

void TestCameraReaderFrame::noBlocks()
{
    ScriptedProgress progress;
    int reads = 0, afters = 0;
    const QVector<int> read = run_camera_reader(progress, 0, CameraReaderRun{true, false},
                                                [&](int) { ++reads; return BlockRead::Next; },
                                                [&] { ++afters; });
    QVERIFY(read.isEmpty());
    QCOMPARE(reads, 0);
    QCOMPARE(afters, 1);
    QCOMPARE(progress.begun, QVector<int>{0});
    QCOMPARE(progress.ended, 1);
    QVERIFY(cacheFiles().isEmpty());
}

void TestCameraReaderFrame::cancelCutsTheLoad()
{
    ScriptedProgress progress(2);
    QVector<int> visited;
    bool after = false;
    run_camera_reader(progress, 4, CameraReaderRun{},
                      [&](int b) {
                          visited.append(b);
                          write_track(b, 3, 50.0, 50.0f);
                          return BlockRead::Next;
                      },
                      [&] { after = true; });
    QCOMPARE(visited, (QVector<int>{0, 1}));
    QCOMPARE(nBlocks, 2);
    QVERIFY(after);
    QCOMPARE(progress.steps, (QVector<int>{0, 1, 2}));
    QCOMPARE(reader_progress_label(2, 4), QStringLiteral("Processing 3 of 4..."));
    QCOMPARE(cacheFiles().size(), 2);
}

void TestCameraReaderFrame::cachedBlocksAreNeitherReadNorSaved()
{
    write_track(1, 5, 60.0, 60.0f);
    QCOMPARE(save_gps_cache(1), kCacheDone);
    const QStringList before = cacheFiles();
    blocks[1].nPoints = 0;
    SilentProgress progress;
    QVector<int> visited;
    const QVector<int> read = run_camera_reader(progress, 3, CameraReaderRun{},
                                                [&](int b) {
                                                    visited.append(b);
                                                    return BlockRead::Next;
                                                });
    QCOMPARE(visited, (QVector<int>{0, 2}));
    QCOMPARE(read, (QVector<int>{0, 2}));
    QCOMPARE(blocks[1].nPoints, 5);
    QCOMPARE(cacheFiles(), before); // blocks 0 and 2 have no points: nothing to write
}

void TestCameraReaderFrame::speedUnitPassWeighsOnlyBlocksReadNow()
{
    // Block 0 comes from the cache with many points in km/h; block 1 is read in knots.
    write_track(0, 200, 80.0, 80.0f);
    QCOMPARE(save_gps_cache(0), kCacheDone);
    blocks[0].nPoints = 0;
    SilentProgress progress;
    run_camera_reader(progress, 2, CameraReaderRun{true, true}, [&](int b) {
        write_track(b, 10, 92.6, 50.0f);
        return BlockRead::Next;
    });
    QCOMPARE(blocks[0].speed[0], 80.0f);
    QCOMPARE(blocks[1].speed[0], float(50.0 * kKmhPerKnot));
    QCOMPARE(cacheFiles().size(), 2); // saved after the pass
}

void TestCameraReaderFrame::savesAfterTheLoopWhenAsked()
{
    SilentProgress progress;
    QStringList seenDuringLoop;
    run_camera_reader(progress, 3, CameraReaderRun{false, false}, [&](int b) {
        write_track(b, 4, 40.0, 40.0f);
        seenDuringLoop = cacheFiles();
        return b == 1 ? BlockRead::Stop : BlockRead::Next;
    });
    QVERIFY(seenDuringLoop.isEmpty());
    QCOMPARE(cacheFiles().size(), 2); // block 2 was not read after the stop
    QCOMPARE(nBlocks, 4);
}

void TestCameraReaderFrame::pointCountHeldToTheLimit()
{
    SilentProgress progress;
    run_camera_reader(progress, 2, CameraReaderRun{}, [&](int b) {
        blocks[b].nPoints = b == 0 ? kMaxPoints + 5 : -3;
        return BlockRead::Next;
    });
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
    QCOMPARE(blocks[1].nPoints, 0);
}

void TestCameraReaderFrame::distancesCarryAcrossBlocks()
{
    write_track(0, 3, 36.0, 0.0f); // 10 m a second
    write_track(2, 2, 36.0, 0.0f);
    DistanceTrail trail;
    for (int b : {0, 2}) {
        for (int k = 0; k < blocks[b].nPoints; ++k)
            trail.add_point(b, k);
        DistanceTrail::total_distance(b);
    }
    QCOMPARE(blocks[0].dist[0], 0.0);
    QCOMPARE(blocks[0].bearing[0], 0.0);
    QVERIFY(qAbs(blocks[0].dist[1] - 0.01) < 1e-6);
    QVERIFY(qAbs(blocks[0].totalDist - 0.02) < 1e-6);
    // Block 2's first point is 198 s of travel after block 0's last.
    QVERIFY(qAbs(blocks[2].dist[0] - 1.98) < 1e-5);
    QVERIFY(qAbs(blocks[2].totalDist - 1.99) < 1e-5);
}

void TestCameraReaderFrame::fixTime_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("fourDigits");
    QTest::addColumn<int>("expected");
    const int t2024 = int(QDateTime(QDate(2024, 3, 23), QTime(12, 34, 56), Qt::UTC).toSecsSinceEpoch());
    QTest::newRow("two-digit year") << 24 << 3 << 23 << false << t2024;
    QTest::newRow("four-digit year") << 2024 << 3 << 23 << false << t2024;
    QTest::newRow("year 5 in the two-digit form") << 5 << 3 << 23 << false << 0;
    QTest::newRow("month 13") << 24 << 13 << 23 << false << 0;
    QTest::newRow("day 0") << 24 << 3 << 0 << false << 0;
    QTest::newRow("a written four-digit year stays") << 24 << 3 << 23 << true << 0;
    QTest::newRow("beyond 2038") << 2040 << 1 << 1 << true << -1;
}

void TestCameraReaderFrame::fixTime()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(bool, fourDigits);
    QFETCH(int, expected);
    QCOMPARE(camera_fix_time(year, month, day, 12, 34, 56, fourDigits), expected);
}

void TestCameraReaderFrame::hemisphere()
{
    QCOMPARE(hemisphere_sign('S', 's'), -1);
    QCOMPARE(hemisphere_sign('s', 's'), -1);
    QCOMPARE(hemisphere_sign('w', 'w'), -1);
    QCOMPARE(hemisphere_sign('N', 's'), 1);
    QCOMPARE(hemisphere_sign(' ', 's'), 1);
    QCOMPARE(hemisphere_sign('\0', 'w'), 1);
}

QTEST_GUILESS_MAIN(TestCameraReaderFrame)
#include "tst_camera_reader_frame.moc"
