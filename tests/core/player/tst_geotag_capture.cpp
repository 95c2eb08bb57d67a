// Making a geotag without windows: the moment and the GPS sample at a playback position,
// the street-address request and reply, and the per-video settings file.

#include "configuration.h"
#include "geotag_capture.h"
#include "geotags.h"
#include "settings_file.h"
#include "shared_tables.h"

#include <QtTest>

// Checks the geotag functions against one made-up video whose samples give away their own index:
// sample i lies at 1700000000 + i, 48.0 + i * 0.001 degrees and 500 + i metres. initTestCase fills
// the shared block table once, and the later tests read it, so a test that changes nBlocks has to
// put it back. Qt Test runs a test once for each row of its _data twin. The address and settings
// tests touch none of that state and only compare text, so no request is sent.
class TstGeotagCapture : public QObject
{
    Q_OBJECT

    const QDateTime end = QDateTime::fromSecsSinceEpoch(1700000060, Qt::UTC);

private slots:
    void initTestCase()
    {
        // The point arrays must exist before the loop below writes into them; -1 is the result
        // taken here as success.
        QCOMPARE(allocate_all_point_arrays(), -1);
        reset_movie_blocks(1.0);
        // Raised by hand because the block is filled directly instead of being loaded from a file.
        nBlocks = 1;
        // A minute of samples, one a second, from 1700000000.
        MovieBlock &b = blocks[0];
        b.nPoints = 60;
        b.hasAlt = true;
        for (int i = 0; i < 60; ++i) {
            b.time[i] = 1700000000 + i;
            b.lat[i] = 48.0 + i * 0.001;
            b.lon[i] = 11.0;
            b.alt[i] = 500.0 + i;
            b.speed[i] = float(i);
        }
    }

    void moment_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<int>("timeOffset");
        QTest::addColumn<int>("clockBias");
        QTest::addColumn<int>("point"); // -1: no sample
        QTest::addColumn<qint64>("storedSecond");
        // The start is the end time less the length: 1700000060 - 60 gives 1700000000, the time of
        // sample 0.
        QTest::newRow("start takes the first sample")
            << qint64(0) << qint64(60000) << 0 << 0 << 0 << qint64(1700000000);
        QTest::newRow("time-lapse: 10 s at k=5 is 50 s in")
            << qint64(50000) << qint64(60000) << 0 << 0 << 50 << qint64(1700000050);
        QTest::newRow("part of a second counts as that second")
            << qint64(10400) << qint64(60000) << 0 << 0 << 10 << qint64(1700000010);
        // The search looks at 1700000010 + 5 and finds sample 15, while the stored time stays at
        // 1700000010.
        QTest::newRow("time offset moves the sample only")
            << qint64(10000) << qint64(60000) << 5 << 0 << 15 << qint64(1700000010);
        // The stored time becomes 1700000010 + 3600, but the search still uses the unbiased second
        // and finds sample 10.
        QTest::newRow("clock bias moves the stored time only")
            << qint64(10000) << qint64(60000) << 0 << 3600 << 10 << qint64(1700003610);
        // With no length the start equals the end, 1700000060, one second past the last sample at
        // 1700000059.
        QTest::newRow("after the last sample") << qint64(0) << qint64(0) << 0 << 0 << -1 << qint64(1700000060);
    }

    void moment()
    {
        QFETCH(qint64, positionMs);
        QFETCH(qint64, lengthMs);
        QFETCH(int, timeOffset);
        QFETCH(int, clockBias);
        QFETCH(int, point);
        QFETCH(qint64, storedSecond);
        const GeotagMoment m = geotag_moment(0, positionMs, lengthMs, end, timeOffset, clockBias);
        QCOMPARE(m.dateTime.toMSecsSinceEpoch() / 1000, storedSecond);
        QCOMPARE(m.found, point >= 0);
        // Where no sample lies (the video's last seconds) the geotag takes the last sample of
        // the video, not 0, 0 thousands of km away, and names no track point.
        QCOMPARE(m.pointIndex, point);
        // Block and index go together: both name a sample, or both are -1.
        QCOMPARE(m.pointBlock, point >= 0 ? 0 : -1);
        // When nothing is found, the expected values are those of sample 59, the last of the 60.
        const int sample = point >= 0 ? point : 59;
        QCOMPARE(m.hasAlt, true);
        QCOMPARE(m.lat, 48.0 + sample * 0.001);
        QCOMPARE(m.lon, 11.0);
        QCOMPARE(m.alt, 500.0 + sample);
        QCOMPARE(m.speed, double(sample));
    }

    void moment_in_a_video_without_points()
    {
        nBlocks = 2;
        // The flag is set although the block has no points, to show that a geotag without a sample
        // must not claim an altitude.
        blocks[1].hasAlt = true;
        const GeotagMoment m = geotag_moment(1, 0, 60000, end, 0, 0);
        // Restored before the checks, because a failing check leaves the function at once and
        // later tests would then see two blocks.
        nBlocks = 1;
        QVERIFY(!m.found);
        QCOMPARE(m.pointBlock, -1);
        QCOMPARE(m.pointIndex, -1);
        QVERIFY(!m.hasAlt);
        QCOMPARE(m.lat, 0.0);
        QCOMPARE(m.lon, 0.0);
        QCOMPARE(m.speed, 0.0);
    }

    void imported_geotag_finds_its_track_point()
    {
        Geotag g;
        g.block = 0;
        // A stored time includes the clock bias, so the lookup has to take 3600 off again before
        // it searches: 1700003620 becomes 1700000020, sample 20.
        g.dateTime = QDateTime::fromSecsSinceEpoch(1700000020 + 3600, Qt::UTC);
        locate_geotag_point(&g, 3600, 0);
        QCOMPARE(g.pointBlock, 0);
        QCOMPARE(g.pointIndex, 20);
        QVERIFY(g.hasAlt);
        QCOMPARE(g.alt, 520.0);
        // The GPS time offset moves the track point as it moved it when the tag was made.
        locate_geotag_point(&g, 3600, 5);
        QCOMPARE(g.pointIndex, 25);
        QCOMPARE(g.alt, 525.0);
        // A round trip with a negative offset: 20 s in, less 7, is sample 13 at 513 m. The stored
        // time holds the bias but not the offset, so the lookup needs the same two values to reach
        // that sample again.
        const GeotagMoment made = geotag_moment(0, 20000, 60000, end, -7, 3600);
        g.dateTime = made.dateTime;
        locate_geotag_point(&g, 3600, -7);
        QCOMPARE(g.pointIndex, made.pointIndex);
        QCOMPARE(g.alt, made.alt);
        // The geotag still carries sample 13 and its altitude from the call before, so the checks
        // below prove that these are cleared and not merely left unset.
        g.block = -1; // video not loaded
        locate_geotag_point(&g, 3600, 0);
        QCOMPARE(g.pointBlock, -1);
        QCOMPARE(g.pointIndex, -1);
        QVERIFY(!g.hasAlt);
        QCOMPARE(g.alt, 0.0);
    }

    void request_address()
    {
        // The base address ends in a slash, which must not be doubled, and the key contains an
        // ampersand, which would start a new parameter if it were not escaped.
        const QUrl url = address_request_url(QStringLiteral("https://geo.example.com/"), 48.1, -11.5,
                                             QStringLiteral("k&y"));
        QCOMPARE(url.toString(QUrl::FullyEncoded),
                 QStringLiteral("https://geo.example.com/v1/revgeocode?at=48.100000%2C-11.500000"
                                "&lang=en-US&apiKey=k%26y"));
    }

    void address_reply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("address");
        // Only the title of the first item is used.
        QTest::newRow("address") << QByteArray(R"({"items":[{"title":"1 Main St, Springfield"},{"title":"x"}]})")
                                 << true << "1 Main St, Springfield";
        // Valid JSON without a usable title counts as parsed and empties the text; a body that is
        // no JSON fails and leaves the text alone.
        QTest::newRow("no items") << QByteArray(R"({"items":[]})") << true << "";
        QTest::newRow("error object") << QByteArray(R"({"error":"Unauthorized"})") << true << "";
        QTest::newRow("title not a string") << QByteArray(R"({"items":[{"title":5}]})") << true << "";
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << false << "unchanged";
        QTest::newRow("empty body") << QByteArray() << false << "unchanged";
    }

    void address_reply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, parsed);
        QFETCH(QString, address);
        // A starting value that no reply contains tells an emptied text from an untouched one.
        QString text = QStringLiteral("unchanged");
        QCOMPARE(parse_address_reply(reply, &text), parsed);
        QCOMPARE(text, address);
    }

    void settings_file_text()
    {
        Configuration c;
        const QByteArray text = video_settings_text(c);
        // The whole text is compared, so the order of the keys, the single decimal of the ranges
        // and the newline after the last line are all fixed by this test.
        QCOMPARE(text, QByteArray("revision 1\naspectMaintain false\ninvertMouseZoomDir false\nspeedUnits mph\n"
                                  "altUnits ft\ntempUnits F\ntimeZoneOffset 0\nclockBias 0\ntimeFormat 12hr\n"
                                  "speedMin 0.0\nspeedMax 100.0\nspeedTicks 4\ndistMin 0.0\ndistMax 100.0\n"
                                  "distTicks 4\nbearingMin 0.0\nbearingMax 360.0\nbearingTicks 4\n"
                                  "gforcesMin 0.0\ngforcesMax 0.0\ngforcesTicks 6\naltMin 0.0\naltMax 5000.0\n"
                                  "altTicks 4\nhdopMin 0.0\nhdopMax 6.0\nhdopTicks 4\nsatsMin 0.0\nsatsMax 20.0\n"
                                  "satsTicks 4\nmuted false\nvolume 1.0\n"));
        // The text above has 32 lines, so this count checks the key table itself and not the
        // number of lines written.
        QCOMPARE(settingsFileKeys.size(), 36);
        c.outUnits = 1;
        c.altUnits = 1;
        c.timeFormat = 7; // outside its table: the value is empty
        const QByteArray metric = video_settings_text(c);
        // The leading newline ties the match to the start of a line, and the joined pair also
        // checks that the two keys stay neighbours.
        QVERIFY(metric.contains("\nspeedUnits km/h\naltUnits m\n"));
        QVERIFY(metric.contains("\ntimeFormat \n"));
    }

    void settings_file_path()
    {
        QCOMPARE(video_settings_file_path(false, QFileInfo(QStringLiteral("/v/FILE0001.MP4"))),
                 QStringLiteral("/v/FILE0001_settings.kvx"));
        // Only the last suffix is dropped: clip.x.mov keeps clip.x, and the dot in the folder name
        // plays no part.
        QCOMPARE(video_settings_file_path(false, QFileInfo(QStringLiteral("/v.d/clip.x.mov"))),
                 QStringLiteral("/v.d/clip.x_settings.kvx"));
        // For the default settings the file information is empty, and only the file name is
        // checked because the folder can differ between machines.
        QVERIFY(video_settings_file_path(true, QFileInfo()).endsWith(QStringLiteral("/default_settings.kvx")));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstGeotagCapture)
#include "tst_geotag_capture.moc"
