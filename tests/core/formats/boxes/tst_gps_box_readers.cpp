// The box readers of JUNSUN S590, DOD RC500S, Azdome and AKASO videos: one small video per
// camera through its reader and through the probe chain; the masked text record's fields; the
// cases that give no point; distances carried from video to video (AKASO only).

#include "binary_fixtures.h"
#include "box_reader_fixtures.h"
#include "configuration.h"
#include "gps_box_readers.h"
#include "gps_record_parsers.h"
#include "loaded_videos.h"
#include "reader_test_videos.h"
#include "scripted_progress.h"
#include "shared_tables.h"

#include <QtTest>

#include <cmath>
#include <memory>

using BoxLoader = void (*)(ReaderProgress &, int);
// Qt Test keeps each data column in a QVariant, so the function pointer type has to be declared as
// a metatype before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(BoxLoader)

class TestGpsBoxReaders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyCamera_data();
    void everyCamera();
    void textRecordFields_data();
    void textRecordFields();
    void boxesWithoutAPoint();
    void akasoDistancesAcrossVideos();

private:
    bool load(const QString &suffix, const QList<QByteArray> &videos)
    {
        return videos_.load(videos, QStringLiteral("FILE"), suffix);
    }

    // Every test loads through this fixture and then reads its results from the global blocks, so
    // init resets it before each test function and each data row.
    ReaderTestVideos videos_;
};

void TestGpsBoxReaders::init()
{
    QVERIFY(videos_.reset());
}

void TestGpsBoxReaders::everyCamera_data()
{
    QTest::addColumn<QByteArray>("video");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<BoxLoader>("loader");
    QTest::addColumn<float>("speed");
    QTest::addColumn<bool>("gforce");
    QTest::addColumn<bool>("distances");
    QTest::addColumn<double>("latSign");
    QTest::addColumn<double>("lonSign");

    // Both signs default to 1.0, so a row that names no letters expects a northern latitude and an
    // eastern longitude.
    const auto row = [](const char *name, const QByteArray &video, const char *suffix, BoxLoader loader,
                        float speed, bool gforce, bool distances, double latSign = 1.0, double lonSign = 1.0) {
        QTest::newRow(name) << video << QString::fromLatin1(suffix) << loader << speed << gforce << distances
                            << latSign << lonSign;
    };
    const BoxLoader junsun = load_gps_data_junsun_s590, akaso = load_gps_data_akaso;
    // Speeds are expected in km/h: 18.52 is 10 knots times 1.852.
    row("JUNSUN_S590: knots", box_camera_video("junsun"), "MP4", junsun, 18.52f, false, false);
    // 18.0 km/h is 5 m/s times 3.6.
    row("DOD_RC500S: sample groups", box_camera_video("dod"), "MOV", load_gps_data_dodrc500s, 18.0f, false, false);
    row("AZDOME_G63H: masked text", box_camera_video("azdome"), "MP4", load_gps_data_azdome, 10.0f, true, false);
    row("AKASO", box_camera_video("akaso"), "MOV", akaso, 10.0f, false, true);
    row("AKASO, old layout", box_camera_video("akaso", 3, true), "MOV", akaso, 10.0f, false, true);
    // Each letter signs its own coordinate: south with east and north with west show a swap.
    for (const char *letters : {"SE", "NW"}) {
        // "SE" gives -1 for latitude and +1 for longitude, "NW" the reverse. A reader that took
        // one letter for both coordinates, or exchanged them, would fail on at least one of the
        // two.
        const double latSign = letters[0] == 'S' ? -1.0 : 1.0, lonSign = letters[1] == 'W' ? -1.0 : 1.0;
        const QByteArray l(letters);
        // The row name is a temporary that lives until the end of the statement, which is enough
        // because newRow copies it.
        row(qPrintable("JUNSUN_S590: " + l), box_camera_video("junsun", 3, false, l), "MP4", junsun, 18.52f, false,
            false, latSign, lonSign);
        row(qPrintable("AKASO: " + l), box_camera_video("akaso", 3, false, l), "MOV", akaso, 10.0f, false, true,
            latSign, lonSign);
        row(qPrintable("AKASO, old layout: " + l), box_camera_video("akaso", 3, true, l), "MOV", akaso, 10.0f,
            false, true, latSign, lonSign);
    }
}

// Runs the same expectations twice, first with the camera's reader called directly and then
// through the probe chain, so a reader that works but is not picked by the chain fails on the
// second pass only.
void TestGpsBoxReaders::everyCamera()
{
    QFETCH(QByteArray, video);
    QFETCH(QString, suffix);
    QFETCH(BoxLoader, loader);
    QFETCH(float, speed);
    QFETCH(bool, gforce);
    QFETCH(bool, distances);
    QFETCH(double, latSign);
    QFETCH(double, lonSign);
    for (const bool chain : {false, true}) {
        // Loaded anew on each pass: both passes write blocks[0], and the chain must produce its
        // points itself.
        QVERIFY(load(suffix, {video}));
        // The 1 is the number of loaded videos the reader goes through.
        QVERIFY(read_one_video(chain, [&](ReaderProgress &progress) { loader(progress, 1); }));
        const MovieBlock &b = blocks[0];
        QCOMPARE(b.nPoints, 3);
        QCOMPARE(b.time[0], box_fixture_time(0));
        QCOMPARE(b.time[2], box_fixture_time(2));
        // 1e-5 degrees of latitude is about one metre. The expected value carries the sign, so a
        // lost S or W misses by twice the coordinate.
        QVERIFY2(qAbs(b.lat[0] - latSign * kBoxFixtureLat) < 1e-5, qPrintable(QString::number(b.lat[0], 'f', 7)));
        QVERIFY2(qAbs(b.lon[0] - lonSign * kBoxFixtureLon) < 1e-5, qPrintable(QString::number(b.lon[0], 'f', 7)));
        // Magnitudes are compared because the fixture moves away from the equator: in the south
        // the signed latitude gets smaller from point to point.
        QVERIFY(qAbs(b.lat[1]) > qAbs(b.lat[0]));
        QVERIFY2(qAbs(b.speed[0] - speed) < 1e-3f, qPrintable(QString::number(double(b.speed[0]))));
        QCOMPARE(b.hasGforce, gforce);
        if (gforce) {
            QCOMPARE(b.gforceX[0], 12.0f);
            QCOMPARE(b.gforceY[0], -34.0f);
            QCOMPARE(b.gforceZ[0], 56.0f);
        }
        // Of these four readers only AKASO's fills in distances; for the others the total must not
        // be above 0.
        QCOMPARE(b.totalDist > 0.0, distances);
        // None of these cameras may claim altitude, satellites or HDOP, whichever way it was read.
        QVERIFY(!b.hasAlt && !b.hasSats && !b.hasHdop);
    }
}

void TestGpsBoxReaders::textRecordFields_data()
{
    QTest::addColumn<QByteArray>("latitude"); // the 8 characters at 31
    QTest::addColumn<QByteArray>("letters");  // at 30 and 39
    QTest::addColumn<QByteArray>("speed");    // the 8 characters at 49
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<float>("kmh");
    QTest::addColumn<QByteArray>("gforces"); // the 12 characters at 165
    QTest::addColumn<float>("gx");
    QTest::addColumn<float>("gy");
    QTest::addColumn<float>("gz");

    // Three fields of four characters: " +93" reads 93, "-003" reads -3 and "+1.5" is expected as
    // 1, without its fraction.
    const QByteArray g = " +93-003+1.5";

    // The longitude that textRecordFields writes in every row, "011312500": 11 degrees and 31.2500
    // minutes, with the decimal point implied. The latitude "48070380" works the same way: 48 +
    // 7.0380 / 60 = 48.1173.
    const double lon = 11.0 + 31.25 / 60.0;
    QTest::newRow("north, east") << QByteArray("48070380") << QByteArray("NE") << QByteArray("00045.60") << 48.1173
                                 << lon << 45.6f << g << 93.0f << -3.0f << 1.0f;
    QTest::newRow("lower-case s and w") << QByteArray("48070380") << QByteArray("sw") << QByteArray("   45.6 ")
                                        << -48.1173 << -lon << 45.6f << g << 93.0f << -3.0f << 1.0f;
    // 412.0 is above 400, so the speed is read again from the last three characters, "2.0".
    QTest::newRow("above 400: the last three characters")
        << QByteArray("48070380") << QByteArray("NE") << QByteArray("000412.0") << 48.1173 << lon << 2.0f << g
        << 93.0f << -3.0f << 1.0f;
    // The second reading is final: 567 is itself above 400 and still stands.
    QTest::newRow("4567: 567") << QByteArray("48070380") << QByteArray("NE") << QByteArray("00004567") << 48.1173
                               << lon << 567.0f << g << 93.0f << -3.0f << 1.0f;
    // "4807" alone is taken as 0.4807 minutes, because the last four digits are always the
    // decimals; divided by 60 that is about 0.00801 degrees. The speed stops at "12" in the same
    // way.
    QTest::newRow("digits stop at the first other character")
        << QByteArray("4807x380") << QByteArray("NE") << QByteArray("12abc   ") << 0.004807 * 100 / 60 << lon
        << 12.0f << g << 93.0f << -3.0f << 1.0f;
    // "nan" matters here because the C library's number parsing accepts it as a value; the
    // record's speed must come out as 0 instead.
    QTest::newRow("no number reads 0") << QByteArray("--------") << QByteArray("NE") << QByteArray("nan     ")
                                       << 0.0 << lon << 0.0f << g << 93.0f << -3.0f << 1.0f;
    // 9e99 fits a double but not a float, whose limit is about 3.4e38.
    QTest::newRow("a latitude beyond single precision reads 0")
        << QByteArray("9e99    ") << QByteArray("NE") << QByteArray("1") << 0.0 << lon << 1.0f << g << 93.0f
        << -3.0f << 1.0f;
    // This exponent is too large even for a double, so the conversion itself overflows.
    QTest::newRow("an endless exponent reads 0")
        << QByteArray("48070380") << QByteArray("NE") << QByteArray("9e999999") << 48.1173 << lon << 0.0f << g
        << 93.0f << -3.0f << 1.0f;
    // A number beyond single precision reads 0 in every field read into a float: in the four
    // characters of a G-sensor value, and in the speed, which then is no speed above 400.
    QTest::newRow("G-sensor values beyond single precision read 0")
        << QByteArray("48070380") << QByteArray("NE") << QByteArray("00045.60") << 48.1173 << lon << 45.6f
        << QByteArray("9e99-9e99e50") << 0.0f << -9e9f << 0.0f;
    // Were 9e99 still treated as a speed above 400, the last three characters would give 123; the
    // expected 0 shows that the range check comes first.
    QTest::newRow("a speed beyond single precision reads 0")
        << QByteArray("48070380") << QByteArray("NE") << QByteArray("9e99 123") << 48.1173 << lon << 0.0f << g
        << 93.0f << -3.0f << 1.0f;
}

// Builds one record in clear text, without any mask, and hands it straight to parse_text_record.
// Only the time and the longitude digits are the same in every row.
void TestGpsBoxReaders::textRecordFields()
{
    QFETCH(QByteArray, latitude);
    QFETCH(QByteArray, letters);
    QFETCH(QByteArray, speed);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(float, kmh);
    QFETCH(QByteArray, gforces);
    QFETCH(float, gx);
    QFETCH(float, gy);
    QFETCH(float, gz);
    QByteArray r(kTextRecordFieldBytes, '\0');
    r.replace(0, 14, "20240229235959");
    r[30] = letters[0];
    r.replace(31, 8, latitude);
    r[39] = letters[1];
    r.replace(40, 9, "011312500");
    r.replace(49, 8, speed);
    // Written after the speed on purpose: the one-character speed "1" replaces eight bytes and
    // shortens the array, and position 165 must be counted after that.
    r.replace(165, 12, gforces);
    const TextRecordFix fix = parse_text_record(r.constData());
    // The last second of a leap day, taken as UTC: a wrong month length or a local time zone would
    // shift it.
    QCOMPARE(fix.time, int32_t(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC).toSecsSinceEpoch()));
    QVERIFY2(qAbs(fix.lat - lat) < 1e-5, qPrintable(QString::number(fix.lat, 'f', 7)));
    QVERIFY(qAbs(fix.lon - lon) < 1e-5);
    // QCOMPARE on floats allows a small relative error, so 45.6 may be rounded, but an expected 0
    // is met only by exactly 0.
    QCOMPARE(fix.speed, kmh);
    QCOMPARE(fix.gforceX, gx);
    QCOMPARE(fix.gforceY, gy);
    QCOMPARE(fix.gforceZ, gz);
}

void TestGpsBoxReaders::boxesWithoutAPoint()
{
    ScriptedProgress progress;
    // A DOD group without a dated sample gives no point (a mean over no sample would be NaN).
    QByteArray dod = box_camera_video("dod");
    // Start of the second box: its name follows four bytes of size, hence the - 4.
    const int second = dod.indexOf("freeGPS", dod.indexOf("freeGPS") + 1) - 4;
    for (int s = 0; s < 10; ++s)
        dod.replace(second + 4 + 46 + 32 * s + 4, 2, be16(0));
    QVERIFY(load("MOV", {dod}));
    load_gps_data_dodrc500s(progress, 1);
    QCOMPARE(blocks[0].nPoints, 2);
    // The empty group leaves no gap: the third group's point moves up to index 1.
    QCOMPARE(blocks[0].time[1], box_fixture_time(2));

    // A JUNSUN_S590 record with a four-digit year forms no date; a video without one good date
    // keeps no point.
    QByteArray junsun = box_camera_video("junsun", 2);
    const int year = junsun.indexOf("freeGPS") - 4 + 64 + 4;
    // Makes sure the offset really hits the year, a 32-bit little-endian 23, before it is
    // overwritten.
    QCOMPARE(junsun.mid(year, 4), le32(23));
    junsun.replace(year, 4, le32(2023));
    QVERIFY(load("MP4", {junsun}));
    load_gps_data_junsun_s590(progress, 1);
    QCOMPARE(blocks[0].nPoints, 2);
    // While another record has a good date, the undated one stays as a point with time 0.
    QCOMPARE(blocks[0].time[0], 0);
    QCOMPARE(blocks[0].time[1], box_fixture_time(1));
    const int secondYear = junsun.indexOf("freeGPS", junsun.indexOf("freeGPS") + 1) - 4 + 64 + 4;
    QCOMPARE(junsun.mid(secondYear, 4), le32(23));
    // replace changes junsun in place, and the first year is still 2023 from above, so now neither
    // record has a date.
    QVERIFY(load("MP4", {junsun.replace(secondYear, 4, le32(2023))}));
    load_gps_data_junsun_s590(progress, 1);
    QCOMPARE(blocks[0].nPoints, 0);

    // Azdome: a video without GPS boxes still says it has G-sensor values.
    QVERIFY(load("MP4", {box("ftyp", "isom0000") + box("moov", QByteArray(8, '\0'))}));
    load_gps_data_azdome(progress, 1);
    QCOMPARE(blocks[0].nPoints, 0);
    QVERIFY(blocks[0].hasGforce);

    // Every cut of each camera's video: never more points than whole records, never a crash.
    const BoxLoader loaders[] = {load_gps_data_junsun_s590, load_gps_data_dodrc500s, load_gps_data_azdome,
                                 load_gps_data_akaso};
    const QByteArray videos[] = {box_camera_video("junsun"), box_camera_video("dod"), box_camera_video("azdome"),
                                 box_camera_video("akaso")};
    for (int c = 0; c < 4; ++c) {
        // Starts with an empty file. As 11 shares no factor with the field sizes of 2, 4 and 8
        // bytes, the cuts fall at every position within a field.
        for (int cut = 0; cut < videos[c].size(); cut += 11) {
            QVERIFY(load("MOV", {videos[c].left(cut)}));
            loaders[c](progress, 1);
            // The uncut videos hold three records each, hence the upper bound.
            QVERIFY(blocks[0].nPoints >= 0 && blocks[0].nPoints <= 3);
            for (int k = 0; k < blocks[0].nPoints; ++k)
                QVERIFY(std::isfinite(blocks[0].lat[k]) && std::isfinite(blocks[0].speed[k]));
        }
    }
}

void TestGpsBoxReaders::akasoDistancesAcrossVideos()
{
    // The second video uses the old layout, so the distance is also carried over a change of
    // layout.
    QVERIFY(load("MOV", {box_camera_video("akaso", 2), box_camera_video("akaso", 2, true)}));
    ScriptedProgress progress;
    load_gps_data_akaso(progress, 2);
    // The first point of the load has no point before it.
    QCOMPARE(blocks[0].dist[0], 0.0);
    // The second video's first point lies where the first video's first one was: one step back.
    QVERIFY(qAbs(blocks[1].dist[0] - blocks[0].dist[1]) < 1e-9);
    // dist holds the step from the point before, not a running total, which would be twice as
    // large here. This range rules out that both steps are equal only because they are 0.
    QVERIFY(blocks[1].dist[0] > 0.9 && blocks[1].dist[0] < 0.95);
}

QTEST_GUILESS_MAIN(TestGpsBoxReaders)
#include "tst_gps_box_readers.moc"
