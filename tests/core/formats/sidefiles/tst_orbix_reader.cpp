// orbix camera logs: the nine log names, the five record forms, several records per line,
// and the video-by-video run.

#include "cpu_clock.h"
#include "loaded_videos.h"
#include "orbix_reader.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "temp_tree.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Tests fill the point arrays with this value before a read. A slot that still holds -555
// afterwards was not written, which shows both a missing zero and a write past the last point.
constexpr double kMarker = -555.0;
constexpr int kExampleTime = 1686817845; // 2023-06-15 08:30:45 UTC

// Longitude comes before latitude here, unlike in the other forms. The value 10 is expected back
// as the satellite count and 35 as the speed, which is taken without conversion.
const QByteArray kSlashDate = "2023/06/15-08:30:45,121.512345,25.047890,1,2,3,4,5,6,7,8,9,10,1.2,35,4,3.5,6,7,8";
// The date is day, month, year, and positions are degrees and minutes run together: 2502.8734 is
// 25 + 2.8734 / 60 = 25.04789, and 12130.7407 is 121 + 30.7407 / 60 = 121.512345. The speed is in
// knots: 12.5 × 1.852 = 23.15 km/h.
const QByteArray kStatus = "A,150623,083045.000,2502.8734,N,12130.7407,E,12.5,0.01,-0.02,0.03";
// Gives the same point as kStatus although a field stands between the speed and the three forces,
// and the time has one decimal instead of three.
const QByteArray kStatusFields = "A,150623,083045.0,2502.8734,N,12130.7407,E,12.5,X,0.01,-0.02,0.03";
// Positions are plain degrees and the speed is stored as written. The form has neither satellites
// nor forces, so zeros are expected for them.
const QByteArray kTagged = "[G] 2023-06-15 08:30:45 N25.047890 E121.512345 23.5 180.0";
// The eight-digit date is month, day, year. W makes the longitude negative, and the three forces
// are stored in the order written with nothing added, unlike those of kStatus.
const QByteArray kLongDate = "A,06152023,083045.000,2502.8734,N,12130.7407,W,12.5,0.01,-0.02,0.98";

// One expected point in the units of the block: seconds since the Unix epoch in UTC, signed
// degrees (south and west negative), and speed in km/h.
struct Record {
    int time;
    double lat, lon;
    float speed;
    int sats;
    float x, y, z;
};

// The tolerance is absolute and the comparison strict. An infinite or NaN value in the block makes
// it false, so a number that overflowed cannot pass as a match.
bool near(double a, double b, double tolerance = 1e-5)
{
    return qAbs(a - b) < tolerance;
}

} // namespace

// QTest keeps table cells as variants, so the vector type has to be declared to the meta-type
// system before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(QVector<Record>)

class TestOrbixReader : public QObject
{
    Q_OBJECT

private slots:
    void logNames_data();
    void logNames();
    void records_data();
    void records();
    void videos();
    void yearFirstBelongsToOneVideo();
    void cancelCutsTheLoad();
    void fullBlockKeepsFirstRecords();
    void hostileLogReadsQuickly();
};

void TestOrbixReader::logNames_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<QStringList>("names");

    // The list is in order of precedence and an empty string holds the place of a rule that gives
    // no name. For this stem the extension decides which late places are filled: the sixth for
    // MOV, the seventh for MP4, the eighth and ninth for TS.
    QTest::newRow("MOVI0042A.TS")
        << "MOVI0042A.TS"
        << QStringList{"gps0042.log",  "GPS0042.txt",  "FILE0042.dat", "MOVI0042.log", "gp.log", "", "",
                       "MOVI0042.log", "MOVI0042A.log"};
    QTest::newRow("ABCDEFGHIJKLMN.MP4: the number of the extension")
        << "ABCDEFGHIJKLMN.MP4"
        << QStringList{"gps4.log", "GPS4.txt", "FILE4.dat", "ABCDEFGHIJKLMN.log", "gpsAKLMN.log", "", "", "", ""};
    QTest::newRow("MOVI0042A.MOV") << "MOVI0042A.MOV" << QStringList{"gps0042.log",
                                                                     "GPS0042.txt",
                                                                     "FILE0042.dat",
                                                                     "MOVI0042A.log",
                                                                     "gps.log",
                                                                     "MOVI0042.log",
                                                                     "",
                                                                     "",
                                                                     ""};
    QTest::newRow("MOVI0042A.MP4") << "MOVI0042A.MP4" << QStringList{"gps0042.log",
                                                                     "GPS0042.txt",
                                                                     "FILE0042.dat",
                                                                     "MOVI0042A.log",
                                                                     "gps.log",
                                                                     "",
                                                                     "MOVI0042.log",
                                                                     "",
                                                                     ""};
    // Without a digit in the whole file name even the rules that use the stem give nothing, yet
    // the list keeps its nine places. videos() relies on this for CLIP.MOV.
    QTest::newRow("no digit") << "CLIP.MOV" << QStringList{"", "", "", "", "", "", "", "", ""};
}

void TestOrbixReader::logNames()
{
    QFETCH(QString, video);
    QFETCH(QStringList, names);
    QCOMPARE(orbix_log_names(video), names);
}

void TestOrbixReader::records_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<bool>("yearFirst");
    QTest::addColumn<QVector<Record>>("records");
    // records() sets all four flags before the read, so a false here means the reader cleared it.
    // A tagged record alone clears hasGforce, but it ends up true when a status record follows in
    // the same log.
    QTest::addColumn<QVector<bool>>("flags"); // hasAlt, hasSats, hasHdop, hasGforce

    // The last two forces change places and 9.8 is added to the new third one: 0.01, -0.02, 0.03
    // become x 0.01, y 0.03, z -0.02 + 9.8 = 9.78.
    const Record status{kExampleTime, 25.04789, 121.512345, 23.15f, 0, 0.01f, 0.03f, 9.78f};
    QTest::newRow("slash date") << kSlashDate << false
                                << QVector<Record>{{kExampleTime, 25.04789, 121.512345, 35.0f, 10, 0, 0, 0}}
                                << QVector<bool>{false, true, false, false};
    QTest::newRow("status") << kStatus << false << QVector<Record>{status} << QVector<bool>{true, true, true, true};
    // The date 230615 with yearFirst set must give the same time as 150623 without it. The
    // constant is copied first because replace() changes the array it is called on.
    QTest::newRow("status, year first") << QByteArray(kStatus).replace("150623", "230615") << true
                                        << QVector<Record>{status} << QVector<bool>{true, true, true, true};
    QTest::newRow("status with further fields")
        << kStatusFields << false << QVector<Record>{status} << QVector<bool>{true, true, true, true};
    QTest::newRow("tagged") << kTagged << false
                            << QVector<Record>{{kExampleTime, 25.04789, 121.512345, 23.5f, 0, 0, 0, 0}}
                            << QVector<bool>{true, true, true, false};
    QTest::newRow("long date") << kLongDate << false
                               << QVector<Record>{{kExampleTime, 25.04789, -121.512345, 23.15f, 0, 0.01f, -0.02f,
                                                   0.98f}}
                               << QVector<bool>{true, true, true, true};
    // A second match of the same text would raise nPoints to 2. The forces expected are the three
    // right after the speed; 0.5 and 0.6 are dropped.
    QTest::newRow("a record both status forms match is one fix")
        << kStatus + ",0.5,0.6" << false << QVector<Record>{status} << QVector<bool>{true, true, true, true};
    // The status record comes second in the text and is a day later, yet it is expected first:
    // points from one line are in neither text order nor time order.
    QTest::newRow("after a prefix; two records on a line; void status kept")
        << "$LOG," + kLongDate + " " + QByteArray(kStatus).replace("A,1506", "V,1606") << false
        << QVector<Record>{{kExampleTime + 86400, 25.04789, 121.512345, 23.15f, 0, 0.01f, 0.03f, 9.78f},
                           {kExampleTime, 25.04789, -121.512345, 23.15f, 0, 0.01f, -0.02f, 0.98f}}
        << QVector<bool>{true, true, true, true};
    QTest::newRow("letters other than S and W are positive; '|' too")
        << QByteArray("[G] 2023-06-15 08:30:45 X25.5 Q121.25 10 0\n"
                      "A,150623,083045,2502.8734,|,12130.7407,|,0,0.0,0.0,0.0")
        << false
        << QVector<Record>{{kExampleTime, 25.5, 121.25, 10.0f, 0, 0, 0, 0},
                           {kExampleTime, 25.04789, 121.512345, 0.0f, 0, 0, 0, 9.8f}}
        << QVector<bool>{true, true, true, true};
    // Read as day 15, month 13, year 23, the date is invalid. The position is still stored, so a
    // time of 0 has to be reckoned with in a block.
    QTest::newRow("month 13: time 0, the record is kept")
        << QByteArray(kStatus).replace("150623", "151323") << false
        << QVector<Record>{{0, 25.04789, 121.512345, 23.15f, 0, 0.01f, 0.03f, 9.78f}}
        << QVector<bool>{true, true, true, true};
    // The zero byte needs an explicit length, since as a C string it would be empty. The
    // slash-date record behind it gives no point, and hasAlt staying true confirms that this form
    // was not read.
    QTest::newRow("Windows line ends, lines of no form, a zero byte")
        << "junk\r\n" + kTagged + "\r\n" + QByteArray("\0", 1) + kSlashDate + "\r\n"
        << false << QVector<Record>{{kExampleTime, 25.04789, 121.512345, 23.5f, 0, 0, 0, 0}}
        << QVector<bool>{true, true, true, false};
    // Numbers too large for their field convert to infinity: they read as 0.
    QTest::newRow("numbers beyond their fields")
        << QByteArray(kStatus)
               .replace("2502.8734", QByteArray(400, '2'))
               .replace("12.5", "1" + QByteArray(50, '0'))
               .replace("0.01", "1e99")
               .replace("-0.02", "-1e99")
        << false << QVector<Record>{{kExampleTime, 0.0, 121.512345, 0.0f, 0, 0.0f, 0.03f, 9.8f}}
        << QVector<bool>{true, true, true, true};
    // A log without records leaves the flags as the caller set them.
    QTest::newRow("empty") << QByteArray() << false << QVector<Record>{} << QVector<bool>{true, true, true, true};
}

void TestOrbixReader::records()
{
    QFETCH(QByteArray, log);
    QFETCH(bool, yearFirst);
    QFETCH(QVector<Record>, records);
    QFETCH(QVector<bool>, flags);

    QVERIFY(load_video_names(QDir::temp(), {"V.MP4"}));
    // The marker goes in before the read, so the zeros expected for fields a form lacks must be
    // written by the reader and cannot be leftovers.
    mark_points(0, kMarker);
    MovieBlock &b = blocks[0];
    b.hasAlt = b.hasSats = b.hasHdop = b.hasGforce = true;
    QBuffer buffer(&log);
    QVERIFY(buffer.open(QIODevice::ReadOnly));

    read_orbix_log(buffer, yearFirst, b);

    // QCOMPARE leaves the function on a mismatch, so the loop below compares points only when both
    // counts agree.
    QCOMPARE(b.nPoints, records.size());
    for (int k = 0; k < records.size(); ++k) {
        const Record &r = records[k];
        QCOMPARE(b.time[k], r.time);
        QVERIFY2(near(b.lat[k], r.lat), qPrintable(QString::number(b.lat[k], 'f', 8)));
        QVERIFY2(near(b.lon[k], r.lon), qPrintable(QString::number(b.lon[k], 'f', 8)));
        QVERIFY2(near(b.speed[k], r.speed), qPrintable(QString::number(b.speed[k])));
        QCOMPARE(b.sats[k], r.sats);
        QVERIFY(near(b.gforceX[k], r.x));
        QVERIFY(near(b.gforceY[k], r.y));
        QVERIFY2(near(b.gforceZ[k], r.z), qPrintable(QString::number(b.gforceZ[k])));
    }
    // The slot after the last point must be untouched, also when the log is empty and that slot is
    // the first.
    QCOMPARE(b.time[records.size()], int(kMarker));
    QCOMPARE((QVector<bool>{b.hasAlt, b.hasSats, b.hasHdop, b.hasGforce}), flags);
}

void TestOrbixReader::videos()
{
    TempTree tree;
    QVERIFY(tree.write("logs/GPS0001.TXT", kTagged + "\n")); // rule 2, other case
    // Two records here against one in the file of rule 2: the point count tells which log was
    // read.
    QVERIFY(tree.write("logs/gps0002.log", kTagged + "\n" + kTagged + "\n"));
    QVERIFY(tree.write("logs/GPS0002.txt", kTagged + "\n")); // rule 1 comes first
    QVERIFY(tree.make({"logs/gps0004.log/"}));               // a folder is no log
    QVERIFY(tree.write("logs/FILE0004.dat", kSlashDate + "\n"));
    QVERIFY(load_video_names(tree.dir(),
                             {"MOVI0001.MP4", "MOVI0002.MP4", "CLIP.MOV", "MOVI0003.MP4", "MOVI0004.MP4"}));
    // Values as an earlier load might leave them. Videos without a log must lose them too, not
    // just those that get new points.
    for (int i = 0; i < 5; ++i) {
        blocks[i].nPoints = 99;
        blocks[i].totalDist = 9.0;
        blocks[i].gpsFile = QFileInfo("/stale");
    }
    ScriptedProgress progress;

    load_gps_data_orbix(progress, tree.dir("logs"), 5);

    // Videos without a log also take a progress step, and the end is reported once for the whole
    // run.
    QCOMPARE(progress.steps, (QVector<int>{0, 1, 2, 3, 4}));
    QCOMPARE(progress.ended, 1);
    QCOMPARE(nBlocks, 5);
    QCOMPARE((QVector<int>{blocks[0].nPoints, blocks[1].nPoints, blocks[2].nPoints, blocks[3].nPoints,
                           blocks[4].nPoints}),
             (QVector<int>{1, 2, 0, 0, 1}));
    // The path has the spelling found on disk, .TXT, not the .txt that the rule produces.
    QCOMPARE(blocks[0].gpsFile.absoluteFilePath(), tree.path("logs/GPS0001.TXT"));
    QCOMPARE(blocks[1].gpsFile.absoluteFilePath(), tree.path("logs/gps0002.log"));
    QVERIFY(blocks[2].gpsFile.filePath().isEmpty());
    QCOMPARE(blocks[2].totalDist, 0.0);
    QVERIFY(blocks[3].gpsFile.filePath().isEmpty());
    QCOMPARE(blocks[4].gpsFile.absoluteFilePath(), tree.path("logs/FILE0004.dat"));
    QCOMPARE(blocks[4].sats[0], 10);
}

void TestOrbixReader::yearFirstBelongsToOneVideo()
{
    // The first video's search reaches the last rule (its log is named so); the second
    // video's log is found by rule 1 and writes its dates day first.
    TempTree tree;
    const QByteArray yearFirst = QByteArray(kStatus).replace("150623", "230615") + "\n";
    QVERIFY(tree.write("MOVI0001A.log", yearFirst));
    QVERIFY(tree.write("gps0002.log", kStatus + "\n"));
    // The TS extension matters: it fills the ninth name, MOVI0001A.log, and none of the eight
    // names before it exists in the folder.
    QVERIFY(load_video_names(tree.dir(), {"MOVI0001A.TS", "MOVI0002A.TS"}));
    ScriptedProgress progress;

    load_gps_data_orbix(progress, tree.dir(), 2);

    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[0].time[0], kExampleTime);
    QCOMPARE(blocks[1].nPoints, 1);
    // If the setting carried over from the first video, 150623 would be read as 23 June 2015. That
    // is a valid date, so only the time would show it.
    QCOMPARE(blocks[1].time[0], kExampleTime);
}

void TestOrbixReader::cancelCutsTheLoad()
{
    TempTree tree;
    for (int i = 1; i <= 3; ++i)
        QVERIFY(tree.write(QStringLiteral("gps000%1.log").arg(i), kTagged + "\n"));
    QVERIFY(load_video_names(tree.dir(), {"M0001.MP4", "M0002.MP4", "M0003.MP4"}));
    blocks[2].nPoints = 99;
    ScriptedProgress progress(2);

    load_gps_data_orbix(progress, tree.dir(), 3);

    // The count of blocks shrinks to the videos read before the cancel, and the 99 in the third
    // block shows that it was not even reset.
    QCOMPARE(nBlocks, 2);
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[2].nPoints, 99);
    QCOMPARE(progress.ended, 1);

    // A load of no videos takes no step and leaves nBlocks at the 2 of the cancelled run instead
    // of setting it to 0.
    ScriptedProgress none;
    load_gps_data_orbix(none, tree.dir(), 0);
    QVERIFY(none.steps.isEmpty());
    QCOMPARE(nBlocks, 2);
}

void TestOrbixReader::fullBlockKeepsFirstRecords()
{
    // Two records per line: the block fills in the middle of a line.
    QByteArray log;
    // Two records a line for half the limit plus ten lines gives about twenty records more than a
    // block holds.
    for (int i = 0; i < kMaxPoints / 2 + 10; ++i)
        log += kTagged + " " + kTagged + "\n";
    TempTree tree;
    QVERIFY(tree.write("gps0001.log", log));
    QVERIFY(load_video_names(tree.dir(), {"M0001.MP4", "M0002.MP4"}));
    // Just one of the two videos is loaded below, so block 1 must keep its marker; a write running
    // over from block 0 could show there.
    mark_points(1, kMarker);
    ScriptedProgress progress;

    load_gps_data_orbix(progress, tree.dir(), 1);

    QCOMPARE(blocks[0].nPoints, kMaxPoints);
    QCOMPARE(blocks[1].time[0], int(kMarker));
}


// Lines of long digit runs where each record form expects its next separator: a backtracking
// engine spends about half a second on each such line, so a log of them would freeze a load.
void TestOrbixReader::hostileLogReadsQuickly()
{
    QVERIFY(load_video_names(QDir::temp(), {"V.MP4"}));
    QByteArray log;
    QBuffer buffer;
    // The outer lambda builds a log whose digit runs grow with scale, and the lambda it returns
    // does the read. The log and the buffer live outside both because the read uses them after the
    // outer one has returned.
    const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
        const QByteArray digits(15000 * scale, '1');
        const QByteArray lines[] = {
            "A,150623," + digits,
            "2023/06/15-08:30:45," + digits,
            "[G] 2023-06-15 08:30:45 N" + digits,
            "A,150623,083045.000,2502.8734,N,12130.7407,E,12.5," + digits + ",",
        };
        // QBuffer ignores setBuffer() while it is open, so it is closed before the log is rebuilt
        // and attached again.
        buffer.close();
        log.clear();
        for (int k = 0; k < 4; ++k)
            for (const QByteArray &line : lines)
                log += line + "\n";
        // One good record after the sixteen long lines: the reader must get past them and still
        // find it, which gives the single point checked at the end.
        log += kStatus + "\n";
        buffer.setBuffer(&log);
        buffer.open(QIODevice::ReadOnly);
        // Reset for each prepared log, so the final count is not a sum over the runs.
        blocks[0].nPoints = 0;
        return [&buffer] { read_orbix_log(buffer, false, blocks[0]); };
    });
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    QCOMPARE(blocks[0].nPoints, 1);
}

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestOrbixReader)
#include "tst_orbix_reader.moc"
