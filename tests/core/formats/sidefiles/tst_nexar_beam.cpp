// Nexar Beam GPS logs: two header lines (t0, time unit), then one fix per line.

#include "loaded_videos.h"
#include "nexar_beam_reader.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "temp_tree.h"

#include <QtTest>

namespace {

// Exact as int, float and double, so one marker serves arrays of all three types through a cast.
constexpr double kMarker = -555.0;

// Each step is a millisecond, so a time field of 2000 means t0 + 2 s. The words after the unit's
// number are ignored.
const QByteArray kHeader = "t0 = 1700000000\nunit: 0.001 s per step\n";

// Values as the reader stores them: whole seconds, signed decimal degrees, and speed converted by
// 1.852 from the log's figure.
struct Fix {
    int time;
    double lat, lon;
    float speed;
};

} // namespace

Q_DECLARE_METATYPE(QVector<Fix>)

class TestNexarBeam : public QObject
{
    Q_OBJECT

private slots:
    void records_data();
    void records();
    void videos_data();
    void videos();
    void countZeroTouchesNothing();
    void fullBlockKeepsFirstFixes();
};

void TestNexarBeam::records_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QVector<Fix>>("fixes");

    // The second field is the time, the fifth to seventh are latitude, longitude and speed.
    // Positions are degrees and minutes times 100000: 480703800 is 48 degrees 7.038 minutes, 48 +
    // 7.038 / 60 = 48.1173. Longitude -113100000 gives -(11 + 31 / 60), and speed 22 * 1.852 =
    // 40.744.
    QTest::newRow("one fix") << kHeader + "7,2000,0,0,480703800,-113100000,22\n"
                             << QVector<Fix>{{1700000002, 48.1173, -11.516667, 40.744f}};
    QTest::newRow("spaces after commas, south and east")
        << kHeader + "1, 0,  5,\t6, -335123450, 1511234560, 0\n"
        << QVector<Fix>{{1700000000, -33.853908, 151.205760, 0.0f}};
    // A line without its speed field and a line of plain text yield no fix, and neither ends the
    // reading.
    QTest::newRow("six fields skipped, later lines read")
        << kHeader
               + "7,2000,0,0,480703800,-113100000\nno fix here\n"
                 "8,3000,0,0,480703800,-113100000,1\n"
        << QVector<Fix>{{1700000003, 48.1173, -11.516667, 1.852f}};
    // With half-second steps, 4 gives 2 s and 5 gives 2.5 s, cut to 2. Both fixes stay although
    // their stored values are equal.
    QTest::newRow("Windows line ends") << QByteArray("t0 = 1700000000\r\n u 0.5\r\n1,4,0,0,100000000,200000000,10\r\n"
                                                     "2,5,0,0,100000000,200000000,10\r\n")
                                       << QVector<Fix>{{1700000002, 10.0, 20.0, 18.52f},
                                                       {1700000002, 10.0, 20.0, 18.52f}};
    // The sum is 1700000000.9 - 7 * 0.25 = 1699999999.15. Dropping the fraction of t0 before
    // adding -1.75 and truncating would end one second lower.
    QTest::newRow("time truncated toward zero") << QByteArray("t0 = 1700000000.9\n u 0.25\n1,-7,0,0,0,0,0\n")
                                                << QVector<Fix>{{1699999999, 0.0, 0.0, 0.0f}};
    // 1700000000 + 2000000 * 1000 is 3700000000, above the 32-bit limit of 2147483647. The fix is
    // kept, with -1 as its time.
    QTest::newRow("time beyond 32 bits is bad")
        << QByteArray("t0 = 1700000000\n u 1000\n1,2000000,0,0,0,0,0\n") << QVector<Fix>{{-1, 0.0, 0.0, 0.0f}};
    // All seven fields of the first line stand before its zero byte, so its fix counts and the
    // nines are ignored. The explicit lengths keep QByteArray from ending at that byte.
    QTest::newRow("line cut at a zero byte")
        << kHeader + QByteArray("1,1000,0,0,100000000,100000000,1\0,9,9,9,9,9,9\n", 47)
               + QByteArray("2,2000,0,0\0,100000000,100000000,1\n", 35)
        << QVector<Fix>{{1700000001, 10.0, 10.0, 1.852f}};
    // The number is 1 followed by 300 zeros, which fits a double but not a float. Speed alone
    // falls back to 0; time and position stay.
    QTest::newRow("speed beyond a float: 0")
        << kHeader + "7,2000,0,0,480703800,-113100000,1" + QByteArray(300, '0') + "\n"
        << QVector<Fix>{{1700000002, 48.1173, -11.516667, 0.0f}};
    QTest::newRow("header only") << kHeader << QVector<Fix>{};
    // The file is read in chunks of 64 KiB; this CR LF straddles the first boundary.
    QTest::newRow("CR LF across a read chunk")
        << QByteArray("t0 = 1700000000").leftJustified(65535, ' ') + "\r\n u 1\r\n1,3,0,0,0,0,0\r\n"
        << QVector<Fix>{{1700000003, 0.0, 0.0, 0.0f}};
}

void TestNexarBeam::records()
{
    QFETCH(QByteArray, log);
    QFETCH(QVector<Fix>, fixes);

    TempTree tree;
    QVERIFY(tree.write("CLIP.txt", log));
    QVERIFY(load_video_names(tree.dir(), {"CLIP.MP4"}));
    mark_points(0, kMarker);
    // A count that no row expects, so the later check proves that the reader sets nPoints, even to
    // 0 for a log with only a header.
    blocks[0].nPoints = 99;
    ScriptedProgress progress;

    QCOMPARE(load_gps_data_nexar_beam(progress, tree.dir(), 1), 1);

    const MovieBlock &b = blocks[0];
    QCOMPARE(b.gpsFile.absoluteFilePath(), tree.path("CLIP.txt"));
    QCOMPARE(b.nPoints, fixes.size());
    for (int k = 0; k < fixes.size(); ++k) {
        QCOMPARE(b.time[k], fixes[k].time);
        // Expected degrees are rounded to six decimals: -11.516667 stands for -11.51666..., so an
        // exact comparison would fail.
        QVERIFY2(qAbs(b.lat[k] - fixes[k].lat) < 1e-6, qPrintable(QString::number(b.lat[k], 'f', 8)));
        QVERIFY2(qAbs(b.lon[k] - fixes[k].lon) < 1e-6, qPrintable(QString::number(b.lon[k], 'f', 8)));
        QCOMPARE(b.speed[k], fixes[k].speed);
    }
    // Nothing else is the reader's.
    QCOMPARE(b.time[fixes.size()], int(kMarker));
    QCOMPARE(b.dist[0], kMarker);
    QCOMPARE(b.alt[0], kMarker);
    QCOMPARE(b.gforceX[0], float(kMarker));
    QVERIFY(!b.hasAlt && !b.hasGforce);
    QCOMPARE(progress.steps, QVector<int>{0});
    QCOMPARE(progress.ended, 1);
}

void TestNexarBeam::videos_data()
{
    QTest::addColumn<QStringList>("logs"); // per video: its log, or "-" for none
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<int>("result");
    QTest::addColumn<QVector<int>>("steps");  // progress steps reported
    QTest::addColumn<QVector<int>>("points"); // nPoints per video afterwards (99: untouched)
    QTest::addColumn<QVector<bool>>("hasGpsFile");
    QTest::addColumn<int>("blocksLeft");

    const QString good = kHeader + "1,1000,0,0,0,0,0\n2,2000,0,0,0,0,0\n";
    // A video without a log is passed over: it reports no step, keeps its points and does not
    // lower the result.
    QTest::newRow("only the second video has a log") << QStringList{"-", good} << -1 << 1 << QVector<int>{1}
                                                     << QVector<int>{99, 2} << QVector<bool>{false, true} << 2;
    // A file whose header cannot be read leaves its video's points as they were.
    QTest::newRow("bad header: that video is untouched, the next is read")
        << QStringList{"t0=1700000000\n u 0.001\n1,1000,0,0,0,0,0\n", good} << -1 << 0 << QVector<int>{0, 1}
        << QVector<int>{99, 2} << QVector<bool>{true, true} << 2;
    QTest::newRow("bad second header line")
        << QStringList{good, "t0 = 1700000000\nunit\n1,1000,0,0,0,0,0\n", good} << -1 << 0 << QVector<int>{0, 1, 2}
        << QVector<int>{2, 99, 2} << QVector<bool>{true, true, true} << 3;
    QTest::newRow("one header line only") << QStringList{"t0 = 1700000000\n", good} << -1 << 0 << QVector<int>{0, 1}
                                          << QVector<int>{99, 2} << QVector<bool>{true, true} << 2;
    // The NMEA reader read the first video's ".txt" before it met the Nexar log of the second.
    QTest::newRow("NMEA log already read beside a Nexar log")
        << QStringList{"$GPRMC,123456.00,A,4807.038,N,01131.000,W,022.4,084.4,230324,003.1,W*57\n", good} << -1
        << 0 << QVector<int>{0, 1} << QVector<int>{99, 2} << QVector<bool>{true, true} << 2;
    // Step 1 is reported and the second video's gpsFile set, but its points are not read. The
    // block count drops to 1, the videos finished before the cancel, and the result stays 1.
    QTest::newRow("cancel at the second video") << QStringList{good, good, good} << 1 << 1 << QVector<int>{0, 1}
                                                << QVector<int>{2, 99, 99} << QVector<bool>{true, true, false} << 1;
}

void TestNexarBeam::videos()
{
    QFETCH(QStringList, logs);
    QFETCH(int, cancelAt);
    QFETCH(int, result);
    QFETCH(QVector<int>, steps);
    QFETCH(QVector<int>, points);
    QFETCH(QVector<bool>, hasGpsFile);
    QFETCH(int, blocksLeft);

    TempTree tree;
    QStringList videos;
    for (int i = 0; i < logs.size(); ++i) {
        videos << QStringLiteral("V%1.MP4").arg(i);
        if (logs[i] != QLatin1String("-"))
            QVERIFY(tree.write(QStringLiteral("V%1.txt").arg(i), logs[i].toUtf8()));
    }
    QVERIFY(load_video_names(tree.dir(), videos));
    // Set after the names are loaded and before the reader runs, so a remaining 99 means that the
    // reader did not store a count.
    for (int i = 0; i < logs.size(); ++i)
        blocks[i].nPoints = 99;
    ScriptedProgress progress(cancelAt);

    QCOMPARE(load_gps_data_nexar_beam(progress, tree.dir(), logs.size()), result);

    QCOMPARE(progress.steps, steps);
    QCOMPARE(progress.ended, 1);
    QCOMPARE(nBlocks, blocksLeft);
    // Runs over all the videos, not just nBlocks, because after a cancel the entries beyond the
    // new count are checked too.
    for (int i = 0; i < logs.size(); ++i) {
        QCOMPARE(blocks[i].nPoints, points[i]);
        QCOMPARE(!blocks[i].gpsFile.filePath().isEmpty(), hasGpsFile[i]);
    }
}

void TestNexarBeam::countZeroTouchesNothing()
{
    TempTree tree;
    QVERIFY(tree.write("V0.txt", kHeader + "1,1000,0,0,0,0,0\n"));
    QVERIFY(load_video_names(tree.dir(), {"V0.MP4"}));
    blocks[0].nPoints = 99;
    ScriptedProgress progress;

    // The count argument limits the work, not the number of loaded videos: V0 has a readable log,
    // yet 0 leaves it alone and still succeeds.
    QCOMPARE(load_gps_data_nexar_beam(progress, tree.dir(), 0), 1);
    QCOMPARE(blocks[0].nPoints, 99);
    QVERIFY(blocks[0].gpsFile.filePath().isEmpty());
    QVERIFY(progress.steps.isEmpty());
}

void TestNexarBeam::fullBlockKeepsFirstFixes()
{
    QByteArray log = kHeader;
    // Fix i lies i seconds after t0 and i steps of 0.00001 minute east of 20 degrees, so its time
    // and longitude identify it.
    for (int i = 0; i < kMaxPoints + 50; ++i)
        log += QByteArray::number(i) + ',' + QByteArray::number(i * 1000) + ",0,0,100000000,"
               + QByteArray::number(200000000 + i) + ",1\n";
    TempTree tree;
    QVERIFY(tree.write("V0.txt", log));
    // The second video has no log and is outside the count of 1; its marked block reveals writes
    // past the first.
    QVERIFY(load_video_names(tree.dir(), {"V0.MP4", "V1.MP4"}));
    mark_points(0, kMarker);
    mark_points(1, kMarker);
    ScriptedProgress progress;

    QCOMPARE(load_gps_data_nexar_beam(progress, tree.dir(), 1), 1);

    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, kMaxPoints);
    QCOMPARE(b.time[0], 1700000000);
    QCOMPARE(b.time[kMaxPoints - 1], 1700000000 + kMaxPoints - 1);
    // Neighbouring fixes differ by 0.00001 / 60, about 1.7e-7 degrees, so this tolerance still
    // tells the last one kept from the one after it.
    QVERIFY(qAbs(b.lon[kMaxPoints - 1] - (20.0 + (kMaxPoints - 1) * 1e-5 / 60.0)) < 1e-9);
    // The arrays lie back to back: a fix past the end would land in the next one.
    QCOMPARE(b.lat[0], 10.0);
    QCOMPARE(b.dist[0], kMarker);
    QCOMPARE(blocks[1].time[0], int(kMarker));
}

QTEST_GUILESS_MAIN(TestNexarBeam)
#include "tst_nexar_beam.moc"
