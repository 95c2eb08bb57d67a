// Subtitle text in the video's third stream: the five line forms, the lines that repeat the
// last point, the A1 lock on A3, speeds computed across videos, the cap of kMaxPoints, and a
// real MP4 with a text subtitle stream made by ffmpeg.

#include "cpu_clock.h"
#include "cache_folder.h"
#include "configuration.h"
#include "loaded_videos.h"
#include "private_temp.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "subtitle_extraction.h"
#include "subtitle_text_reader.h"
#include "temp_tree.h"
#include "test_clips.h"

#include <QtTest>

#include <memory>

namespace {

int32_t utc(int y, int mo, int d, int h, int mi, int s)
{
    return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

// A SubRip entry as the extraction writes it.
QByteArray entry(int number, const QByteArray &text)
{
    return QByteArray::number(number) + "\n00:00:0" + QByteArray::number(number % 10) + ",000 --> 00:00:0"
           + QByteArray::number(number % 10) + ",500\n" + text + "\n\n";
}

QByteArray srt(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i)
        out += entry(i + 1, lines[i]);
    return out;
}

const QByteArray kA1 = "A,130521,085956.500,3723.4567,N,12158.3416,W,25.3,0.01,0.02,1.00";
const QByteArray kA2 = "A,130521,085956,3723.4567,N,12158.3416,W,25.3,0.01,0.02,1.00";
const QByteArray kA3 = "A,130521,085956.500,3723.4567,N,12158.3416,W, 25.3";
const QByteArray kG = "$GS:0.01,0.02,1.00 $G:2021-05-13 08:59:56-N37.391-W121.972";
const QByteArray kA4 = "A,130521,085956,37.391,N,121.972,W,10.0,7,0.01,0.02,1.00";

// "A,..." with whole seconds and decimal minutes at the given second, north and east.
QByteArray a3_at(int second, double minutesNorth)
{
    return "A,130521,0900" + QByteArray::number(second).rightJustified(2, '0') + ".000,37"
           + QByteArray::number(minutesNorth, 'f', 4) + ",N,12158.3416,E, 0.0";
}

} // namespace

class TestSubtitleTextReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lineForms_data();
    void lineForms();
    void repeatedLinesStoreOnePoint_data();
    void repeatedLinesStoreOnePoint();
    void a1LocksOutA3();
    void shortFractionsOfASecond();
    void computedSpeedRunsIntoTheNextVideo();
    void nulEndsTheLine();
    void blockHoldsAtMostMaxPoints();
    void missingTextLeavesNoPoints();
    void craftedLongLinesReadQuickly();
    void linesOfManyRecordsReadQuickly_data();
    void linesOfManyRecordsReadQuickly();
    void cancelIsHeardWhileALongStreamIsRead();
    void realMp4WithThreeStreams();

private:
    // Block i's extraction gives texts[i] (a null text: no file).
    void load(const QList<QByteArray> &texts)
    {
        ScriptedProgress progress;
        load(texts, progress);
    }
    void load(const QList<QByteArray> &texts, ScriptedProgress &progress)
    {
        stage(texts);
        read_staged(texts.size(), progress);
    }
    // The videos and the texts their extraction will give, written before any is read.
    void stage(const QList<QByteArray> &texts)
    {
        QStringList names;
        for (int i = 0; i < texts.size(); ++i)
            names << QStringLiteral("V%1.MP4").arg(i);
        QVERIFY(tree_->make({"v/"}));
        QVERIFY(load_video_names(tree_->dir("v"), names));
        for (int i = 0; i < texts.size(); ++i) {
            mark_points(i, -555.0);
            const QString copy = QStringLiteral("srt/") + subtitle_file_name(names[i]);
            QFile::remove(tree_->path(copy));
            if (!texts[i].isNull())
                QVERIFY(tree_->write(copy, texts[i]));
        }
    }
    void read_staged(int count, ScriptedProgress &progress)
    {
        TempTree *tree = tree_.get();
        const auto extract = [tree](const QFileInfo &video, int stream, QString *path) {
            if (stream != 2)
                return false;
            *path = tree->path(QStringLiteral("srt/") + subtitle_file_name(video.fileName()));
            return true;
        };
        load_gps_data_text(progress, count, extract);
    }
    // A run of time_growth: the texts are written first, only their reading is timed.
    TimedWork staged_load(const QList<QByteArray> &texts)
    {
        stage(texts);
        const int count = texts.size();
        return [this, count] {
            ScriptedProgress progress;
            read_staged(count, progress);
        };
    }

    std::unique_ptr<TempTree> tree_;
};

void TestSubtitleTextReader::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/", "srt/"}));
    cacheFolder = tree_->path("cache");
    config.useCache = false;
}

void TestSubtitleTextReader::lineForms_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<float>("speed");
    QTest::addColumn<QVector<float>>("gforceXYZ"); // empty: untouched
    QTest::addColumn<bool>("hasGforce");

    const double lat = 37 + 23.4567 / 60.0, lon = -(121 + 58.3416 / 60.0);
    const QVector<float> g{0.01f, 1.00f, 0.02f}; // the camera writes X, Z, Y
    QTest::newRow("A1 fractional seconds") << kA1 << 1 << lat << lon << 25.3f << g << true;
    QTest::newRow("A2 whole seconds") << kA2 << 1 << lat << lon << 25.3f << g << true;
    QTest::newRow("A2 with one more number is not A4 too") << kA2 + ",5" << 1 << lat << lon << 25.3f << g << true;
    QTest::newRow("A3 speed not read") << kA3 << 1 << lat << lon << 0.0f << QVector<float>{} << false;
    QTest::newRow("A3 after text") << "Sub: " + kA3 << 1 << lat << lon << 0.0f << QVector<float>{} << false;
    QTest::newRow("G with G-sensor") << kG << 1 << 37.391 << -121.972 << 0.0f << g << true;
    QTest::newRow("G without G-sensor")
        << kG.mid(kG.indexOf("$G:")) << 1 << 37.391 << -121.972 << 0.0f << QVector<float>{0, 0, 0} << false;
    QTest::newRow("A4 knots") << kA4 << 1 << 37.391 << -121.972 << float(10.0 * 1.852) << g << true;
    QTest::newRow("A4 two-character speed")
        << QByteArray(kA4).replace("10.0", "10") << 0 << 0.0 << 0.0 << 0.0f << QVector<float>{} << false;
    QTest::newRow("lower-case hemisphere letters do not match")
        << QByteArray(kA2).replace(",N,", ",s,").replace(",W,", ",w,") << 0 << 0.0 << 0.0 << 0.0f
        << QVector<float>{} << false;
    QTest::newRow("no form") << QByteArray("hello 12,34") << 0 << 0.0 << 0.0 << 0.0f << QVector<float>{} << false;
    // Numbers too large for their field convert to infinity: they read as 0.
    QTest::newRow("A1 numbers beyond their fields")
        << QByteArray(kA1)
               .replace("3723.4567", "3723e999")
               .replace("25.3", "2e99")
               .replace("0.01", "1" + QByteArray(50, '0'))
        << 1 << 37.0 << lon << 0.0f << QVector<float>{0.0f, 1.00f, 0.02f} << true;
}

void TestSubtitleTextReader::lineForms()
{
    QFETCH(QByteArray, line);
    QFETCH(int, points);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(float, speed);
    QFETCH(QVector<float>, gforceXYZ);
    QFETCH(bool, hasGforce);

    load({srt({line})});
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, points);
    QVERIFY(b.gpsFile.fileName().endsWith(".nmea.srt"));
    if (points == 0)
        return;
    QCOMPARE(b.time[0], utc(2021, 5, 13, 8, 59, 56));
    QVERIFY2(qAbs(b.lat[0] - lat) < 1e-9, qPrintable(QString::number(b.lat[0], 'f', 9)));
    QVERIFY2(qAbs(b.lon[0] - lon) < 1e-9, qPrintable(QString::number(b.lon[0], 'f', 9)));
    QVERIFY2(qAbs(b.speed[0] - speed) < 1e-4f, qPrintable(QString::number(b.speed[0])));
    if (gforceXYZ.isEmpty()) {
        QCOMPARE(b.gforceX[0], float(-555.0));
    } else {
        QCOMPARE(b.gforceX[0], gforceXYZ[0]);
        QCOMPARE(b.gforceY[0], gforceXYZ[1]);
        QCOMPARE(b.gforceZ[0], gforceXYZ[2]);
    }
    QCOMPARE(b.hasGforce, hasGforce);
}

void TestSubtitleTextReader::repeatedLinesStoreOnePoint_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("A3") << kA3;
    QTest::newRow("G") << kG;
}

void TestSubtitleTextReader::repeatedLinesStoreOnePoint()
{
    QFETCH(QByteArray, line);
    load({srt({line, line, line})});
    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[0].time[1], -555);
}

void TestSubtitleTextReader::a1LocksOutA3()
{
    // A3 lines before the first A1 line are read; every A1 line would match A3 as well.
    load({srt({a3_at(0, 23.0), a3_at(1, 23.01), kA1, QByteArray(kA1).replace("085956", "085957"), a3_at(2, 23.02)})});
    QCOMPARE(blocks[0].nPoints, 4);
    QCOMPARE(blocks[0].time[0], utc(2021, 5, 13, 9, 0, 0));
    QCOMPARE(blocks[0].time[1], utc(2021, 5, 13, 9, 0, 1));
    QCOMPARE(blocks[0].time[2], utc(2021, 5, 13, 8, 59, 56));
    QCOMPARE(blocks[0].time[3], utc(2021, 5, 13, 8, 59, 57));
}

// Cameras write the fraction of a second with one, two or three digits; a time read as 0
// would also drop the next line as its repeat.
void TestSubtitleTextReader::shortFractionsOfASecond()
{
    load({srt({QByteArray(kA3).replace("56.500", "57.5"), QByteArray(kA3).replace("56.500", "58.50"),
               QByteArray(kA1).replace("56.500", "59.5")})});
    QCOMPARE(blocks[0].nPoints, 3);
    QCOMPARE(blocks[0].time[0], utc(2021, 5, 13, 8, 59, 57));
    QCOMPARE(blocks[0].time[1], utc(2021, 5, 13, 8, 59, 58));
    QCOMPARE(blocks[0].time[2], utc(2021, 5, 13, 8, 59, 59));
}

void TestSubtitleTextReader::computedSpeedRunsIntoTheNextVideo()
{
    // 0.01 minutes of latitude a second: about 66.7 km/h.
    load({srt({a3_at(0, 23.0), a3_at(1, 23.01)}), srt({a3_at(2, 23.02)})});
    QCOMPARE(blocks[0].nPoints, 2);
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[0].speed[0], 0.0f);
    QCOMPARE(blocks[0].dist[0], 0.0);
    QVERIFY2(qAbs(blocks[0].speed[1] - 66.79f) < 0.1f, qPrintable(QString::number(blocks[0].speed[1])));
    QVERIFY2(qAbs(blocks[1].speed[0] - 66.79f) < 0.1f, qPrintable(QString::number(blocks[1].speed[0])));
    QVERIFY(qAbs(blocks[0].totalDist - blocks[0].dist[1]) < 1e-12);
    QVERIFY(qAbs(blocks[1].totalDist - blocks[1].dist[0]) < 1e-12);
    QVERIFY(blocks[1].dist[0] > 0.018 && blocks[1].dist[0] < 0.0188);
}

void TestSubtitleTextReader::nulEndsTheLine()
{
    QByteArray line = kA2;
    line.insert(5, '\0');
    load({srt({line})});
    QCOMPARE(blocks[0].nPoints, 0);
}

void TestSubtitleTextReader::blockHoldsAtMostMaxPoints()
{
    // One line holding more A2 records than a block takes.
    QByteArray line;
    for (int k = 0; k < kMaxPoints + 5; ++k)
        line += kA2 + ' ';
    load({srt({line})});
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
}

void TestSubtitleTextReader::missingTextLeavesNoPoints()
{
    load({QByteArray(), srt({kA2})});
    QCOMPARE(blocks[0].nPoints, 0);
    QVERIFY(blocks[0].gpsFile.fileName().endsWith(".nmea.srt"));
    QCOMPARE(blocks[1].nPoints, 1);
}

void TestSubtitleTextReader::realMp4WithThreeStreams()
{
    QVERIFY(tree_->make({"v/"}));
    const QStringList lines{QString::fromLatin1(kA2),
                            QString::fromLatin1(QByteArray(kA2).replace("085956", "085957")),
                            QString::fromLatin1(kG)};
    QVERIFY2(make_subtitle_clip(tree_->path("v/FILE0001.MP4"), 4, lines), "ffmpeg is needed to make the test video");
    QVERIFY(make_test_clip(tree_->path("v/FILE0002.MP4"), 4));
    // A text left by an earlier run for a video of that name is not this video's.
    const QString stale = private_temp_file(subtitle_file_name("FILE0002.MP4"));
    QVERIFY(!stale.isEmpty());
    {
        QFile f(stale);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(srt({kA2}));
    }
    QVERIFY(load_video_names(tree_->dir("v"), {"FILE0001.MP4", "FILE0002.MP4"}));
    ScriptedProgress progress;
    load_gps_data_text(progress, 2);
    QCOMPARE(blocks[0].nPoints, 3);
    QCOMPARE(blocks[0].time[0], utc(2021, 5, 13, 8, 59, 56));
    QCOMPARE(blocks[0].time[1], utc(2021, 5, 13, 8, 59, 57));
    QCOMPARE(blocks[0].lat[2], 37.391);
    QCOMPARE(blocks[1].nPoints, 0);
    QCOMPARE(blocks[0].gpsFile.fileName(), QStringLiteral("FILE0001.nmea.srt"));
    QVERIFY(progress.warnings.isEmpty());
}

// Lines with long digit runs where each line form expects its next separator: read as they
// stand, a file of them would take minutes. A line of many ordinary records still counts.
void TestSubtitleTextReader::craftedLongLinesReadQuickly()
{
    const TimeGrowth growth = time_growth([this](int scale) {
        const QByteArray digits(50000 * scale, '1');
        return staged_load({srt({"A,150623,0830" + digits, "A,150623,083045.0,25" + digits,
                                 "$G:2023-06-15 08:30:45-N" + digits, kA2})});
    });
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    QCOMPARE(blocks[0].nPoints, 1);
}

void TestSubtitleTextReader::linesOfManyRecordsReadQuickly_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("A3") << kA3;
    QTest::newRow("G") << kG;
}

// Lines that repeat one record thousands of times: every match of a line is found in one pass
// over it, however many there are. Searched anew from each match, the time grew with the square
// of the line (200 lines of 64 KiB took a minute).
void TestSubtitleTextReader::linesOfManyRecordsReadQuickly()
{
    QFETCH(QByteArray, record);
    const TimeGrowth growth = time_growth([&](int scale) {
        QByteArray line;
        while (line.size() + record.size() < 32 * 1024 * scale)
            line += record + ' ';
        QList<QByteArray> lines{record};
        for (int k = 0; k < 20; ++k)
            lines << line;
        return staged_load({srt(lines)});
    });
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    QCOMPARE(blocks[0].nPoints, 1); // every later record repeats the first one's second
}

// A stream of tens of megabytes takes seconds to read: the reader lets events run while it
// reads, so a Cancel is heard before the stream's end, no line is read after it, and the video
// being read is dropped.
void TestSubtitleTextReader::cancelIsHeardWhileALongStreamIsRead()
{
    // One point, lines of 64 KiB that repeat it, and a last line of a point of its own: the
    // block's points tell whether the reader got to the stream's end.
    QByteArray heavy;
    while (heavy.size() + kA3.size() < 64 * 1024)
        heavy += kA3 + ' ';
    QList<QByteArray> lines{kA3};
    for (int k = 0; k < 400; ++k)
        lines << heavy;
    lines << QByteArray(kA3).replace("085956", "085959");
    // Cancel at the first chance while a video is read.
    struct CancelWatch : ScriptedProgress {
        using ScriptedProgress::ScriptedProgress;
        bool keep_going() override
        {
            const bool go = ScriptedProgress::keep_going();
            if (!go)
                pointsAtCancel = blocks[0].nPoints;
            return go;
        }
        int pointsAtCancel = -1;
    } progress(-1, 1);
    load({srt(lines), srt({kA2})}, progress);
    QCOMPARE(progress.pointsAtCancel, 1);
    // Reading on would have asked again.
    QCOMPARE(progress.pollSteps, QVector<int>{0});
    QCOMPARE(nBlocks, 0);
    QCOMPARE(blocks[0].nPoints, 0);
    QCOMPARE(blocks[1].nPoints, 0);
}

QTEST_GUILESS_MAIN(TestSubtitleTextReader)
#include "tst_subtitle_text_reader.moc"
