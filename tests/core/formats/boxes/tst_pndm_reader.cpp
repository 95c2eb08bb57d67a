// PNDM packets: the fix at a packet's position, and videos made with ffmpeg whose subtitle
// stream carries the packets, read through ffprobe's packet listing, one point per second,
// dated from the file's clock and scaled by the speed-unit pass.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "gps_cache.h"
#include "loaded_videos.h"
#include "marker_fixtures.h"
#include "pndm_reader.h"
#include "private_temp.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "subtitle_extraction.h"
#include "temp_tree.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr double kUnit = 8.381903171539307e-8;

int32_t utc(int y, int mo, int d, int h, int mi, int s)
{
    return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

} // namespace

class TestPndmReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixAtPosition_data();
    void fixAtPosition();
    void loadsVideosThroughFfprobe();
    void cachedBlocksKeepTheirSpeeds();

private:
    TempTree tree_;
    QString video_; // three packets in second 0 .. 2 and one more in second 0
};

void TestPndmReader::initTestCase()
{
    QVERIFY(tree_.make({"v/", "cache/"}));
    cacheFolder = tree_.path("cache");
    // 0.40 s and 0.90 s fall in second 0 (only the first counts), 0.985 s + 0.02 in second 1.
    // Latitude steps of 0.0001 degree a second are 40 km/h; 25 recorded means miles per hour.
    video_ = tree_.path("v/GRMN0001.MP4");
    QVERIFY2(make_pndm_video(video_, 4,
                             {{0.40, 25, 48.0, -122.5},
                              {0.90, 99, 47.0, -122.5},
                              {0.985, 25, 48.0001, -122.5},
                              {2.50, 25, 48.0002, -122.5}}),
             "ffmpeg could not make the test video");
}

void TestPndmReader::fixAtPosition_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<quint64>("pos");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<float>("speed");

    const QByteArray head(100, 'h');
    QTest::newRow("south and west") << head + pndm_packet(-3, -1000000, -2000000) << quint64(100) << true
                                    << -1000000 * kUnit << -2000000 * kUnit << -3.0f;
    QTest::newRow("no fix: the lowest value reads as 0")
        << head + pndm_packet(7, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min())
        << quint64(100) << true << 0.0 << 0.0 << 7.0f;
    // -180 within 1e-7 degree is the camera's "no fix": one unit above the lowest value still is.
    QTest::newRow("one unit above the lowest: still no fix")
        << head + pndm_packet(7, std::numeric_limits<int32_t>::min() + 1, 1) << quint64(100) << true << 0.0
        << kUnit << 7.0f;
    QTest::newRow("two units above the lowest: a position")
        << head + pndm_packet(7, std::numeric_limits<int32_t>::min() + 2, 1) << quint64(100) << true
        << (std::numeric_limits<int32_t>::min() + 2) * kUnit << kUnit << 7.0f;
    QTest::newRow("cut one byte short")
        << head + pndm_packet(1, 2, 3).left(21) << quint64(100) << false << 0.0 << 0.0 << 0.0f;
    QTest::newRow("position beyond the file") << head << quint64(5000) << false << 0.0 << 0.0 << 0.0f;
    QTest::newRow("position beyond 64-bit offsets")
        << head << std::numeric_limits<quint64>::max() - 4 << false << 0.0 << 0.0 << 0.0f;
}

void TestPndmReader::fixAtPosition()
{
    QFETCH(QByteArray, file);
    QFETCH(quint64, pos);
    QFETCH(bool, read);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(float, speed);
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    GpsPoint fix;
    QCOMPARE(read_pndm_fix(buffer, pos, &fix), read);
    QCOMPARE(fix.lat, lat);
    QCOMPARE(fix.lon, lon);
    QCOMPARE(fix.speed, speed);
}

void TestPndmReader::loadsVideosThroughFfprobe()
{
    config.useCache = false;
    // The camera's clock shows local time: in a zone five hours behind UTC, a file written at
    // 13:30:04 UTC dates its fixes from 08:30:04 read as UTC.
    TimeZoneOverride zone("EST5");
    const QDateTime written(QDate(2023, 4, 15), QTime(13, 30, 4), Qt::UTC);
    QVERIFY(QFile::copy(video_, tree_.path("v/GRMN0002.MP4")));
    QVERIFY(tree_.write("v/GRMN0003.MP4", QByteArray(4096, 'x')));
    for (const char *name : {"GRMN0001.MP4", "GRMN0002.MP4", "GRMN0003.MP4"})
        QVERIFY(set_file_time(tree_.path(QString("v/") + name), written));
    // A listing left by an earlier run for the damaged video must not be read as its own.
    const QString staleListing = private_temp_file("GRMN0003.out");
    QVERIFY(!staleListing.isEmpty());
    {
        QFile stale(staleListing);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("[PACKET]\npts_time=1.0\npos=100\ndata=\n00000000: 504e 444d PNDM\n[/PACKET]\n");
    }
    QVERIFY(load_video_names(tree_.dir("v"), {"GRMN0001.MP4", "GRMN0002.MP4", "GRMN0003.MP4"}));
    for (int i = 0; i < 3; ++i)
        mark_points(i, 77.0);

    ScriptedProgress progress;
    load_gps_data_garmin(progress, 3);

    const int32_t t0 = utc(2023, 4, 15, 8, 30, 4);
    // The first packet of the second video counts although the first video's last point was
    // in second 2 as well.
    for (int i = 0; i < 2; ++i) {
        const MovieBlock &b = blocks[i];
        QCOMPARE(b.nPoints, 3);
        QCOMPARE(b.time[0], t0);
        QCOMPARE(b.time[1], t0 + 1);
        QCOMPARE(b.time[2], t0 + 2);
        QVERIFY2(std::fabs(b.lat[0] - 48.0) < 1e-7, qPrintable(QString::number(b.lat[0], 'f', 9)));
        QVERIFY(std::fabs(b.lat[1] - 48.0001) < 1e-7);
        QVERIFY(std::fabs(b.lon[2] + 122.5) < 1e-7);
        // Recorded 25 against 40 km/h from the positions: miles per hour.
        QVERIFY2(std::fabs(b.speed[0] - float(25 * 1.60934)) < 1e-4f, qPrintable(QString::number(b.speed[0])));
        QVERIFY(b.endStamped);
        QCOMPARE(b.lat[3], 77.0);
    }
    QCOMPARE(blocks[2].nPoints, 0);
    QVERIFY(blocks[2].endStamped);
    QVERIFY(!QFileInfo::exists(staleListing));
    QCOMPARE(progress.steps, (QVector<int>{0, 1, 2}));
}

void TestPndmReader::cachedBlocksKeepTheirSpeeds()
{
    config.useCache = true;
    QVERIFY(load_video_names(tree_.dir("v"), {"GRMN0001.MP4"}));
    ScriptedProgress first;
    load_gps_data_garmin(first, 1);
    QCOMPARE(blocks[0].nPoints, 3);
    const float converted = blocks[0].speed[0];
    QVERIFY(std::fabs(converted - float(25 * 1.60934)) < 1e-4f);
    QVERIFY(QFile::exists(cache_file_name(kGpsCacheKind, blocks[0].movieFile)));

    // Restored from the cache: already in km/h, not scaled a second time.
    QVERIFY(load_video_names(tree_.dir("v"), {"GRMN0001.MP4"}));
    ScriptedProgress second;
    load_gps_data_garmin(second, 1);
    QCOMPARE(blocks[0].nPoints, 3);
    QCOMPARE(blocks[0].speed[0], converted);
    QVERIFY(blocks[0].endStamped);
    config.useCache = false;
}

QTEST_GUILESS_MAIN(TestPndmReader)
#include "tst_pndm_reader.moc"
