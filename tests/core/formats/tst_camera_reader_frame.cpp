// The frame around every camera reader: progress and Cancel, the GPS cache before and after
// the blocks, the point limit, the speed-unit pass over the blocks read now, only possible
// points kept, distances carried across blocks, and the shared date and hemisphere rules.

#include "cache_folder.h"
#include "camera_reader_frame.h"
#include "configuration.h"
#include "geodesy.h"
#include "gps_cache.h"
#include "gps_postprocess.h"
#include "loaded_videos.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "speed_unit.h"
#include "temp_tree.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Runs run_camera_reader with lambdas in place of a real camera format and checks what it leaves
// in the global blocks, in the cache folder and in a scripted progress object. The helpers fill
// blocks directly: write_fixes with chosen values for the filtering tests, write_track with steady
// motion for speed and distance tests. A typical test prepares blocks or cache files, runs the
// frame, then compares points, counts and files. Because blocks, nBlocks, cacheFolder and config
// are shared globals, init sets up the videos and cache again before each test. The last tests
// call the date and hemisphere functions alone.
struct Fix {
    int32_t time;
    double lat;
    double lon;
    float speed;
};
using Fixes = QVector<Fix>;

// Block b gets the fixes, and every other array of point k a value of its own, so that a test
// can tell which point landed where.
void write_fixes(int b, const Fixes &fixes)
{
    MovieBlock &block = blocks[b];
    for (int k = 0; k < fixes.size(); ++k) {
        block.time[k] = fixes[k].time;
        block.lat[k] = fixes[k].lat;
        block.lon[k] = fixes[k].lon;
        block.speed[k] = fixes[k].speed;
        // From here each value depends on k, so an array forgotten when points are moved down
        // shows up. With points 0, 3 and 8 kept, alt must read 100, 103, 108.
        block.alt[k] = 100.0 + k;
        block.sats[k] = k;
        block.hdop[k] = 0.5f * float(k);
        block.gforceX[k] = float(k);
        block.gforceY[k] = -float(k);
        block.gforceZ[k] = 2.0f * float(k);
        block.bearing[k] = 10.0 * k;
    }
    block.nPoints = fixes.size();
    // Set to true so that a test can see the frame clear them when no point survives.
    block.hasAlt = block.hasSats = block.hasHdop = block.hasGforce = true;
}

// Block b holds exactly the points of fixes listed in kept, in that order, with all their values.
void check_kept(int b, const Fixes &fixes, const QVector<int> &kept)
{
    const MovieBlock &block = blocks[b];
    // A failing QCOMPARE returns from this helper only; the calling test carries on with its next
    // line.
    QCOMPARE(block.nPoints, kept.size());
    for (int j = 0; j < kept.size(); ++j) {
        const int k = kept[j];
        QCOMPARE(block.time[j], fixes[k].time);
        QCOMPARE(block.lat[j], fixes[k].lat);
        QCOMPARE(block.lon[j], fixes[k].lon);
        QCOMPARE(block.speed[j], fixes[k].speed);
        QCOMPARE(block.alt[j], 100.0 + k);
        QCOMPARE(block.sats[j], k);
        QCOMPARE(block.hdop[j], 0.5f * float(k));
        QCOMPARE(block.gforceX[j], float(k));
        QCOMPARE(block.gforceY[j], -float(k));
        QCOMPARE(block.gforceZ[j], 2.0f * float(k));
        QCOMPARE(block.bearing[j], 10.0 * k);
    }
}

// Block b gets points one second apart moving north at kmh, recorded as `recorded`.
void write_track(int b, int points, double kmh, float recorded)
{
    MovieBlock &block = blocks[b];
    // Speed in km per second divided by the length of one degree of latitude. At 36 km/h that is
    // 0.01 km over about 111 km, or roughly 0.00009 degrees a second.
    const double degPerSecond = kmh / 3600.0 / (kEarthRadiusKm * kDegToRad);
    for (int i = 0; i < points; ++i) {
        // Time and latitude both advance by 100 * b + i, so all blocks lie on one line at one
        // speed and block 2 starts 200 s after block 0. A block of more than 100 points overlaps
        // the next one in time.
        block.time[i] = 1700000000 + 100 * b + i;
        block.lat[i] = 10.0 + degPerSecond * (100 * b + i);
        block.lon[i] = 20.0;
        // Independent of the real motion, so a test can record 50 for a track moving at 92.6 km/h.
        block.speed[i] = recorded;
    }
    block.nPoints = points;
}

} // namespace

// Lets addColumn and QFETCH carry a Fixes inside a QVariant. It stands outside the namespace
// because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(Fixes)

class TestCameraReaderFrame : public QObject
{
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
    void distancesPassOverImpossiblePositions();
    void onlyPossiblePointsAreKept_data();
    void onlyPossiblePointsAreKept();
    void speedLimitTakesTheFinalSpeeds();
    void restoredBlocksKeepOnlyPossiblePoints();
    void fixTime_data();
    void fixTime();
    void hemisphere();

private:
    std::unique_ptr<TempTree> tree_;
    // Sorted by name, so two listings can be compared whatever order the file system returns.
    QStringList cacheFiles() const { return QDir(cacheFolder).entryList({"*.cache"}, QDir::Files, QDir::Name); }
};

// Qt Test calls this before each test function and each data row.
void TestCameraReaderFrame::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/"}));
    for (int i = 0; i < 4; ++i)
        QVERIFY(tree_->write(QStringLiteral("V%1.MP4").arg(i), QByteArray(100 + i, 'v')));
    // Sets up four blocks, the number that cancelCutsTheLoad sees reduced and
    // savesAfterTheLoopWhenAsked sees unchanged. The files hold nothing but the letter v, so
    // points have to come from a test's lambda or from the cache.
    QVERIFY(load_video_names(tree_->dir(), {"V0.MP4", "V1.MP4", "V2.MP4", "V3.MP4"}));
    cacheFolder = tree_->path("cache");
    config.useCache = true;
}

void TestCameraReaderFrame::noBlocks()
{
    ScriptedProgress progress;
    int reads = 0, afters = 0;
    const QVector<int> read = run_camera_reader(
        progress, 0, CameraReaderRun{true, false},
        [&](int) {
            ++reads;
            return BlockRead::Next;
        },
        [&] { ++afters; });
    QVERIFY(read.isEmpty());
    QCOMPARE(reads, 0);
    // The finishing step runs once even when there was nothing to read, and progress is still
    // begun and ended.
    QCOMPARE(afters, 1);
    QCOMPARE(progress.begun, QVector<int>{0});
    QCOMPARE(progress.ended, 1);
    QVERIFY(cacheFiles().isEmpty());
}

void TestCameraReaderFrame::cancelCutsTheLoad()
{
    // The script cancels at step 2. Steps 0 and 1 pass and their blocks are read; step 2 is
    // reported, but its block is not visited.
    ScriptedProgress progress(2);
    QVector<int> visited;
    bool after = false;
    run_camera_reader(
        progress, 4, CameraReaderRun{},
        [&](int b) {
            visited.append(b);
            write_track(b, 3, 50.0, 50.0f);
            return BlockRead::Next;
        },
        [&] { after = true; });
    QCOMPARE(visited, (QVector<int>{0, 1}));
    // Cancel shrinks the block count from 4 to the two blocks already read. Those two still get
    // the finishing step and their cache files.
    QCOMPARE(nBlocks, 2);
    QVERIFY(after);
    QCOMPARE(progress.steps, (QVector<int>{0, 1, 2}));
    // The index counts from zero and the label from one.
    QCOMPARE(reader_progress_label(2, 4), QStringLiteral("Processing 3 of 4..."));
    QCOMPARE(cacheFiles().size(), 2);
}

void TestCameraReaderFrame::cachedBlocksAreNeitherReadNorSaved()
{
    write_track(1, 5, 60.0, 60.0f);
    QCOMPARE(save_gps_cache(1), kCacheDone);
    const QStringList before = cacheFiles();
    // Emptied after saving, so the five points found later can have come only from the cache.
    blocks[1].nPoints = 0;
    SilentProgress progress;
    QVector<int> visited;
    const QVector<int> read = run_camera_reader(progress, 3, CameraReaderRun{}, [&](int b) {
        visited.append(b);
        return BlockRead::Next;
    });
    QCOMPARE(visited, (QVector<int>{0, 2}));
    // The returned list names the blocks read in this run; the restored block 1 is left out.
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
        // Called for block 1 alone. 50 knots is 92.6 km/h, so these 10 points show knots. Block
        // 0's 200 points agree with km/h and would outvote them if they were weighed too.
        write_track(b, 10, 92.6, 50.0f);
        return BlockRead::Next;
    });
    // A restored block keeps its stored speeds. Converting it as well would give about 148 here.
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
        // Overwritten at each call. The last listing is taken while block 1 is read, when block 0
        // is already complete, so an empty list shows that no save happened between reads.
        seenDuringLoop = cacheFiles();
        // The block that returns Stop keeps its points and is saved with block 0, which makes two
        // files.
        return b == 1 ? BlockRead::Stop : BlockRead::Next;
    });
    QVERIFY(seenDuringLoop.isEmpty());
    QCOMPARE(cacheFiles().size(), 2); // block 2 was not read after the stop
    // Stop ends the reading but, unlike Cancel, leaves the block count alone.
    QCOMPARE(nBlocks, 4);
}

void TestCameraReaderFrame::pointCountHeldToTheLimit()
{
    SilentProgress progress;
    run_camera_reader(progress, 2, CameraReaderRun{}, [&](int b) {
        // Only the counts are set here. One above the limit comes down to kMaxPoints, and a
        // negative one becomes 0.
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
    // Remembers the previous point between calls, so one trail must serve all blocks, fed in time
    // order. Block 1 is left out to show that the trail bridges a gap.
    DistanceTrail trail;
    for (int b : {0, 2}) {
        for (int k = 0; k < blocks[b].nPoints; ++k)
            trail.add_point(b, k);
        // Comes after the block's points have been added, since the total is built from their
        // distances.
        DistanceTrail::total_distance(b);
    }
    QCOMPARE(blocks[0].dist[0], 0.0);
    // The very first point has no predecessor, so its distance and bearing are 0.
    QCOMPARE(blocks[0].bearing[0], 0.0);
    QVERIFY(qAbs(blocks[0].dist[1] - 0.01) < 1e-6);
    QVERIFY(qAbs(blocks[0].totalDist - 0.02) < 1e-6);
    // Block 2's first point is 198 s of travel after block 0's last.
    QVERIFY(qAbs(blocks[2].dist[0] - 1.98) < 1e-5);
    // The gap counts towards the later block: 1.98 km to reach its first point plus 0.01 km to its
    // second.
    QVERIFY(qAbs(blocks[2].totalDist - 1.99) < 1e-5);
}

void TestCameraReaderFrame::distancesPassOverImpossiblePositions()
{
    write_track(0, 3, 36.0, 0.0f); // 10 m a second
    blocks[0].lat[1] = 1e23;
    DistanceTrail trail;
    for (int k = 0; k < 3; ++k)
        trail.add_point(0, k);
    DistanceTrail::total_distance(0);
    // The impossible point gets zero distance and bearing and does not become the previous point.
    // Point 2 is therefore measured over two seconds, 0.02 km.
    QCOMPARE(blocks[0].dist[1], 0.0);
    QCOMPARE(blocks[0].bearing[1], 0.0);
    QVERIFY(qAbs(blocks[0].dist[2] - 0.02) < 1e-6); // from point 0
    QVERIFY(qAbs(blocks[0].totalDist - 0.02) < 1e-6);
}

void TestCameraReaderFrame::onlyPossiblePointsAreKept_data()
{
    QTest::addColumn<Fixes>("fixes");
    QTest::addColumn<QVector<int>>("kept");
    QTest::addColumn<bool>("timed"); // the layout's records carry their own times

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    const float finf = std::numeric_limits<float>::infinity();
    const int32_t t = 1700000000;
    // The limits are inclusive: latitude 90, longitude 180 and speed 2000 all pass.
    QTest::newRow("the edges of the range are possible")
        << Fixes{{t, 90.0, 180.0, 2000.0f}, {t + 1, -90.0, -180.0, 0.0f}, {t + 2, 48.1, 11.5, 3.0f}}
        << QVector<int>{0, 1, 2} << false;
    // No camera layout stores a signed speed: a negative one was never a record.
    QTest::newRow("a negative speed: no point") << Fixes{{t, 48.1, 11.5, 3.0f},
                                                         {t + 1, 48.1, 11.5, -0.5f},
                                                         {t + 2, 48.1, 11.5, -1918.0f},
                                                         {t + 3, 48.1, 11.5, -0.0f}}
                                                << QVector<int>{0, 3} << false;
    // Latitude fails at points 1, 2 and 7, longitude at 4 and 5, speed at 6 and 9. Points 0, 3 and
    // 8 move down to places 0, 1 and 2.
    QTest::newRow("beyond the range: each point goes, the points between stay")
        << Fixes{{t, 48.1, 11.5, 50.0f},       {t + 1, 90.000001, 11.5, 50.0f}, {t + 2, -91.0, 11.5, 50.0f},
                 {t + 3, 48.1, 11.5, 50.0f},   {t + 4, 48.1, 180.5, 50.0f},     {t + 5, 48.1, -435550.0, 50.0f},
                 {t + 6, 48.1, 11.5, 2000.5f}, {t + 7, 4.2e33, 11.5, 50.0f},    {t + 8, 48.1, 11.6, 50.0f},
                 {t + 9, 48.1, 11.6, -3.5e10f}}
        << QVector<int>{0, 3, 8} << false;
    // Every comparison with NaN is false, so a check written only as "greater than the limit"
    // would let it through.
    QTest::newRow("not finite") << Fixes{{t, nan, 11.5, 50.0f},      {t + 1, 48.1, inf, 50.0f},
                                         {t + 2, 48.1, 11.5, fnan},  {t + 3, 48.1, 11.5, 9.0f},
                                         {t + 4, -inf, 11.5, 50.0f}, {t + 5, 48.1, 11.5, -finf}}
                                << QVector<int>{3} << false;
    // The last time is one second short of the first good one, and its speed of 12 does not save
    // the block.
    QTest::newRow("only 0, 0 without a good time: no points")
        << Fixes{{0, 0.0, 0.0, 0.0f}, {-1, 0.0, 0.0, 0.0f}, {kFirstGoodGpsTime - 1, 0.0, 0.0, 12.0f}}
        << QVector<int>{} << false;
    // The order of the rules matters. Both good times sit on impossible points, so once those are
    // dropped only 0, 0 points with times 0 and -1 remain. Judging the times first would have kept
    // them.
    QTest::newRow("0, 0 without a good time once the impossible points are gone: no points")
        << Fixes{{0, 0.0, 0.0, 0.0f}, {t, 2.9e31, 11.5, 0.0f}, {-1, 0.0, 0.0, 0.0f}, {t, 48.1, 11.5, 3.5e10f}}
        << QVector<int>{} << false;
    QTest::newRow("0, 0 with a good time is a record without a fix: kept")
        << Fixes{{t, 0.0, 0.0, 0.0f}, {t + 1, 0.0, 0.0, 0.0f}} << QVector<int>{0, 1} << false;
    // The decision is made for the block as a whole: one real position also keeps the 0, 0 point
    // beside it.
    QTest::newRow("a position without a good time: kept")
        << Fixes{{0, 0.0, 0.0, 0.0f}, {0, 48.1, 11.5, 0.0f}} << QVector<int>{0, 1} << false;
    QTest::newRow("one good time among 0, 0 points without: all kept")
        << Fixes{{0, 0.0, 0.0, 0.0f}, {t, 0.0, 0.0, 0.0f}, {-1, 0.0, 0.0, 0.0f}} << QVector<int>{0, 1, 2} << false;
    // Records that carry their own dates: bytes that are none give positions, never a date.
    QTest::newRow("timed records, positions without a good time: no points")
        << Fixes{{0, 48.1, 11.5, 10.0f}, {-1, 37.5, -56.0, 456.0f}, {kFirstGoodGpsTime - 1, 12.0, 3.0, 0.0f}}
        << QVector<int>{} << true;
    QTest::newRow("timed records, one good time among them: all kept")
        << Fixes{{0, 48.1, 11.5, 10.0f}, {t, 48.1, 11.5, 10.0f}, {-1, 48.1, 11.5, 10.0f}} << QVector<int>{0, 1, 2}
        << true;
    // Speed 2500 removes the point with the good time. The other has a real position, which is not
    // enough when records carry their own times.
    QTest::newRow("timed records, the one good time on an impossible point: no points")
        << Fixes{{0, 48.1, 11.5, 10.0f}, {t, 48.1, 11.5, 2500.0f}} << QVector<int>{} << true;
}

void TestCameraReaderFrame::onlyPossiblePointsAreKept()
{
    QFETCH(Fixes, fixes);
    QFETCH(QVector<int>, kept);
    QFETCH(bool, timed);
    SilentProgress progress;
    CameraReaderRun run;
    run.timedRecords = timed;
    run_camera_reader(progress, 1, run, [&](int b) {
        write_fixes(b, fixes);
        return BlockRead::Next;
    });
    check_kept(0, fixes, kept);
    // With nothing kept, check_kept compares only the count, so the cleared flags and the absence
    // of a cache file are checked here.
    if (kept.isEmpty()) {
        QVERIFY(!blocks[0].hasAlt && !blocks[0].hasSats && !blocks[0].hasHdop && !blocks[0].hasGforce);
        QVERIFY(cacheFiles().isEmpty());
    }
}

void TestCameraReaderFrame::speedLimitTakesTheFinalSpeeds()
{
    // The reader's last step doubles block 0's speeds and halves block 1's.
    const Fixes doubled{{1700000000, 48.1, 11.5, 900.0f}, {1700000001, 48.1, 11.5, 1200.0f}};
    const Fixes halved{{1700000002, 48.1, 11.5, 2500.0f}, {1700000003, 48.1, 11.5, 4100.0f}};
    SilentProgress progress;
    run_camera_reader(
        progress, 2, CameraReaderRun{false, false},
        [&](int b) {
            write_fixes(b, b == 0 ? doubled : halved);
            return BlockRead::Next;
        },
        [&] {
            // The limit of 2000 must be applied after this step. Block 0 becomes 1800 and 2400,
            // block 1 becomes 1250 and 2050, so each keeps its first point. Judged before it,
            // block 0 would keep both and block 1 none.
            for (int b = 0; b < 2; ++b)
                for (int k = 0; k < blocks[b].nPoints; ++k)
                    blocks[b].speed[k] *= b == 0 ? 2.0f : 0.5f;
        });
    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[0].speed[0], 1800.0f);
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[1].speed[0], 1250.0f);
}

void TestCameraReaderFrame::restoredBlocksKeepOnlyPossiblePoints()
{
    // A cache written before the rule: its third point lies beyond the pole.
    write_track(1, 5, 60.0, 60.0f);
    blocks[1].lat[2] = 95.0;
    // Noted before the reload, because dropping the third point moves the fourth down to index 2.
    const int32_t fourthTime = blocks[1].time[3];
    QCOMPARE(save_gps_cache(1), kCacheDone);
    blocks[1].nPoints = 0;
    SilentProgress progress;
    run_camera_reader(progress, 2, CameraReaderRun{}, [&](int) { return BlockRead::Next; });
    QCOMPARE(blocks[1].nPoints, 4);
    QCOMPARE(blocks[1].time[2], fourthTime);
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
    // A year that fits neither form gives 0, as do an impossible month or day.
    QTest::newRow("year 5 in the two-digit form") << 5 << 3 << 23 << false << 0;
    QTest::newRow("month 13") << 24 << 13 << 23 << false << 0;
    QTest::newRow("day 0") << 24 << 3 << 0 << false << 0;
    // With the flag set, 24 is taken as the year 24 and not as 2024, so there is no usable time.
    QTest::newRow("a written four-digit year stays") << 24 << 3 << 23 << true << 0;
    // Seconds since 1970 outgrow a signed 32-bit number in January 2038. The result is -1,
    // distinct from the 0 of an invalid date.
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
    // The second argument is the lower-case letter of the negative side, and the first matches it
    // in either case. Anything else, even a blank or NUL, counts as positive.
    QCOMPARE(hemisphere_sign('S', 's'), -1);
    QCOMPARE(hemisphere_sign('s', 's'), -1);
    QCOMPARE(hemisphere_sign('w', 'w'), -1);
    QCOMPARE(hemisphere_sign('N', 's'), 1);
    QCOMPARE(hemisphere_sign(' ', 's'), 1);
    QCOMPARE(hemisphere_sign('\0', 'w'), 1);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCameraReaderFrame)
#include "tst_camera_reader_frame.moc"
