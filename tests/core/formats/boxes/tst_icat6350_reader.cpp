// The ICAT6350 reader: a video whose "udat" tail holds the track, through its reader and the
// probe chain; the line form on its own (signs, cleaned bytes, text between lines); where the
// tail is looked for; long runs and many lines in time in proportion to the text.

#include "cpu_clock.h"
#include "binary_fixtures.h"
#include "box_reader_fixtures.h"
#include "configuration.h"
#include "icat6350_reader.h"
#include "loaded_videos.h"
#include "reader_test_videos.h"
#include "scripted_progress.h"
#include "shared_tables.h"

#include <QtTest>

#include <memory>

class TestIcat6350Reader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void videoTrack();
    void lineForm_data();
    void lineForm();
    void whereTheTailIs();
    void hostileText();

private:
    bool load(const QList<QByteArray> &videos) { return videos_.load(videos); }

    ReaderTestVideos videos_;
};

void TestIcat6350Reader::init()
{
    QVERIFY(videos_.reset());
}

void TestIcat6350Reader::videoTrack()
{
    for (const bool chain : {false, true}) {
        QVERIFY(load({icat6350_video()}));
        blocks[0].totalDist = -5.0;
        QVERIFY(read_one_video(chain, [](ReaderProgress &progress) { load_gps_data_icat6350(progress, 1); }));
        const MovieBlock &b = blocks[0];
        QCOMPARE(b.nPoints, 3);
        QCOMPARE(b.time[0], box_fixture_time(0));
        QCOMPARE(b.time[2], box_fixture_time(2));
        QVERIFY(qAbs(b.lat[0] - kBoxFixtureLat) < 1e-9);
        QVERIFY(qAbs(b.lon[0] - kBoxFixtureLon) < 1e-9);
        QVERIFY(b.lat[1] > b.lat[0]);
        QCOMPARE(b.speed[2], 12.0f);
        QCOMPARE(b.totalDist, -5.0); // not written
    }
}

void TestIcat6350Reader::lineForm_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<float>("speed");

    const double lat = 48.0 + 7.038 / 60.0, lon = 11.0 + 31.0 / 60.0;
    QTest::newRow("one line") << QByteArray("udat$230715083012AN4807.0380E01131.0000 45.5") << 1 << lat << lon
                              << 45.5f;
    QTest::newRow("south and west") << QByteArray("$230715083012AS4807.0380W01131.0000 45.5") << 1 << -lat << -lon
                                    << 45.5f;
    QTest::newRow("a line feed inside becomes a space")
        << QByteArray("$230715083012AN\n4807.0380E\t01131.0000\r\n45.5") << 1 << lat << lon << 45.5f;
    QTest::newRow("a backslash becomes a space")
        << QByteArray("$230715083012AN4807.0380E01131.0000\\45.5") << 1 << lat << lon << 45.5f;
    QTest::newRow("bytes above 0x7F become spaces")
        << QByteArray("$230715083012AN4807.0380E01131.0000\xC3\xA9 45.5") << 1 << lat << lon << 45.5f;
    QTest::newRow("two lines, junk between")
        << QByteArray("$2307150830xx$230715083012AN4807.0380E01131.0000 45.5;;$230715083013AN4807.0380E01131.0000 46")
        << 2 << lat << lon << 45.5f;
    QTest::newRow("speed glued to the longitude: its last digit")
        << QByteArray("$230715083012AN4807.0380E01131.00009") << 1 << lat << 11.0 + 31.0 / 60.0 << 9.0f;
    QTest::newRow("no speed: no point") << QByteArray("$230715083012AN4807.0380E1 ") << 0 << 0.0 << 0.0 << 0.0f;
    QTest::newRow("latitude without its letter: no point")
        << QByteArray("$230715083012AN4807.0380 01131.0000 45.5") << 0 << 0.0 << 0.0 << 0.0f;
}

void TestIcat6350Reader::lineForm()
{
    QFETCH(QByteArray, text);
    QFETCH(int, points);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(float, speed);
    QVERIFY(load({}));
    MovieBlock &b = blocks[0];
    QCOMPARE(read_icat6350_text(text, b), points);
    if (points > 0) {
        QCOMPARE(b.time[0], int32_t(QDateTime(QDate(2023, 7, 15), QTime(8, 30, 12), Qt::UTC).toSecsSinceEpoch()));
        QVERIFY2(qAbs(b.lat[0] - lat) < 1e-9, qPrintable(QString::number(b.lat[0], 'f', 9)));
        QVERIFY(qAbs(b.lon[0] - lon) < 1e-9);
        QCOMPARE(b.speed[0], speed);
    }
}

void TestIcat6350Reader::whereTheTailIs()
{
    const QByteArray line = "$230715083012AN4807.0380E01131.0000 45.5";
    // "udat" 60,000 bytes before the end of a 60,000-byte file; "udat" further back than the
    // last 100,000 bytes; none at all. A video without it keeps no points.
    QByteArray small = box("ftyp", "isom0000") + box("udat", line);
    small += QByteArray(60000 - small.size(), ' ');
    QByteArray far = box("ftyp", "isom0000") + box("udat", line) + QByteArray(100050, ' ') + line;
    QVERIFY(load({small, far, QByteArray(5000, 'x') + line}));
    ScriptedProgress progress;
    load_gps_data_icat6350(progress, 3);
    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[1].nPoints, 0);
    QCOMPARE(blocks[2].nPoints, 0);
}

void TestIcat6350Reader::hostileText()
{
    QVERIFY(load({}));
    // A latitude of many digits without its longitude letter, and after it runs of spaces and
    // signs: each looked at once, so the time grows with the text.
    QVector<int> points;
    const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
        QByteArray text = "$230715083012AN" + QByteArray(50000 * scale, '7') + "X";
        text += "$230715083012AN1E" + QByteArray(25000 * scale, ' ') + "+";
        return [&points, text] { points << read_icat6350_text(text, blocks[0]); };
    });
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    QCOMPARE(points, QVector<int>(TimeGrowth::kRuns, 0));
    // Many lines: the first kMaxPoints become points.
    QByteArray lines;
    for (int k = 0; k < kMaxPoints + 100; ++k)
        lines += "$230715083012AN1E1 1 ";
    QCOMPARE(read_icat6350_text(lines, blocks[0]), kMaxPoints);
}

QTEST_GUILESS_MAIN(TestIcat6350Reader)
#include "tst_icat6350_reader.moc"
