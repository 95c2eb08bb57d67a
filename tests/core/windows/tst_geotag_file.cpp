// The geotag file written and read back: the exact text, the import's cases (mph, the 100
// limit, missing videos, lines that do not match, files of many short lines) and round trips
// that give back the values as written.

#include "cpu_clock.h"
#include "geotag_file.h"
#include "geotags.h"

#include <QBuffer>
#include <QtTest>

namespace {

Geotag tag(int id, const QString &title, const QString &video, qint64 positionMs, float speed, double lat,
           double lon, float duration, qint64 ms)
{
    Geotag g;
    g.id = id;
    g.title = title;
    g.movieFile = QFileInfo(QStringLiteral("/videos/") + video);
    g.positionMs = positionMs;
    g.speed = speed;
    g.lat = lat;
    g.lon = lon;
    g.duration = duration;
    g.dateTime = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return g;
}

GeotagFileRead read_text(const QByteArray &text, const QString &folder, Geotag *out)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return read_geotag_file(&buffer, folder, out, kMaxGeotags);
}

const QByteArray kHeaderKmh = "ID\tGeoTag Name\tGeoTag Date\tGeoTag Time\tVideo Name\tVideo Point (sec)\t"
                              "Speed (km/h)\tLatitude (deg)\tLongitude (deg)\tVideo Duration (secs)\tmSeconds1970\n";
const QByteArray kHeaderMph = QByteArray(kHeaderKmh).replace("km/h", "mph");

} // namespace

class TstGeotagFile : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    Geotag read[kMaxGeotags];

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QFile video(folder.filePath(QStringLiteral("FILE0001.MP4")));
        QVERIFY(video.open(QIODevice::WriteOnly));
    }

    void export_text()
    {
        const Geotag tags[] = {
            tag(1, QStringLiteral("Exit\t12\nramp"), QStringLiteral("FILE0001.MP4"), 1234567, 88.5f, 48.858370,
                2.294481, 180.0f, 1700000000123),
            tag(2, QStringLiteral("Straße (mph)"), QStringLiteral("A\tB.MP4"), 12345600, 0.0f, -33.8568, -0.00001,
                59.94f, 1700000100000),
            tag(3, QString(), QStringLiteral("FILE0003.MP4"), 0, 120.0f, 0.0, 0.0, 60.0f, 0),
        };
        // Position, speed, latitude and longitude, duration: 4, 3, 12, 12 and 12 significant
        // digits, in exponent form where the general notation takes it.
        const QByteArray expected =
            kHeaderKmh
            + "1\tExit 12 ramp\t2023-11-14\t22:13:20\tFILE0001.MP4\t1235\t88.5\t48.85837\t2.294481\t180\t1700000000123\n"
            + QString::fromUtf8(
                  "2\tStraße (mph)\t2023-11-14\t22:15:00\tA B.MP4\t1.235e+04\t0\t-33.8568\t-1e-05\t59.9399986267\t1700000100000\n")
                  .toUtf8()
            + "3\tUntitled Event\t1970-01-01\t00:00:00\tFILE0003.MP4\t0\t120\t0\t0\t60\t0\n";
        QCOMPARE(geotag_file_text(tags, 3, 1, 1.0), expected);
        // In mph the header says so and speeds are converted.
        const QByteArray mph = geotag_file_text(tags, 1, 0, 0.621371);
        QVERIFY(mph.startsWith(kHeaderMph));
        QVERIFY(mph.contains("\t1235\t55\t48.85837\t"));
    }

    // A tag as a camera's track gives it: the numbers have the digits they are written with,
    // not the float's or the sum's tail, and read back as that geotag.
    void numbers_have_their_significant_digits()
    {
        const Geotag g = tag(1, QStringLiteral("Tag"), QStringLiteral("FILE0001.MP4"), 30000, 87.85888f, 48.133265,
                             11.598215000000001, 59.97f, 1700000000000);
        const QByteArray text = geotag_file_text(&g, 1, 1, 1.0);
        QVERIFY2(text.contains("\tFILE0001.MP4\t30\t87.9\t48.133265\t11.598215\t59.9700012207\t"), text.constData());
        const GeotagFileRead r = read_text(text, folder.path(), read);
        QCOMPARE(r.count, 1);
        QCOMPARE(r.skipped, 0);
        QCOMPARE(read[0].positionMs, qint64(30000));
        QCOMPARE(read[0].speed, 87.9f);
        QCOMPARE(read[0].lat, 48.133265);
        QCOMPARE(read[0].lon, 11.598215);
        QCOMPARE(read[0].duration, 59.97f);
        // Written again, the file is the same (its date in the time zone it was written in).
        read[0].dateTime = read[0].dateTime.toUTC();
        QCOMPARE(geotag_file_text(read, 1, 1, 1.0), text);
    }

    void import_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("firstSpeed");
        QTest::addColumn<bool>("missing");
        const QByteArray line = "1\tTag\t2023-11-14\t22:13:20\tFILE0001.MP4\t12.5\t50\t48.1\t11.5\t60\t1700000000000\n";
        QTest::newRow("km/h") << kHeaderKmh + line << 1 << 50.0f << false;
        QTest::newRow("mph header converts") << kHeaderMph + line << 1 << float(50.0f * 1.60934) << false;
        QTest::newRow("title with mph does not convert")
            << kHeaderKmh + QByteArray(line).replace("Tag", "mph zone") << 1 << 50.0f << false;
        QTest::newRow("title with (mph) does not convert")
            << kHeaderKmh + QByteArray(line).replace("Tag", "limit (mph)") << 1 << 50.0f << false;
        QByteArray many = kHeaderKmh;
        for (int i = 0; i < 150; ++i)
            many += line;
        QTest::newRow("150 rows keep 100") << many << 100 << 50.0f << false;
        QTest::newRow("exponent form is read")
            << kHeaderKmh + line + QByteArray(line).replace("\t12.5\t", "\t1.235e+04\t") << 2 << 50.0f << false;
        QTest::newRow("missing video") << kHeaderKmh + QByteArray(line).replace("FILE0001", "GONE") << 1 << 50.0f
                                       << true;
        QTest::newRow("empty") << QByteArray() << 0 << 0.0f << false;
        QTest::newRow("garbage") << QByteArray("\x00\xff\t\t\t\n\n", 7) << 0 << 0.0f << false;
    }

    void import()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, count);
        QFETCH(float, firstSpeed);
        QFETCH(bool, missing);
        // Whatever an earlier load left in the slots must not survive the import.
        for (Geotag &g : read) {
            g.block = 7;
            g.pointBlock = 7;
            g.pointIndex = 99;
            g.alt = 1234.0;
            g.hasAlt = true;
        }
        const GeotagFileRead r = read_text(text, folder.path(), read);
        QCOMPARE(r.count, count);
        QCOMPARE(!r.lastMissingVideo.isEmpty(), missing);
        if (missing)
            QCOMPARE(r.lastMissingVideo, QDir(folder.path()).absoluteFilePath(QStringLiteral("GONE.MP4")));
        if (count == 0)
            return;
        const Geotag &g = read[0];
        QCOMPARE(g.speed, firstSpeed);
        QCOMPARE(g.positionMs, qint64(12500));
        QCOMPARE(g.block, -1);
        QCOMPARE(g.pointBlock, -1);
        QCOMPARE(g.pointIndex, -1);
        QCOMPARE(g.alt, 0.0);
        QVERIFY(!g.hasAlt);
        QCOMPARE(g.dateTime.toMSecsSinceEpoch(), qint64(1700000000000));
    }

    void hostile_files_read_in_proportion_to_their_size()
    {
        // Up to 10 MB of lines built to make a pattern backtrack: long digit runs where a
        // number column stands, a line of tabs, a line longer than any the program writes,
        // many repeats of a line's start. The good line after them is still read, and the time
        // grows in proportion to the file.
        const QByteArray good = "1\tTag\t2023-11-14\t22:13:20\tFILE0001.MP4\t12.5\t50\t48.1\t11.5\t60\t1700000000000\n";
        QVector<int> counts;
        const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
            const auto part = [scale](int bytes) { return bytes / 8 * scale; };
            QByteArray text = kHeaderKmh;
            for (int i = 0; i < 3; ++i)
                text += "1\tT\tD\tT\tV\t" + QByteArray(part(1 << 20), '7') + "x\n";
            text += "1\tT\tD\tT\tV\t" + QByteArray(part(900000), '7') + "\t7\t7\t7\t7\t"
                    + QByteArray(part(100000), '7') + "x\n";
            text += QByteArray(part(1 << 20), '\t') + "\n";
            text += QByteArray(part(3 << 20), '8') + "\n";
            text += QByteArray("1\t2\t").repeated(part(150000)) + "\n";
            text += good;
            return [&, text] { counts << read_text(text, folder.path(), read).count; };
        });
        QVERIFY2(growth.proportional(), qPrintable(growth.text()));
        QCOMPARE(counts, QVector<int>(TimeGrowth::kRuns, 1));
        QCOMPARE(read[0].title, QStringLiteral("Tag"));
    }

    // A text file chosen by mistake: millions of short lines cost their bytes, not a line
    // buffer each. The reading reports its position once a block, and stops when told to.
    void short_lines_read_in_proportion_to_their_size()
    {
        const QByteArray good = "1\tTag\t2023-11-14\t22:13:20\tFILE0001.MP4\t12.5\t50\t48.1\t11.5\t60\t1700000000000\n";
        QByteArray text;
        QBuffer buffer;
        qint64 lastPosition = 0;
        int reports = 0;
        GeotagFileRead r;
        // An eighth of the lines timed against all of them; the checks below are of all.
        const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
            text = kHeaderKmh;
            for (int i = 0; i < (1 << 17) * scale; ++i)
                text += i % 2 ? "\n" : "x\r\n"; // 2.5 MB of lines of at most three bytes
            text += good;
            buffer.close();
            buffer.setBuffer(&text);
            buffer.open(QIODevice::ReadOnly);
            lastPosition = 0;
            reports = 0;
            return [&] {
                r = read_geotag_file(&buffer, folder.path(), read, kMaxGeotags, [&](qint64 position) {
                    lastPosition = position;
                    ++reports;
                    return true;
                });
            };
        });
        QVERIFY2(growth.proportional(), qPrintable(growth.text()));
        QCOMPARE(r.count, 1);
        QCOMPARE(r.skipped, 1 << 19);
        QVERIFY(!r.cancelled);
        QCOMPARE(lastPosition, qint64(text.size()));
        QVERIFY2(reports > 10 && reports < text.size() / 1000, qPrintable(QString::number(reports)));

        buffer.seek(0);
        r = read_geotag_file(&buffer, folder.path(), read, kMaxGeotags, [](qint64) { return false; });
        QVERIFY(r.cancelled);
        QCOMPARE(r.count, 0);
        QVERIFY(buffer.pos() < text.size());
    }

    // Each number written and the value it reads back as: the value the written digits hold.
    void round_trip_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("positionRead");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("latRead");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lonRead");
        QTest::addColumn<float>("speed");
        QTest::addColumn<float>("speedRead");
        QTest::addColumn<float>("duration");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << qint64(1234567) << qint64(1235000) << 48.85837 << 48.85837 << 2.294481
                               << 2.294481 << 88.5f << 88.5f << 180.0f << "Exit";
        QTest::newRow("long video, not whole seconds")
            << qint64(12345678) << qint64(12350000) << -33.856784123456789 << -33.8567841235 << 151.21529876543211
            << 151.215298765 << 123.456f << 123.0f << 14399.97f << "x";
        // Near the equator and the prime meridian the degrees take exponent form.
        QTest::newRow("small degrees") << qint64(2675) << qint64(2675) << 1e-5 << 1e-5 << -1e-7 << -1e-7 << 0.1f
                                       << 0.1f << 1.001f << "t";
        // 1.001 s times 1000 is 1000.9999999999999 in binary floating point: the position is rounded.
        QTest::newRow("position read just under its millisecond")
            << qint64(1001) << qint64(1001) << 1e-5 << 1e-5 << -1e-7 << -1e-7 << 0.1f << 0.1f << 1.001f << "t";
        QTest::newRow("non-ASCII title, speed in exponent form")
            << qint64(0) << qint64(0) << 35.6586 << 35.6586 << 139.7454 << 139.7454 << 1234.5f << 1230.0f << 59.94f
            << QString::fromUtf8("東京タワー — Straße");
    }

    void round_trip()
    {
        QFETCH(qint64, positionMs);
        QFETCH(qint64, positionRead);
        QFETCH(double, lat);
        QFETCH(double, latRead);
        QFETCH(double, lon);
        QFETCH(double, lonRead);
        QFETCH(float, speed);
        QFETCH(float, speedRead);
        QFETCH(float, duration);
        QFETCH(QString, title);
        Geotag g = tag(1, title, QStringLiteral("FILE0001.MP4"), positionMs, speed, lat, lon, duration,
                       1700000000123);
        const QByteArray text = geotag_file_text(&g, 1, 1, 1.0);
        const GeotagFileRead r = read_text(text, folder.path(), read);
        QCOMPARE(r.count, 1);
        QVERIFY(r.lastMissingVideo.isEmpty());
        QCOMPARE(read[0].title, title);
        QCOMPARE(read[0].positionMs, positionRead);
        QCOMPARE(read[0].lat, latRead);
        QCOMPARE(read[0].lon, lonRead);
        QCOMPARE(read[0].speed, speedRead);
        QCOMPARE(read[0].duration, duration);
        QCOMPARE(read[0].dateTime, g.dateTime);
        QCOMPARE(read[0].movieFile.fileName(), g.movieFile.fileName());
        // What was read is written as it was.
        read[0].dateTime = read[0].dateTime.toUTC();
        QCOMPARE(geotag_file_text(read, 1, 1, 1.0), text);
    }

    void round_trip_of_awkward_tags_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("titleRead");
        const QString longTitle = QString(1 << 20, QLatin1Char('a')) + QStringLiteral("tail");
        // A character outside the basic plane straddling the cut is dropped whole.
        const QString straddling = QString(4095, QLatin1Char('b')) + QString::fromUtf8("\xF0\x9F\x9A\x97")
                                   + QStringLiteral("c");
        QTest::newRow("clock never set: 1969") << QStringLiteral("t") << qint64(-86400000) << QStringLiteral("t");
        QTest::newRow("clock never set: year 1")
            << QStringLiteral("t") << qint64(-62135596800000) << QStringLiteral("t");
        QTest::newRow("NUL in the title")
            << QString::fromUtf8("Exit\0ramp", 9) << qint64(1700000000123) << QStringLiteral("Exit ramp");
        QTest::newRow("title over 1 MB is cut")
            << longTitle << qint64(1700000000123) << QString(4096, QLatin1Char('a'));
        QTest::newRow("cut between surrogates") << straddling << qint64(0) << QString(4095, QLatin1Char('b'));
    }
    void round_trip_of_awkward_tags()
    {
        QFETCH(QString, title);
        QFETCH(qint64, ms);
        QFETCH(QString, titleRead);
        const Geotag g = tag(3, title, QStringLiteral("FILE0001.MP4"), 2500, 42.0f, 48.1, 11.5, 60.0f, ms);
        const GeotagFileRead r = read_text(geotag_file_text(&g, 1, 1, 1.0), folder.path(), read);
        QCOMPARE(r.count, 1);
        QCOMPARE(r.skipped, 0);
        QCOMPARE(read[0].title, titleRead);
        QCOMPARE(read[0].dateTime.toMSecsSinceEpoch(), ms);
        QCOMPARE(read[0].positionMs, qint64(2500));
        QCOMPARE(read[0].speed, 42.0f);
    }

    void unreadable_lines_are_counted()
    {
        const QByteArray line = "1\tTag\t2023-11-14\t22:13:20\tFILE0001.MP4\t12.5\t50\t48.1\t11.5\t60\t1700000000000\n";
        const QByteArray text = kHeaderKmh + line + "\n  \r\n"                       // blank lines do not count
                                + QByteArray(line).replace("\t12.5\t", "\t1.235e\t") // exponent without digits
                                + QByteArray(line).replace("\tTag\t", "\t\t")        // empty title
                                + "no tabs at all\n" + "1\tT\tD\tT\tV\t" + QByteArray((1 << 20) + 10, '7')
                                + "\n" // longer than any line written
                                + QByteArray(line).replace("\r", "").replace("\n", "\r\n"); // CRLF reads
        const GeotagFileRead r = read_text(text, folder.path(), read);
        QCOMPARE(r.count, 2);
        QCOMPARE(r.skipped, 4);
    }
};

QTEST_GUILESS_MAIN(TstGeotagFile)
#include "tst_geotag_file.moc"
