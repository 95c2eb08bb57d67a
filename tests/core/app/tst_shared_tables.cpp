/*
 * Checks the program's global record table and statistics: allocation of the point arrays, the
 * reset to start values, and release. The tests work on the same globals (blocks, the counters,
 * GlobalStats, sharedTextBuffer) and Qt Test runs them in the order declared, so each has to leave
 * the table allocated for the next. initTestCase fills it, the last two tests release and refill
 * it, and cleanupTestCase gives it back.
 */
#include "shared_tables.h"

#include <QtTest>

#include <sys/resource.h>

#include <fstream>
#include <string>

class SharedTablesTest : public QObject
{
    Q_OBJECT

private slots:
    // -1 means that every record got its arrays; otherwise the result is the index of the record
    // that failed, as the memory-limit test relies on. A failure here makes Qt Test skip the test
    // functions.
    void initTestCase() { QCOMPARE(allocate_all_point_arrays(), -1); }
    void cleanupTestCase() { release_point_arrays(); }

    void allocation_gives_zeroed_arrays_of_full_capacity()
    {
        for (int b : {0, 599, kMaxBlocks - 1}) {
            const MovieBlock &m = blocks[b];
            QCOMPARE(m.time[0], 0);
            QCOMPARE(m.time[kMaxPoints - 1], 0);
            QCOMPARE(m.lat[kMaxPoints - 1], 0.0);
            QCOMPARE(m.sats[kMaxPoints - 1], 0);
            QCOMPARE(m.geoidCorrection[kMaxPoints - 1], 0.0);
        }
    }

    void allocation_again_keeps_existing_arrays()
    {
        // Both the address and the value are compared: a second call must skip arrays that exist,
        // since a fresh one would lose the points already stored.
        blocks[3].lat[10] = 51.5;
        double *before = blocks[3].lat;
        QCOMPARE(allocate_all_point_arrays(), -1);
        QCOMPARE(blocks[3].lat, before);
        QCOMPARE(blocks[3].lat[10], 51.5);
    }

    void reset_clears_every_record_but_keeps_points()
    {
        // Each field set here gets a value other than its start value, so that one the reset
        // forgets is noticed; enabled becomes false because it starts as true.
        for (int b : {0, 7, kMaxBlocks - 1}) {
            MovieBlock &m = blocks[b];
            m.movieFile = QFileInfo("/videos/front.mp4");
            m.movieFile2 = QFileInfo("/videos/rear.mp4");
            m.enabled = false;
            m.integrityFlags = 0x1fff;
            m.nPoints = 1234;
            m.lat[5] = 48.2;
            m.timeLapseFactor = 10;
            m.totalDist = 12.5;
            m.maxSpeed = 140.0;
            m.duration = 60.0f;
            m.frameRate = 60.0f;
            m.frameHeight = 1080;
            m.frameWidth = 1920;
            m.hasAlt = m.hasSats = m.hasHdop = m.hasGforce = m.endStamped = true;
            m.audioSampleCount = 3;
            m.audioTime = new double[3];
            m.audioLevel = new double[3];
            m.audioEventCount = 1;
            m.audioEventTime = new double[1];
            m.audioEventLevel = new double[1];
            m.audioLoaded = true;
        }
        nBlocks = 8;
        nMBlocks = 5;
        currentBlock = 4;

        reset_movie_blocks(1.0);

        for (int b : {0, 7, kMaxBlocks - 1}) {
            const MovieBlock &m = blocks[b];
            QVERIFY(m.movieFile.filePath().isEmpty());
            QVERIFY(m.movieFile2.filePath().isEmpty());
            QVERIFY(m.enabled);
            QCOMPARE(m.integrityFlags, 0u);
            QCOMPARE(m.nPoints, 0);
            QCOMPARE(m.timeLapseFactor, 1);
            QCOMPARE(m.totalDist, 0.0);
            QCOMPARE(m.maxSpeed, -1000.0);
            QCOMPARE(m.duration, -1.0f);
            QCOMPARE(m.frameRate, 29.97f);
            QCOMPARE(m.frameHeight, 0);
            QCOMPARE(m.frameWidth, 0);
            QVERIFY(!m.hasAlt && !m.hasSats && !m.hasHdop && !m.hasGforce && !m.endStamped);
            QCOMPARE(m.audioSampleCount, 0);
            QCOMPARE(m.audioEventCount, 0);
            QVERIFY(!m.audioLoaded);
            QVERIFY(!m.audioTime && !m.audioLevel && !m.audioEventTime && !m.audioEventLevel);
            QCOMPARE(m.lat[5], 48.2); // point storage is reused, not cleared
        }
        QCOMPARE(nBlocks, 0);
        QCOMPARE(nMBlocks, 0);
        QCOMPARE(currentBlock, 0);
    }

    void reset_statistics_follow_display_unit_data()
    {
        QTest::addColumn<double>("speedFactor");
        QTest::addColumn<float>("maxSpeed");
        QTest::addColumn<double>("totalDist");
        QTest::newRow("km/h") << 1.0 << 100.0f << 10.0;
        // The start values are divided by the factor: 100 / 0.621371 = 160.934 and 10 / 0.621371 =
        // 16.0934. Both are rounded here, hence the tolerances in the test.
        QTest::newRow("mph") << 0.621371 << 160.934f << 16.0934;
    }
    void reset_statistics_follow_display_unit()
    {
        QFETCH(double, speedFactor);
        QFETCH(float, maxSpeed);
        QFETCH(double, totalDist);
        GlobalStats.minSpeed = 5.0f;
        GlobalStats.maxSpeedBlock = 9;
        reset_movie_blocks(speedFactor);
        QVERIFY(qAbs(GlobalStats.maxSpeed - maxSpeed) < 0.001f);
        QVERIFY(qAbs(GlobalStats.totalDist - totalDist) < 0.0001);
        QVERIFY(qAbs(GlobalStats.maxAlt - 100.0 / speedFactor) < 1e-9);
        QCOMPARE(GlobalStats.minSpeed, 0.0f);
        QCOMPARE(GlobalStats.maxSpeedBlock, 0);
        QCOMPARE(GlobalStats.maxSpeedPoint, 0);
        QCOMPARE(GlobalStats.minDist, 0.0);
        QCOMPARE(GlobalStats.minAlt, 0.0);
        QCOMPARE(GlobalStats.minHdop, 0.0);
        QCOMPARE(GlobalStats.maxHdop, 10.0);
        QCOMPARE(GlobalStats.minSats, 0);
        QCOMPARE(GlobalStats.maxSats, 10);
        QCOMPARE(GlobalStats.fastestSpeed, -10000.0f);
    }

    void allocation_failure_keeps_earlier_records()
    {
        // Arrays that exist would be skipped, so the table is emptied first to give the allocation
        // something to fail on.
        release_point_arrays();
        rlimit original{};
        QCOMPARE(getrlimit(RLIMIT_AS, &original), 0);
        // Leave room for about a hundred records beyond what the process maps already.
        std::ifstream status("/proc/self/status");
        std::string line;
        rlim_t mapped = 0;
        // A line such as "VmSize: 12345 kB" is cut after its 7-character label; stoul skips the
        // blanks and stops before kB, giving 12345 * 1024 = 12641280 bytes.
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0)
                mapped = rlim_t(std::stoul(line.substr(7))) * 1024;
        QVERIFY(mapped > 0);
        // Only the soft limit is lowered; an unprivileged process could not raise a lowered hard
        // limit again.
        rlimit tight = original;
        tight.rlim_cur = mapped + 100 * 336000;
        QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
        const int failedAt = allocate_all_point_arrays();
        // Restored before any check of the result: a failing check leaves the function at once,
        // and the tests that follow would then run under the tight limit.
        setrlimit(RLIMIT_AS, &original);

        // 0 would mean that not even the first record fitted, -1 that the limit was never reached.
        QVERIFY2(failedAt > 0 && failedAt < kMaxBlocks, qPrintable(QString::number(failedAt)));
        QVERIFY(blocks[failedAt - 1].time && blocks[failedAt - 1].sats);
        // The failing record must hold no time array, while the one before it is complete; the
        // retry then continues from there.
        QVERIFY(!blocks[failedAt].time);
        QCOMPARE(allocate_all_point_arrays(), -1); // a retry completes the table
        QVERIFY(blocks[failedAt].time);
    }

    void release_is_safe_twice_and_frees_text_buffer()
    {
        sharedTextBuffer = static_cast<char *>(std::malloc(kSharedTextBufferSize));
        release_point_arrays();
        QVERIFY(!blocks[0].time);
        QVERIFY(!sharedTextBuffer);
        // The pointers are null by now; this call must get by without freeing anything twice.
        release_point_arrays();
        QCOMPARE(allocate_all_point_arrays(), -1); // later tests and cleanup expect arrays
    }
};

QTEST_GUILESS_MAIN(SharedTablesTest)
#include "tst_shared_tables.moc"
