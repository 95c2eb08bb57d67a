// ".info" files beside MP4 videos: the record line (columns, crossed G axes, the seconds forms,
// several records per line, lines that hold none, a long digit run), the side file found in any
// letter case and never the video itself, no GPS cache, the flags and the point limit.

#include "cache_folder.h"
#include "configuration.h"
#include "cpu_clock.h"
#include "gps_cache.h"
#include "info_sidecar_reader.h"
#include "loaded_videos.h"
#include "name_probes.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "temp_tree.h"

#include <QtTest>

#include <memory>

using Expected = QVector<QVector<double>>; // per record: time, lat, lon, sats, speed, X, Y, Z
Q_DECLARE_METATYPE(Expected)

namespace {

double utc(int y, int mo, int d, int h, int mi, int s)
{
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

QByteArray line(const QByteArray &time, const QByteArray &lat = "48.1")
{
    return "20230512_" + time + "," + lat + ", 11.5, 520, 9, 0, 63.2, 0, 0.01, 0.98, -0.02";
}

} // namespace

class TestInfoSidecarReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lineRecords_data();
    void lineRecords();
    void longDigitRunsStayLinear();
    void sideFilesOfAFolder();
    void atMostMaxPoints();

private:
    std::unique_ptr<TempTree> tree_;
};

void TestInfoSidecarReader::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/", "v/"}));
    cacheFolder = tree_->path("cache");
    config.useCache = true;
}

void TestInfoSidecarReader::lineRecords_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Expected>("records");

    const double t = utc(2023, 5, 12, 10, 15, 5);
    const QVector<double> r{t, 48.1, 11.5, 9, 63.2f, 0.01f, -0.02f, 0.98f};
    QTest::newRow("one record: Z before Y") << line("10:15:05.250") << Expected{r};
    QTest::newRow("whole seconds") << line("10:15:05") << Expected{r};
    QTest::newRow("one fraction digit") << line("10:15:05.2") << Expected{r};
    QTest::newRow("one-digit seconds: no time")
        << line("10:15:5.25") << Expected{{0, 48.1, 11.5, 9, 63.2f, 0.01f, -0.02f, 0.98f}};
    QTest::newRow("invalid date: no time") << QByteArray(line("10:15:05.250")).replace("0512", "1312")
                                           << Expected{{0, 48.1, 11.5, 9, 63.2f, 0.01f, -0.02f, 0.98f}};
    QTest::newRow("two records on one line") << line("10:15:05.250") + " ; " + line("10:15:06.250", "-48.2")
                                             << Expected{r, {t + 1, -48.2, 11.5, 9, 63.2f, 0.01f, -0.02f, 0.98f}};
    QTest::newRow("satellites as 7.0: 0")
        << QByteArray("20230512_10:15:05.250,48.1,11.5,520,7.0,0,63.2,0,0.01,0.98,-0.02")
        << Expected{{t, 48.1, 11.5, 0, 63.2f, 0.01f, -0.02f, 0.98f}};
    QTest::newRow("blanks before the first comma, tabs after the others")
        << QByteArray("x20230512_10:15:05.250 \t,+48.1,\t11.5,\t520,\t9,\t0,\t63.2,\t0,\t.01,\t0.98,\t-.02")
        << Expected{{t, 48.1, 11.5, 9, 63.2f, 0.01f, -0.02f, 0.98f}};
    QTest::newRow("no blank allowed before the first column")
        << QByteArray("20230512_10:15:05.250, 48.1,11.5,520,9,0,63.2,0,0.01,0.98,-0.02") << Expected();
    QTest::newRow("nine columns") << QByteArray("20230512_10:15:05.250,48.1,11.5,520,9,0,63.2,0,0.01,0.98")
                                  << Expected();
    QTest::newRow("a digit run too long for a double reads 0")
        << "20230512_10:15:05.250," + QByteArray(400, '9') + ",11.5,520,9,0,63.2,0,0.01,0.98,-0.02"
        << Expected{{t, 0, 11.5, 9, 63.2f, 0.01f, -0.02f, 0.98f}};
    QTest::newRow("empty") << QByteArray() << Expected();
}

void TestInfoSidecarReader::lineRecords()
{
    QFETCH(QByteArray, text);
    QFETCH(Expected, records);
    const QVector<GpsPoint> got = info_line_records(text);
    QCOMPARE(got.size(), records.size());
    for (int k = 0; k < got.size(); ++k) {
        const QVector<double> &e = records[k];
        QCOMPARE(double(got[k].time), e[0]);
        QCOMPARE(got[k].lat, e[1]);
        QCOMPARE(got[k].lon, e[2]);
        QCOMPARE(double(got[k].sats), e[3]);
        QCOMPARE(double(got[k].speed), e[4]);
        QCOMPARE(double(got[k].gforceX), e[5]);
        QCOMPARE(double(got[k].gforceY), e[6]);
        QCOMPARE(double(got[k].gforceZ), e[7]);
    }
}

void TestInfoSidecarReader::longDigitRunsStayLinear()
{
    // Lines up to 64 KiB whose columns are digit runs that almost fit: a backtracking engine
    // would try every split of each run, for minutes.
    QVector<int> records;
    const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
        QByteArray hostile = "20230512_10:15:05.250,";
        for (int k = 0; k < 9; ++k) // one column short of a record
            hostile += QByteArray(910 * scale, '1') + (k % 2 ? ", " : ",");
        hostile += "x";
        return [&records, hostile] { records << info_line_records(hostile).size(); };
    });
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    QCOMPARE(records, QVector<int>(TimeGrowth::kRuns, 0));
}

void TestInfoSidecarReader::sideFilesOfAFolder()
{
    // a: its ".info" in another letter case; b: "B.INFO" beside "b.mp4"; c: no side file, but
    // the video holds records itself; d: a side file without a record.
    const QByteArray two = line("10:15:05.250") + "\r\n" + line("10:15:06.250", "48.2") + "\r\n";
    QVERIFY(tree_->write("v/a.MP4", "video"));
    QVERIFY(tree_->write("v/a.Info", two));
    QVERIFY(tree_->write("v/b.mp4", "video"));
    QVERIFY(tree_->write("v/B.INFO", line("10:15:07")));
    QVERIFY(tree_->write("v/c.mp4", two));
    QVERIFY(tree_->write("v/d.MP4", "video"));
    QVERIFY(tree_->write("v/d.info", "no record\n"));
    QVERIFY(load_video_names(tree_->dir("v"), {"a.MP4", "b.mp4", "c.mp4", "d.MP4"}));
    // A cache file that a reader of the cache would take for a.MP4's points.
    blocks[0].nPoints = 1;
    blocks[0].lat[0] = 1.0;
    blocks[0].lon[0] = 1.0;
    QCOMPARE(save_gps_cache(0), kCacheDone);
    blocks[0].nPoints = 0;

    // The probe finds the same files.
    for (int i : {0, 1, 2, 3}) {
        probe_index = i;
        QCOMPARE(probe_info_sidecar(), i != 2);
    }

    SilentProgress progress;
    load_gps_data_info(progress, 4);
    QCOMPARE(blocks[0].nPoints, 2);
    QCOMPARE(blocks[0].lat[1], 48.2);
    QCOMPARE(blocks[0].gpsFile.fileName(), QString("a.Info"));
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[1].time[0], int32_t(utc(2023, 5, 12, 10, 15, 7)));
    QCOMPARE(blocks[2].nPoints, 0);
    QVERIFY(!blocks[2].hasSats && !blocks[2].hasGforce);
    QCOMPARE(blocks[3].nPoints, 0);
    for (int i : {0, 1, 3}) {
        QVERIFY(blocks[i].hasSats && blocks[i].hasGforce);
        QVERIFY(!blocks[i].hasAlt && !blocks[i].hasHdop);
    }
    // No block went to the cache: only the prepared file is there.
    QCOMPARE(QDir(cacheFolder).entryList(QDir::Files).size(), 1);
}

void TestInfoSidecarReader::atMostMaxPoints()
{
    QByteArray text;
    for (int k = 0; k < kMaxPoints + 3; ++k)
        text += line("10:15:05") + " " + line("10:15:06") + "\n";
    QVERIFY(tree_->write("v/a.MP4", "video"));
    QVERIFY(tree_->write("v/a.info", text));
    QVERIFY(load_video_names(tree_->dir("v"), {"a.MP4"}));
    SilentProgress progress;
    load_gps_data_info(progress, 1);
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
}

QTEST_GUILESS_MAIN(TestInfoSidecarReader)
#include "tst_info_sidecar_reader.moc"
