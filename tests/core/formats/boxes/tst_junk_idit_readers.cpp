// The Garmin DC20, Cobra CDR855BT and LAMAX readers: one small video each through its reader
// and through the probe chain; the DC20 unit decided from the whole load and its counts held
// to the file; the Cobra end mark, range repairs and point limit; the end of a LAMAX track.

#include "binary_fixtures.h"
#include "box_reader_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "junk_idit_readers.h"
#include "loaded_videos.h"
#include "reader_test_videos.h"
#include "scripted_progress.h"
#include "shared_tables.h"

#include <QtTest>

#include <cstring>
#include <memory>

enum Reader { Dc20, Cobra, Lamax };
Q_DECLARE_METATYPE(Reader)

namespace {

void run(Reader reader, int n)
{
    ScriptedProgress progress;
    switch (reader) {
    case Dc20: load_gps_data_garminDC20(progress, 100, n); break;
    case Cobra: load_gps_data_cobraCDR855BT(progress, n); break;
    case Lamax: load_gps_data_lamax(progress, n); break;
    }
}

// The 32-byte Cobra record with the ddmm.mmmm latitude and longitude and the speed.
QByteArray cobra_record(double lat, double lon, uint16_t speed)
{
    QByteArray r(32, '\0');
    std::memcpy(r.data(), &lat, 8);
    std::memcpy(r.data() + 8, &lon, 8);
    r.replace(20, 2, le16(speed));
    return r;
}

} // namespace

class TestJunkIditReaders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyCamera_data();
    void everyCamera();
    void dc20Unit_data();
    void dc20Unit();
    void dc20CachedBlocksKeepTheirSpeeds();
    void dc20Counts_data();
    void dc20Counts();
    void cobraRecords();
    void lamaxTrackEnds();

private:
    bool load(const QString &prefix, const QList<QByteArray> &videos) { return videos_.load(videos, prefix); }

    ReaderTestVideos videos_;
};

void TestJunkIditReaders::init()
{
    QVERIFY(videos_.reset());
}

void TestJunkIditReaders::everyCamera_data()
{
    QTest::addColumn<QByteArray>("video");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<float>("speed");
    QTest::addColumn<bool>("gforce");

    QTest::newRow("Garmin DC20") << garmin_dc20_video() << "VDO_" << Dc20 << 30.0f << false;
    QTest::newRow("Cobra CDR855BT") << cobra_video() << "FILE" << Cobra << 30.0f << false;
    QTest::newRow("LAMAX") << lamax_video() << "FILE" << Lamax << 10.0f << true;
}

void TestJunkIditReaders::everyCamera()
{
    QFETCH(QByteArray, video);
    QFETCH(QString, prefix);
    QFETCH(Reader, reader);
    QFETCH(float, speed);
    QFETCH(bool, gforce);
    for (const bool chain : {false, true}) {
        QVERIFY(load(prefix, {video}));
        QVERIFY(read_one_video(chain, [&](ReaderProgress &) { run(reader, 1); }));
        const MovieBlock &b = blocks[0];
        QCOMPARE(b.nPoints, 3);
        QCOMPARE(b.time[0], box_fixture_time(0));
        QCOMPARE(b.time[2], box_fixture_time(2));
        QVERIFY2(qAbs(b.lat[0] - kBoxFixtureLat) < 1e-6, qPrintable(QString::number(b.lat[0], 'f', 8)));
        QVERIFY2(qAbs(b.lon[0] - kBoxFixtureLon) < 1e-6, qPrintable(QString::number(b.lon[0], 'f', 8)));
        QVERIFY(b.lat[1] > b.lat[0]);
        QCOMPARE(b.speed[0], speed);
        QCOMPARE(b.hasGforce, gforce);
        if (gforce)
            QCOMPARE(b.gforceY[2], -34.0f);
        QCOMPARE(b.totalDist, 0.0);
    }
}

void TestJunkIditReaders::dc20Unit_data()
{
    QTest::addColumn<int>("firstSpeed");
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<float>("factor");

    // 894 units a second: about 30 km/h.
    QTest::newRow("speeds near the computed: km/h") << 30 << 894 << 48.125 << 11.52 << 1.0f;
    QTest::newRow("speeds near 0.62 of it: mph") << 19 << 894 << 48.125 << 11.52 << 1.60934f;
    QTest::newRow("too slow to tell, in Britain: mph") << 30 << 10 << 51.5 << -0.12 << 1.60934f;
    QTest::newRow("too slow to tell, in Germany: km/h") << 30 << 10 << 48.125 << 11.52 << 1.0f;
}

void TestJunkIditReaders::dc20Unit()
{
    QFETCH(int, firstSpeed);
    QFETCH(int, step);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(float, factor);
    // The unit is decided once for the load, from the last two records of the last video.
    // The mean position of all records of the load decides the region.
    QVERIFY(load("VDO_", {garmin_dc20_video(3, 100, 60, 894, lat, lon),
                          garmin_dc20_video(3, 100, firstSpeed, step, lat, lon)}));
    run(Dc20, 2);
    QCOMPARE(blocks[0].speed[0], float(60.0 * double(factor)));
    QCOMPARE(blocks[1].speed[2], float(double(firstSpeed + 2) * double(factor)));
}

void TestJunkIditReaders::dc20CachedBlocksKeepTheirSpeeds()
{
    // Two mph videos: the first load converts and caches both. The second load restores the
    // first from its cache (already km/h) and reads only the second again.
    config.useCache = true;
    QVERIFY(load("VDO_", {garmin_dc20_video(3, 100, 19), garmin_dc20_video(3, 100, 19)}));
    run(Dc20, 2);
    const float converted = float(19.0 * 1.60934);
    QCOMPARE(blocks[0].speed[0], converted);
    QVERIFY(QFile::remove(cache_file_name(kGpsCacheKind, blocks[1].movieFile)));
    QVERIFY(load_video_names(blocks[0].movieFile.dir(),
                             {blocks[0].movieFile.fileName(), blocks[1].movieFile.fileName()}));
    run(Dc20, 2);
    QCOMPARE(blocks[0].speed[0], converted);
    QCOMPARE(blocks[1].speed[0], converted);
    config.useCache = false;
}

void TestJunkIditReaders::dc20Counts_data()
{
    QTest::addColumn<QByteArray>("video");
    QTest::addColumn<int>("points");

    const QByteArray v = garmin_dc20_video(3);
    const int sizeAt = v.size() - 3 * 38 - 4;
    QTest::newRow("size 114: 3") << v << 3;
    QTest::newRow("size 37: none") << QByteArray(v).replace(sizeAt, 4, le32(37)) << 0;
    QTest::newRow("size 76: 2") << QByteArray(v).replace(sizeAt, 4, le32(76)) << 2;
    QTest::newRow("size 100: 2") << QByteArray(v).replace(sizeAt, 4, le32(100)) << 2;
    QTest::newRow("negative size: none") << QByteArray(v).replace(sizeAt, 4, le32(0x80000000u)) << 0;
    QTest::newRow("size beyond the file: the records in it")
        << QByteArray(v).replace(sizeAt, 4, le32(0x7FFFFFF0u)) << 3;
    QTest::newRow("cut inside the last record") << v.left(v.size() - 1) << 2;
    QTest::newRow("track offset beyond the file") << QByteArray(v).replace(100 + 13, 4, le32(0xFFFFFFF0u)) << 0;
    QTest::newRow("its own header elsewhere") << garmin_dc20_video(3, 700) << 3;
    // "JUNK" is looked for in the first pass of the search (1,048,576 bytes).
    QTest::newRow("no header in the first pass") << garmin_dc20_video(3, 1100000) << 0;
    QTest::newRow("more records than points") << garmin_dc20_video(kMaxPoints + 5, 100, 30, 1) << kMaxPoints;
}

void TestJunkIditReaders::dc20Counts()
{
    QFETCH(QByteArray, video);
    QFETCH(int, points);
    // The first video's header gives the offset the probe found; the second's is its own.
    QVERIFY(load("VDO_", {garmin_dc20_video(2), video}));
    run(Dc20, 2);
    QCOMPARE(blocks[0].nPoints, 2);
    QCOMPARE(blocks[1].nPoints, points);
}

void TestJunkIditReaders::cobraRecords()
{
    const auto video = [](const QByteArray &records, const QByteArray &end = box("gsea", QByteArray(16, '\0'))) {
        return box("ftyp", "isom0000") + box("skip", "x") + box("mdat", QByteArray(10, '\0')) + box("moov", "m")
               + box("IDIT", QByteArray("2023:07:15 08:30:12").leftJustified(40, '\0') + records) + end;
    };
    const QByteArray good = cobra_record(4807.5, 1131.25, 30);
    // A first record out of range has nothing before it: 0. Later ones take the one before,
    // also across videos.
    QVERIFY(load("FILE",
                 {video(cobra_record(9500.0, 1131.25, 200) + good),
                  video(cobra_record(9500.0, 36100.0, 181) + good), video(QByteArray()), video(good, QByteArray()),
                  box("free", "x") + video(good).mid(16), video(good + QByteArray(20, '\0'), QByteArray())}));
    run(Cobra, 6);
    QCOMPARE(blocks[0].nPoints, 2);
    QCOMPARE(blocks[0].lat[0], 0.0);
    QCOMPARE(blocks[0].speed[0], 0.0f);
    QCOMPARE(blocks[0].lon[0], kBoxFixtureLon);
    QCOMPARE(blocks[1].lat[0], kBoxFixtureLat);
    QCOMPARE(blocks[1].lon[0], kBoxFixtureLon);
    QCOMPARE(blocks[1].speed[0], 30.0f);
    QCOMPARE(blocks[1].time[1], box_fixture_time(1));
    QCOMPARE(blocks[2].nPoints, 0);     // the end mark in the first slot
    QCOMPARE(blocks[3].nPoints, 0);     // no end mark before the end of the file
    QCOMPARE(blocks[4].nPoints, 2 - 1); // any four boxes before "IDIT"
    QCOMPARE(blocks[5].nPoints, 0);     // the bytes run out inside a slot

    // More records than a block holds: the first kMaxPoints.
    QByteArray many;
    for (int k = 0; k < kMaxPoints + 10; ++k)
        many += good;
    QVERIFY(load("FILE", {video(many)}));
    run(Cobra, 1);
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
    QCOMPARE(blocks[0].time[kMaxPoints - 1], box_fixture_time(0) + kMaxPoints - 1);
}

void TestJunkIditReaders::lamaxTrackEnds()
{
    QByteArray v = lamax_video(4);
    const int first = v.indexOf("TT") + 2;
    // Record 2's latitude letter "n" (lower case) ends the track; record 1 is west by "w".
    QVERIFY(uchar(v[first + 311 * 2 + 30]) == ('N' ^ 0xAA));
    v[first + 311 * 2 + 30] = char('n' ^ 0xAA);
    v[first + 311 + 39] = char('w' ^ 0xAA);
    QVERIFY(load("FILE", {v, lamax_video(3).left(lamax_video(3).size() - 1), lamax_video(0)}));
    run(Lamax, 3);
    QCOMPARE(blocks[0].nPoints, 2);
    QVERIFY(blocks[0].lon[0] > 0.0);
    QVERIFY(qAbs(blocks[0].lon[1] + kBoxFixtureLon) < 1e-5);
    QCOMPARE(blocks[1].nPoints, 2); // the last record cut short
    QCOMPARE(blocks[2].nPoints, 0);
    QVERIFY(blocks[2].hasGforce);
}

QTEST_GUILESS_MAIN(TestJunkIditReaders)
#include "tst_junk_idit_readers.moc"
