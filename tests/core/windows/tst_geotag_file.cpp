// The geotag file written and read back: the exact text, the import's cases (mph, the 100
// limit, missing videos, lines that do not match, files of many short lines) and round trips
// without loss.

#include "cpu_clock.h"
#include "geotag_file.h"
#include "geotags.h"
#include "cpu_clock.h"

#include <QBuffer>
#include <QtTest>

namespace {

Geotag tag(int id, const QString &title, const QString &video, qint64 positionMs, float speed,
           double lat, double lon, float duration, qint64 ms)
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
            tag(1, QStringLiteral("Exit\t12\nramp"), QStringLiteral("FILE0001.MP4"), 1234567, 88.5f,
                48.858370, 2.294481, 180.0f, 1700000000123),
            tag(2, QStringLiteral("Straße (mph)"), QStringLiteral("A\tB.MP4"), 12345600, 0.0f,
                -33.8568, -0.00001, 59.94f, 1700000100000),
            tag(3, QString(), QStringLiteral("FILE0003.MP4"), 0, 120.0f, 0.0, 0.0, 60.0f, 0),
        };
        const QByteArray expected = kHeaderKmh
            + "1\tExit 12 ramp\t2023-11-14\t22:13:20\tFILE0001.MP4\t1234.567\t88.5\t48.85837\t2.294481\t180\t1700000000123\n"
            + QString::fromUtf8("2\tStraße (mph)\t2023-11-14\t22:15:00\tA B.MP4\t12345.600\t0\t-33.8568\t-0.00001\t59.94\t1700000100000\n").toUtf8()
            + "3\tUntitled Event\t1970-01-01\t00:00:00\tFILE0003.MP4\t0.000\t120\t0\t0\t60\t0\n";
        QCOMPARE(geotag_file_text(tags, 3, 1, 1.0), expected);
        // In mph the header says so and speeds are converted.
        const QByteArray mph = geotag_file_text(tags, 1, 0, 0.621371);
        QVERIFY(mph.startsWith(kHeaderMph));
        QVERIFY(mph.contains("\t1234.567\t54.991333\t"));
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
        QTest::newRow("exponent line is skipped")
            << kHeaderKmh + QByteArray(line).replace("\t12.5\t", "\t1.235e+04\t") + line << 1 << 50.0f << false;
        QTest::newRow("missing video")
            << kHeaderKmh + QByteArray(line).replace("FILE0001", "GONE") << 1 << 50.0f << true;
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

    void round_trip_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<float>("speed");
        QTest::addColumn<float>("duration");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << qint64(1234567) << 48.85837 << 2.294481 << 88.5f << 180.0f << "Exit";
        QTest::newRow("long video, not whole seconds")
            << qint64(12345678) << -33.856784123456789 << 151.21529876543211 << 123.456f << 14399.97f << "x";
        QTest::newRow("truncation-prone position") << qint64(2675) << 1e-5 << -1e-7 << 0.1f << 1.001f << "t";
        // 1.001 s times 1000 is 1000.9999999999999 in binary floating point: the position is rounded.
        QTest::newRow("position read just under its millisecond") << qint64(1001) << 1e-5 << -1e-7 << 0.1f << 1.001f
                                                                   << "t";
        QTest::newRow("non-ASCII title") << qint64(0) << 35.6586 << 139.7454 << 1234.5f << 59.94f
                                         << QString::fromUtf8("東京タワー — Straße");
    }

    void round_trip()
    {
        QFETCH(qint64, positionMs);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(float, speed);
        QFETCH(float, duration);
        QFETCH(QString, title);
        Geotag g = tag(1, title, QStringLiteral("FILE0001.MP4"), positionMs, speed, lat, lon, duration,
                       1700000000123);
        const GeotagFileRead r = read_text(geotag_file_text(&g, 1, 1, 1.0), folder.path(), read);
        QCOMPARE(r.count, 1);
        QVERIFY(r.lastMissingVideo.isEmpty());
        QCOMPARE(read[0].title, title);
        QCOMPARE(read[0].positionMs, positionMs);
        QCOMPARE(read[0].lat, lat);
        QCOMPARE(read[0].lon, lon);
        QCOMPARE(read[0].speed, speed);
        QCOMPARE(read[0].duration, duration);
        QCOMPARE(read[0].dateTime, g.dateTime);
        QCOMPARE(read[0].movieFile.fileName(), g.movieFile.fileName());
    }

    void round_trip_of_awkward_tags_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("titleRead");
        const QString longTitle = QString(1 << 20, QLatin1Char('a')) + QStringLiteral("tail");
        // A character outside the basic plane straddling the cut is dropped whole.
        const QString straddling = QString(4095, QLatin1Char('b')) + QString::fromUtf8("\xF0\x9F\x9A\x97") + QStringLiteral("c");
        QTest::newRow("clock never set: 1969") << QStringLiteral("t") << qint64(-86400000) << QStringLiteral("t");
        QTest::newRow("clock never set: year 1") << QStringLiteral("t") << qint64(-62135596800000) << QStringLiteral("t");
        QTest::newRow("NUL in the title") << QString::fromUtf8("Exit\0ramp", 9) << qint64(1700000000123)
                                          << QStringLiteral("Exit ramp");
        QTest::newRow("title over 1 MB is cut") << longTitle << qint64(1700000000123)
                                                << QString(4096, QLatin1Char('a'));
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
        const QByteArray text = kHeaderKmh + line + "\n  \r\n"                  // blank lines do not count
            + QByteArray(line).replace("\t12.5\t", "\t1.235e+04\t")           // exponent
            + QByteArray(line).replace("\tTag\t", "\t\t")                      // empty title
            + "no tabs at all\n"
            + "1\tT\tD\tT\tV\t" + QByteArray((1 << 20) + 10, '7') + "\n"  // longer than any line written
            + QByteArray(line).replace("\r", "").replace("\n", "\r\n");     // CRLF reads
        const GeotagFileRead r = read_text(text, folder.path(), read);
        QCOMPARE(r.count, 2);
        QCOMPARE(r.skipped, 4);
    }

    void plain_decimals()
    {
        QCOMPARE(plain_decimal(12345.6f), QStringLiteral("12345.6"));
        QCOMPARE(plain_decimal(1e-7), QStringLiteral("0.0000001"));
        QCOMPARE(plain_decimal(-2.5e20), QStringLiteral("-250000000000000000000"));
        QCOMPARE(plain_decimal(0.0), QStringLiteral("0"));
        QCOMPARE(plain_decimal(qQNaN()), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TstGeotagFile)
#include "tst_geotag_file.moc"
