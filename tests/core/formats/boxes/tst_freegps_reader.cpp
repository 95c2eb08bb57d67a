// The freeGPS reader: one small video per camera type, read with its type and through the whole
// probe chain; the file-dated types under a fixed time zone; the day repair by the video's own
// end; the speed unit decided from the data; records that give no point; the point limit.

#include "binary_fixtures.h"
#include "box_reader_fixtures.h"
#include "configuration.h"
#include "freegps_reader.h"
#include "loaded_videos.h"
#include "reader_test_videos.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QBuffer>
#include <QtTest>

#include <memory>

namespace {

// The file time of every video here, and the zone the tests run in (two hours east of UTC, no
// daylight saving): a file-dated point reads 14:00:00 as UTC.
const QDateTime kFileTime(QDate(2023, 7, 15), QTime(12, 0, 0), Qt::UTC);
const QByteArray kZone = "XST-2";

int32_t utc(int y, int mo, int d, int h, int mi, int s)
{
    return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

} // namespace

class TestFreeGpsReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyType_data();
    void everyType();
    void dayRepairUsesTheEndOfTheVideoRead_data();
    void dayRepairUsesTheEndOfTheVideoRead();
    void unitDecidedFromTheData();
    void recordsWithoutAPoint();
    void pointLimit();

private:
    // Writes the videos into a folder of their own and sets them up as the load's blocks.
    bool load(const QList<QByteArray> &videos)
    {
        return videos_.load(videos, QStringLiteral("FILE"), QStringLiteral("MP4"), kFileTime);
    }

    ReaderTestVideos videos_;
    std::unique_ptr<TimeZoneOverride> zone_;
};

void TestFreeGpsReader::init()
{
    zone_ = std::make_unique<TimeZoneOverride>(kZone);
    QVERIFY(videos_.reset());
}

void TestFreeGpsReader::cleanup()
{
    zone_.reset();
}

void TestFreeGpsReader::everyType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("time");
    QTest::addColumn<double>("lat");
    QTest::addColumn<float>("speed");
    QTest::addColumn<bool>("endStamped");

    const int t = box_fixture_time(0);
    const int fileDated = utc(2023, 7, 15, 14, 0, 0);
    const double lat = kBoxFixtureLat;
    // type, time, latitude, speed of the first point; the end-stamped flag
    QTest::newRow("NOVATEK, unit from the data") << int(NOVATEK) << t << lat << 10.0f << false;
    QTest::newRow("NOVATEK_ND") << int(NOVATEK_ND) << utc(2010, 7, 15, 8, 30, 12) << lat << 18.52f << false;
    QTest::newRow("PX90") << int(PX90) << t << lat << 29.805f << false;
    QTest::newRow("PX90_ND") << int(PX90_ND) << t << lat << 29.805f << false;
    QTest::newRow("A119FW20") << int(A119FW20) << t << lat << 18.52f << false;
    QTest::newRow("VANTRUE_N2, unit from the data") << int(VANTRUE_N2) << t << lat << 10.0f << false;
    QTest::newRow("NEXTBASE512G") << int(NEXTBASE512G) << t << lat << 18.0f << false;
    QTest::newRow("DRIVEPRO2XX") << int(DRIVEPRO2XX) << t << lat << 18.52f << false;
    QTest::newRow("DRIVEPRO55X") << int(DRIVEPRO55X) << t << lat << 18.52f << false;
    QTest::newRow("DRIVEPRO_UNK") << int(DRIVEPRO_UNK) << t << lat << 18.52f << false;
    QTest::newRow("PDG55H") << int(PDG55H) << t << lat << 10.0f << false;
    QTest::newRow("WASPCAM") << int(WASPCAM) << t << lat << 10.0f << false;
    QTest::newRow("REXING_V1P") << int(REXING_V1P) << t << lat << 10.395f << false;
    QTest::newRow("INNOVV_K5") << int(INNOVV_K5) << fileDated << lat << 18.52f << true;
    QTest::newRow("INNOVV_K5V2") << int(INNOVV_K5V2) << fileDated << lat << 18.52f << true;
    QTest::newRow("CROSSTOUR_CR750") << int(CROSSTOUR_CR750) << t << lat << 10.0f << false;
    QTest::newRow("JUNSUN_S100G") << int(JUNSUN_S100G) << t << lat << 18.52f << false;
    QTest::newRow("PAPAGO_GS780") << int(PAPAGO_GS780) << t << lat << 18.52f << false;
    QTest::newRow("APEMANC550v2") << int(APEMANC550v2) << t << lat << 16.0934f << false;
    QTest::newRow("WHEELWITNESS") << int(WHEELWITNESS_HD_PRO_PLUS) << t << lat << 10.0f << false;
    QTest::newRow("REDTIGER_F7N") << int(REDTIGER_F7N) << t << lat << 18.52f << false;
    QTest::newRow("VIOFO_A229") << int(VIOFO_A229) << t << lat << 18.52f << false;
    QTest::newRow("TRANSCEND_DP250") << int(TRANSCEND_DP250) << t << lat << 18.52f << false;
}

void TestFreeGpsReader::everyType()
{
    QFETCH(int, type);
    QFETCH(int, time);
    QFETCH(double, lat);
    QFETCH(float, speed);
    QFETCH(bool, endStamped);

    // Read with its type, then the same video through the whole probe chain.
    for (const bool chain : {false, true}) {
        QVERIFY(load({freegps_video(type)}));
        QVERIFY(read_one_video(chain, [&](ReaderProgress &progress) { load_gps_data_freeGPS(progress, type, 1); }));
        const MovieBlock &b = blocks[0];
        QCOMPARE(b.nPoints, 3);
        QCOMPARE(b.time[0], time);
        // File-dated points count on; the others carry their own seconds.
        QCOMPARE(b.time[2], time + 2);
        QVERIFY2(qAbs(b.lat[0] - lat) < 1e-5, qPrintable(QString::number(b.lat[0], 'f', 7)));
        QVERIFY2(qAbs(b.lon[0] - kBoxFixtureLon) < 1e-5, qPrintable(QString::number(b.lon[0], 'f', 7)));
        QVERIFY2(qAbs(b.speed[0] - speed) < 1e-3f, qPrintable(QString::number(double(b.speed[0]))));
        QCOMPARE(b.endStamped, endStamped);
        QVERIFY(b.lat[1] > b.lat[0]);
        QCOMPARE(b.dist[0], 0.0);
        QVERIFY(b.dist[1] > 0.0);
        QVERIFY(qAbs(b.totalDist - (b.dist[1] + b.dist[2])) < 1e-12);
        QVERIFY(!b.hasGforce && !b.hasAlt && !b.hasSats && !b.hasHdop);
    }
}

void TestFreeGpsReader::dayRepairUsesTheEndOfTheVideoRead_data()
{
    QTest::addColumn<int>("recordDay");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("secondDay");

    // Two videos last modified at 23:30 local time on 31 July; the second is known to last an
    // hour, so it ended on 1 August. A day out of range takes the day each video ended on; a
    // day in range is kept, the month's edges included.
    QTest::newRow("0 is repaired") << 0 << 31 << 1;
    QTest::newRow("32 is repaired") << 32 << 31 << 1;
    QTest::newRow("31 is kept") << 31 << 31 << 31;
    QTest::newRow("1 is kept") << 1 << 1 << 1;
}

void TestFreeGpsReader::dayRepairUsesTheEndOfTheVideoRead()
{
    QFETCH(int, recordDay);
    QFETCH(int, firstDay);
    QFETCH(int, secondDay);

    QByteArray v = freegps_video(A119FW20, 1);
    const int dayAt = v.indexOf("freeGPS") + 12 + 20;
    QCOMPARE(v.mid(dayAt, 4), le32(15));
    v.replace(dayAt, 4, le32(uint32_t(recordDay)));
    QVERIFY(load({v, v}));
    const QDateTime modified(QDate(2023, 7, 31), QTime(21, 30, 0), Qt::UTC);
    QVERIFY(set_file_time(blocks[0].movieFile.absoluteFilePath(), modified));
    QVERIFY(set_file_time(blocks[1].movieFile.absoluteFilePath(), modified));
    blocks[0].duration = -1.0f;
    blocks[1].duration = 3600.0f;
    ScriptedProgress progress;
    load_gps_data_freeGPS(progress, A119FW20, 2);
    // The record's month stays; only its day is repaired.
    QCOMPARE(blocks[0].time[0], utc(2023, 7, firstDay, 8, 30, 12));
    QCOMPARE(blocks[1].time[0], utc(2023, 7, secondDay, 8, 30, 12));
}

void TestFreeGpsReader::unitDecidedFromTheData()
{
    // 0.0075 minutes of latitude a second is about 50 km/h; the boxes say 27 (knots).
    QVERIFY(load({freegps_video(NOVATEK, 5, 0.0075f, 27.0f), freegps_video(PDG55H, 5, 0.0075f, 27.0f)}));
    ScriptedProgress progress;
    load_gps_data_freeGPS(progress, NOVATEK, 1);
    QVERIFY2(qAbs(blocks[0].speed[0] - 27.0f * 1.852f) < 1e-3f,
             qPrintable(QString::number(double(blocks[0].speed[0]))));
    // A camera whose speed is read as it is: the same ratio makes it knots too.
    blocks[0].nPoints = 0;
    blocks[0].movieFile = blocks[1].movieFile;
    load_gps_data_freeGPS(progress, PDG55H, 1);
    QVERIFY(qAbs(blocks[0].speed[0] - 27.0f * 1.852f) < 1e-3f);
    // Points at walking pace decide nothing: the speeds stay as read.
    QVERIFY(load({freegps_video(PDG55H, 5, 0.00001f, 27.0f)}));
    load_gps_data_freeGPS(progress, PDG55H, 1);
    QCOMPARE(blocks[0].speed[0], 27.0f);
}

void TestFreeGpsReader::recordsWithoutAPoint()
{
    // A sample group without a dated sample and a table entry beyond the end of the file give
    // no point; the other records keep their order.
    QByteArray v = freegps_video(NEXTBASE512G, 3);
    const int second = v.indexOf("freeGPS", v.indexOf("freeGPS") + 1);
    for (int s = 0; s < 10; ++s)
        v.replace(second + 46 + 32 * s + 4, 2, be16(0));
    QVERIFY(load({v}));
    ScriptedProgress progress;
    load_gps_data_freeGPS(progress, NEXTBASE512G, 1);
    QCOMPARE(blocks[0].nPoints, 2);
    QCOMPARE(blocks[0].time[1], box_fixture_time(2));
    QVERIFY(std::isfinite(blocks[0].lat[1]));

    // Every cut of a video: never more points than whole records, never a crash.
    const QByteArray whole = freegps_video(PX90, 3);
    for (int cut = 0; cut < whole.size(); cut += 7) {
        QVERIFY(load({whole.left(cut)}));
        load_gps_data_freeGPS(progress, PX90, 1);
        QVERIFY(blocks[0].nPoints >= 0 && blocks[0].nPoints <= 3);
    }
    // A type the reader does not know reads nothing.
    QVERIFY(load({whole}));
    load_gps_data_freeGPS(progress, CROSSTOURC900, 1);
    QCOMPARE(blocks[0].nPoints, 0);
}

// The boxes of a video with more records than a block holds: its first kMaxPoints are kept and
// the block says it was cut; exactly kMaxPoints records are a whole track.
void TestFreeGpsReader::pointLimit()
{
    QVERIFY(load({freegps_video(A119FW20, kMaxPoints + 50), freegps_video(A119FW20, kMaxPoints)}));
    ScriptedProgress progress;
    load_gps_data_freeGPS(progress, A119FW20, 2);
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
    QVERIFY(blocks[0].cutAtMaxPoints);
    QCOMPARE(blocks[1].nPoints, kMaxPoints);
    QVERIFY(!blocks[1].cutAtMaxPoints);
}

QTEST_GUILESS_MAIN(TestFreeGpsReader)
#include "tst_freegps_reader.moc"
