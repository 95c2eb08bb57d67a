// The two single-channel cameras whose text stream carries their track: $GPRMC sentences in
// videos named "YYYYMMDD-HHMM_NNNN", and "A," fix lines with G-forces. Each reads the chosen
// files into the blocks itself; the extraction is replaced by files the test writes.

#include "configuration.h"
#include "loaded_videos.h"
#include "nmea_fixtures.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "subtitle_extraction.h"
#include "subtitle_fix_line_reader.h"
#include "subtitle_rmc_reader.h"
#include "temp_tree.h"

#include <QtTest>

#include <memory>

namespace {

// Seconds since 1970 in UTC, so the machine's time zone has no say: 2021-05-13 08:59:56 gives
// 1620896396. The result is narrowed to the 32 bits that the blocks' times are compared in.
int32_t utc(int y, int mo, int d, int h, int mi, int s)
{
    return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

// Numbers the entries from 1 but gives them all the same display times, so a point's time can only
// come from the line itself.
QByteArray srt(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i)
        out += QByteArray::number(i + 1) + "\n00:00:01,000 --> 00:00:01,500\n" + lines[i] + "\n\n";
    return out;
}

// The date is fixed at 130521, day first: 13 May 2021. Arguments run in sentence order, so
// changing only the speed means writing out the position and status too.
QByteArray rmc(const QByteArray &time, const QByteArray &lat = "3723.4567,N", const QByteArray &lon = "12158.3416,W",
               const QByteArray &status = "A", const QByteArray &knots = "25.30")
{
    return nmea_sentence("GPRMC," + time + "," + status + "," + lat + "," + lon + "," + knots + ",90.0,130521,,,A");
}

// The latitude digits are fixed; the second argument starts at their N or S and runs through the
// longitude and its letter. Unlike rmc(), the speed here is expected back unconverted.
QByteArray fix(const QByteArray &time, const QByteArray &hemispheres = "N,12158.3416,W",
               const QByteArray &speed = "25.3", const QByteArray &g = "0.01,0.02,1.00")
{
    return "A,130521," + time + ",3723.4567," + hemispheres + "," + speed + "," + g;
}

// Degrees and minutes are run together in the text: 3723.4567 is 37 degrees 23.4567 minutes, or
// 37.390945. West is negative, so 12158.3416,W becomes -121.97236.
const double kLat = 37 + 23.4567 / 60.0;
const double kLon = -(121 + 58.3416 / 60.0);

using Texts = QList<QByteArray>; // per video: its extracted text; a null text: no file

} // namespace

class TestSubtitleCameraReaders : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so no row sees files written
    // by another. The configuration is global and is set again each time.
    void init()
    {
        tree_ = std::make_unique<TempTree>();
        QVERIFY(tree_->make({"srt/", "v/"}));
        config.useCache = false;
    }

    void rmcLines_data();
    void rmcLines();
    void rmcPreviousTimeRunsIntoNextVideo();
    void rmcStopsAtMaxPoints();
    void rmcNameOtherwiseEndsTheReader();
    void rmcCancelKeepsEarlierVideos();
    void unreadableStreamLeavesOnlyThatVideoEmpty_data();
    void unreadableStreamLeavesOnlyThatVideoEmpty();
    void fixLines_data();
    void fixLines();
    void fixLinesStopAtMaxPoints();
    void fixLinesProbe();

private:
    // Reads videos named names[i] whose extraction gives texts[i] with one of the readers.
    void load(bool rmcReader, const QStringList &names, const Texts &texts, ScriptedProgress &progress)
    {
        // QVERIFY leaves by a plain return, so this helper has to be void.
        QVERIFY(load_video_names(tree_->dir("v"), names)); // allocates and resets the blocks
        // Fills the points with a value no reader produces, so that a column left alone can be
        // told from one written as 0. The distance checks rely on it.
        for (int i = 0; i < names.size(); ++i)
            mark_points(i, -555.0);
        // Setting up the videos has already filled in the blocks. That is undone here, since these
        // readers must register the files themselves: a count of 1 afterwards is then the reader's
        // own work.
        nBlocks = 0;
        for (int i = 0; i < names.size(); ++i) {
            blocks[i].movieFile = QFileInfo();
            blocks[i].nPoints = 0;
            blocks[i].hasGforce = false;
        }
        QFileInfoList files;
        for (const QString &name : names)
            files << QFileInfo(tree_->path("v/" + name));
        // Stands in for the extraction and answers for stream 2 only. It captures by reference, so
        // it may be called only while load() runs.
        const auto extract = [&](const QFileInfo &video, int stream, QString *path) {
            if (stream != 2)
                return false;
            // Texts are matched to videos by bare file name, so the names of one load must differ.
            const int i = names.indexOf(video.fileName());
            *path = tree_->path("srt/" + subtitle_file_name(video.fileName()));
            // Removed before any writing, so that a null text really leaves no file at this path.
            QFile::remove(*path);
            if (i >= 0 && !texts.value(i).isNull())
                tree_->write("srt/" + subtitle_file_name(video.fileName()), texts[i]);
            // Success is reported even when no file was written: the reader has to notice for
            // itself that the path cannot be opened.
            return true;
        };
        if (rmcReader)
            load_gps_data_subtitle_rmc(progress, files, extract);
        else
            load_gps_data_subtitles(progress, files, extract);
    }
    // For tests that do not look at warnings, steps or cancelling.
    void load(bool rmcReader, const QStringList &names, const Texts &texts)
    {
        ScriptedProgress progress;
        load(rmcReader, names, texts, progress);
    }

    std::unique_ptr<TempTree> tree_;
};

// In rows that expect no points the remaining columns are fillers; rmcLines() returns before
// comparing them.
void TestSubtitleCameraReaders::rmcLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<int32_t>("time");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<float>("speed");

    // The sentences say 56.500 seconds and the expected time is 56: the fraction is cut off, not
    // rounded up.
    const int32_t t = utc(2021, 5, 13, 8, 59, 56);
    // Knots to km/h: 25.30 * 1.852 = 46.8556.
    const float kmh = float(25.30 * 1.852);
    QTest::newRow("one sentence") << srt({rmc("085956.500")}) << 1 << t << kLat << kLon << kmh;
    // The first sentence lies at 1 degree north and a second earlier, so taking it instead would
    // fail on both time and latitude.
    QTest::newRow("two in a line: the second")
        << srt({rmc("085955.000", "0100.0000,N") + " " + rmc("085956.500")}) << 1 << t << kLat << kLon << kmh;
    // The repeat lies at 1 degree south, which shows that the first sentence of a second is kept
    // and the later one dropped.
    QTest::newRow("same time twice: one point")
        << srt({rmc("085956.500"), rmc("085956.500", "0100.0000,S")}) << 1 << t << kLat << kLon << kmh;
    QTest::newRow("south and east") << srt({rmc("085956.500", "3723.4567,S", "12158.3416,E")}) << 1 << t << -kLat
                                    << -kLon << kmh;
    QTest::newRow("void fix") << srt({rmc("085956.500", "3723.4567,N", "12158.3416,W", "V")}) << 0 << 0 << 0.0
                              << 0.0 << 0.0f;
    // A speed of only two characters costs the whole point, not just its speed.
    QTest::newRow("speed of two characters")
        << srt({rmc("085956.500", "3723.4567,N", "12158.3416,W", "A", "45")}) << 0 << 0 << 0.0 << 0.0 << 0.0f;
    QTest::newRow("whole seconds") << srt({rmc("085956")}) << 1 << t << kLat << kLon << kmh;
    QTest::newRow("whole seconds, one a line")
        << srt({rmc("085956"), rmc("085957"), rmc("085958")}) << 3 << t << kLat << kLon << kmh;
    // 3e38 knots still fits a float, whose largest value is about 3.4e38, but times 1.852 it is
    // 5.6e38 and does not. The point stays, with speed 0.
    QTest::newRow("knots beyond single precision in km/h: speed 0")
        << srt({rmc("085956.500", "3723.4567,N", "12158.3416,W", "A", "3" + QByteArray(38, '0') + ".0")}) << 1 << t
        << kLat << kLon << 0.0f;
    QTest::newRow("no sentence") << srt({"hello"}) << 0 << 0 << 0.0 << 0.0 << 0.0f;
}

void TestSubtitleCameraReaders::rmcLines()
{
    QFETCH(QByteArray, text);
    QFETCH(int, points);
    load(true, {"20210513-0859_0001.MP4"}, {text});
    // The video keeps its block, and below its text file's name, even when no line gave a point.
    QCOMPARE(nBlocks, 1);
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, points);
    QCOMPARE(b.gpsFile.fileName(), QStringLiteral("20210513-0859_0001.nmea.srt"));
    if (points == 0)
        return;
    QTEST(b.time[0], "time");
    QFETCH(double, lat);
    QFETCH(double, lon);
    // A billionth of a degree is about a tenth of a millimetre on the ground; it only allows for
    // rounding in the conversion from minutes.
    QVERIFY(qAbs(b.lat[0] - lat) < 1e-9);
    QVERIFY(qAbs(b.lon[0] - lon) < 1e-9);
    QTEST(b.speed[0], "speed");
    QCOMPARE(b.dist[0], -555.0); // distances are the post-processing's
    QCOMPARE(b.hasGforce, false);
}

// The last time read is carried from one video to the next: the second video opens with 08:59:56,
// which ended the first, so only 08:59:57 is stored for it.
void TestSubtitleCameraReaders::rmcPreviousTimeRunsIntoNextVideo()
{
    load(true, {"20210513-0859_0001.MP4", "20210513-0900_0002.MP4"},
         {srt({rmc("085955.000"), rmc("085956.000")}), srt({rmc("085956.000"), rmc("085957.000")})});
    QCOMPARE(blocks[0].nPoints, 2);
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[1].time[0], utc(2021, 5, 13, 8, 59, 57));
}

void TestSubtitleCameraReaders::rmcStopsAtMaxPoints()
{
    QList<QByteArray> lines;
    // One sentence a second from 08:00:00, because equal times would be dropped as repeats and the
    // cap never reached.
    for (int k = 0; k < kMaxPoints + 50; ++k)
        lines << rmc(QString::asprintf("%02d%02d%02d.000", 8 + k / 3600, k / 60 % 60, k % 60).toLatin1());
    load(true, {"20210513-0859_0001.MP4"}, {srt(lines)});
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
    // 09:06:39 is 3999 seconds after 08:00:00, so this expects a cap of 4000; another kMaxPoints
    // needs another time here.
    QCOMPARE(blocks[0].time[kMaxPoints - 1], utc(2021, 5, 13, 9, 6, 39));
}

void TestSubtitleCameraReaders::rmcNameOtherwiseEndsTheReader()
{
    ScriptedProgress progress;
    const QByteArray text = srt({rmc("085956.500")});
    // The first name shows that text before the date is accepted. The second has an underscore
    // between date and time, which stops the reading, so the well-named third video stays empty
    // too, though all three have blocks.
    load(true, {"REC_20210513-0859_0001.MP4", "20210513_0900_0002.MP4", "20210513-0901_0003.MP4"},
         {text, text, text}, progress);
    QCOMPARE(nBlocks, 3);
    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[1].nPoints, 0);
    QCOMPARE(blocks[2].nPoints, 0);
    QCOMPARE(progress.warnings.size(), 1);
    QVERIFY(progress.warnings[0].contains("not recognized as Plovand format"));
    QCOMPARE(progress.steps, QVector<int>({0}));
}

void TestSubtitleCameraReaders::rmcCancelKeepsEarlierVideos()
{
    // The script cancels at the second video: its block is not counted, and the first keeps its
    // point.
    ScriptedProgress progress(1);
    const QByteArray text = srt({rmc("085956.500")});
    load(true, {"20210513-0859_0001.MP4", "20210513-0900_0002.MP4"}, {text, text}, progress);
    QCOMPARE(nBlocks, 1);
    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(progress.ended, 1);
}

void TestSubtitleCameraReaders::unreadableStreamLeavesOnlyThatVideoEmpty_data()
{
    QTest::addColumn<bool>("rmcReader");
    QTest::newRow("RMC sentences") << true;
    QTest::newRow("fix lines") << false;
}

void TestSubtitleCameraReaders::unreadableStreamLeavesOnlyThatVideoEmpty()
{
    QFETCH(bool, rmcReader);
    const auto text = [rmcReader](const QByteArray &time) {
        return rmcReader ? srt({rmc(time)}) : srt({fix(time)});
    };
    // Has to be announced before the load. Qt Test also fails the test if the announced warning
    // never comes, so this checks that the reader reports the video by name.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stream 2 of .*20210513-0900_0002.MP4"));
    // The third text has a later time than the first; with the same one the RMC reader would drop
    // it as a repeat and hide whether reading went on.
    load(rmcReader, {"20210513-0859_0001.MP4", "20210513-0900_0002.MP4", "20210513-0901_0003.MP4"},
         {text("085956.500"), QByteArray(), text("090156.500")});
    QCOMPARE(nBlocks, 3);
    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[1].nPoints, 0);
    QCOMPARE(blocks[2].nPoints, 1);
}

// Time, speed and G-forces have no columns because every row that gives points shares them.
void TestSubtitleCameraReaders::fixLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");

    QTest::newRow("one fix") << srt({fix("085956.500")}) << 1 << kLat << kLon;
    // Each fix in a line counts here, and equal times are not dropped, where the RMC reader keeps
    // one sentence a line and one point a time.
    QTest::newRow("two fixes in a line") << srt({fix("085956.500") + " " + fix("085956.500")}) << 2 << kLat << kLon;
    QTest::newRow("same time twice: two points") << srt({fix("085956.500"), fix("085956.500")}) << 2 << kLat << kLon;
    QTest::newRow("south and east") << srt({fix("085956.500", "S,12158.3416,E")}) << 1 << -kLat << -kLon;
    QTest::newRow("whole seconds: no match") << srt({fix("085956")}) << 0 << 0.0 << 0.0;
    QTest::newRow("lower-case hemisphere: no match")
        << srt({fix("085956.500", "n,12158.3416,W")}) << 0 << 0.0 << 0.0;
    QTest::newRow("speed of two characters") << srt({fix("085956.500", "N,12158.3416,W", "45")}) << 0 << 0.0 << 0.0;
    // The first three digits are taken as degrees whatever follows: 1158.3416 reads as 115 degrees
    // 8.3416 minutes, not 11 degrees 58.3416.
    QTest::newRow("two-digit longitude degrees read as three")
        << srt({fix("085956.500", "N,1158.3416,W")}) << 1 << kLat << -(115 + 8.3416 / 60.0);
}

void TestSubtitleCameraReaders::fixLines()
{
    QFETCH(QByteArray, text);
    QFETCH(int, points);
    load(false, {"V0001.MP4"}, {text});
    QCOMPARE(nBlocks, 1);
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, points);
    // The flag is raised only by a stored fix, so a text without a match leaves it false.
    QCOMPARE(bool(b.hasGforce), points > 0);
    QCOMPARE(b.gpsFile.fileName(), QStringLiteral("V0001.nmea.srt"));
    for (int k = 0; k < points; ++k) {
        QCOMPARE(b.time[k], utc(2021, 5, 13, 8, 59, 56));
        QFETCH(double, lat);
        QFETCH(double, lon);
        QVERIFY(qAbs(b.lat[k] - lat) < 1e-9);
        QVERIFY(qAbs(b.lon[k] - lon) < 1e-9);
        QCOMPARE(b.speed[k], 25.3f);
        // The camera writes X, Z, Y.
        QCOMPARE(b.gforceX[k], 0.01f);
        QCOMPARE(b.gforceZ[k], 0.02f);
        QCOMPARE(b.gforceY[k], 1.00f);
        QCOMPARE(b.dist[k], -555.0);
    }
}

void TestSubtitleCameraReaders::fixLinesStopAtMaxPoints()
{
    // Many fixes on few lines: the cap holds inside a line as well.
    QList<QByteArray> lines;
    QByteArray line;
    for (int k = 0; k < 100; ++k)
        line += fix("085956.500") + " ";
    // With a cap of 4000 this makes 42 lines of 100 fixes, 200 more than fit. They can share one
    // time because this reader keeps repeats.
    for (int i = 0; i < kMaxPoints / 100 + 2; ++i)
        lines << line;
    load(false, {"V0001.MP4"}, {srt(lines)});
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
}

void TestSubtitleCameraReaders::fixLinesProbe()
{
    const auto extractWith = [this](const QByteArray &text) {
        // The text is captured by value because the returned function outlives the call that
        // received it.
        return [this, text](const QFileInfo &video, int stream, QString *path) {
            *path = tree_->path("srt/" + subtitle_file_name(video.fileName()));
            // All probes use the same video name, so the text of the one before must go first.
            QFile::remove(*path);
            if (stream == 2 && !text.isNull())
                tree_->write("srt/" + subtitle_file_name(video.fileName()), text);
            return true;
        };
    };
    const QFileInfo video(tree_->path("v/V0001.MP4"));
    // The fix is on the second entry, so the probe may not judge by the first line alone.
    QVERIFY(has_subtitle_fix_lines(video, extractWith(srt({"x", fix("085956.500")}))));
    QVERIFY(!has_subtitle_fix_lines(video, extractWith(srt({rmc("085956.500")}))));
    QVERIFY(!has_subtitle_fix_lines(video, extractWith(QByteArray())));
    // Here the extraction itself fails and sets no path; the case above reports success without a
    // file. Both must read as no fix lines.
    QVERIFY(!has_subtitle_fix_lines(video, [](const QFileInfo &, int, QString *) { return false; }));
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestSubtitleCameraReaders)
#include "tst_subtitle_camera_readers.moc"
