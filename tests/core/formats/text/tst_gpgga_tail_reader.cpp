// NMEA text at the end of a video: the tail found from the first "$GPGGA," of the last 100,000
// bytes, RMC fixes paired with the GGA sentence of their own second in either order, times with
// and without a fraction, sentences the expressions refuse, bytes blanked, unreadable videos and
// values that must not stay from an earlier load.

#include "cache_folder.h"
#include "configuration.h"
#include "cpu_clock.h"
#include "gpgga_tail_reader.h"
#include "loaded_videos.h"
#include "nmea_fixtures.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "temp_tree.h"

#include <QtTest>

#include <memory>

using Expected = QVector<QVector<double>>; // per point: time, lat, lon, speed, sats, hdop, alt
Q_DECLARE_METATYPE(Expected)

namespace {

const QDateTime kStart(QDate(2021, 5, 13), QTime(8, 59, 56), Qt::UTC);

QByteArray hhmmss(int second, bool fraction)
{
    return QLocale::c().toString(kStart.addSecs(second), "HHmmss").toLatin1() + (fraction ? ".00" : "");
}

QByteArray rmc(int second, bool fraction = true, const QByteArray &lat = "4807.038,N", const char *status = "A")
{
    return with_nmea_checksum(
        "$GPRMC," + hhmmss(second, fraction) + "," + status + "," + lat + ",01131.000,W,022.4,084.4,"
        + QLocale::c().toString(kStart.addSecs(second), "ddMMyy").toLatin1() + ",003.1,W*00\r\n");
}

QByteArray gga(int second, const QByteArray &sats = "08", bool fraction = true)
{
    return with_nmea_checksum("$GPGGA," + hhmmss(second, fraction) + ",4807.038,N,01131.000,W,1," + sats + ",0."
                              + QByteArray::number(second % 10) + "," + QByteArray::number(500 + second)
                              + ".4,M,46.9,M,,*00\r\n");
}

double t(int second)
{
    return double(kStart.addSecs(second).toSecsSinceEpoch());
}

const double kLat = 48.0 + 7.038 / 60.0;
const double kLon = -(11.0 + 31.0 / 60.0);
const double kKmh = double(float(22.4f * 1.852));

QVector<double> point(int second, int ggaSecond = -1, double lat = kLat)
{
    if (ggaSecond < 0)
        return {t(second), lat, kLon, kKmh, 0, 0, 0};
    return {t(second), lat, kLon, kKmh, 8, double(float(ggaSecond % 10 / 10.0)), 500.4 + ggaSecond};
}

} // namespace

class TestGpggaTailReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tailTexts_data();
    void tailTexts();
    void tailWindow_data();
    void tailWindow();
    void unreadableVideoEndsNothing();
    void longDigitRunsStayLinear();

private:
    void check(const Expected &expected, int block = 0)
    {
        const MovieBlock &b = blocks[block];
        QCOMPARE(b.nPoints, expected.size());
        QCOMPARE(b.hasAlt && b.hasSats && b.hasHdop, !expected.isEmpty());
        for (int k = 0; k < expected.size(); ++k) {
            const QVector<double> &e = expected[k];
            QCOMPARE(double(b.time[k]), e[0]);
            QVERIFY2(qAbs(b.lat[k] - e[1]) < 1e-12, qPrintable(QString::number(k)));
            QVERIFY(qAbs(b.lon[k] - e[2]) < 1e-12);
            QCOMPARE(double(b.speed[k]), e[3]);
            QCOMPARE(double(b.sats[k]), e[4]);
            QCOMPARE(double(b.hdop[k]), e[5]);
            QCOMPARE(b.alt[k], e[6]);
        }
    }
    // Reads the one video of a folder; every point array holds 77 before.
    bool read(const QByteArray &bytes)
    {
        if (!tree_->write("v/a.MP4", bytes) || !load_video_names(tree_->dir("v"), {"a.MP4"}))
            return false;
        mark_points(0, 77.0);
        SilentProgress progress;
        load_gps_data_gpgga_tail(progress, 1);
        return true;
    }

    std::unique_ptr<TempTree> tree_;
};

void TestGpggaTailReader::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/", "v/"}));
    cacheFolder = tree_->path("cache");
    config.useCache = false;
}

void TestGpggaTailReader::tailTexts_data()
{
    QTest::addColumn<QByteArray>("tail"); // after a stretch of video bytes
    QTest::addColumn<Expected>("points");

    QTest::newRow("RMC then GGA each second: the first RMC lies before the text")
        << rmc(0) + gga(0) + rmc(1) + gga(1) + rmc(2) + gga(2) << Expected{point(1, 1), point(2, 2)};
    QTest::newRow("GGA then RMC each second: each fix its own second")
        << gga(0) + rmc(0) + gga(1) + rmc(1) + gga(2) + rmc(2) << Expected{point(0, 0), point(1, 1), point(2, 2)};
    QTest::newRow("times without a fraction")
        << gga(0, "08", false) + rmc(0, false) + gga(1, "08", false) + rmc(1, false)
        << Expected{point(0, 0), point(1, 1)};
    QTest::newRow("a GGA with a fraction for an RMC without") << gga(0) + rmc(0, false) << Expected{point(0, 0)};
    QTest::newRow("more RMC than GGA: zeros, not values of an earlier load")
        << gga(0) + rmc(0) + rmc(1) + rmc(2) << Expected{point(0, 0), point(1), point(2)};
    QTest::newRow("a GGA missing in the middle")
        << gga(0) + rmc(0) + rmc(1) + gga(2) + rmc(2) << Expected{point(0, 0), point(1), point(2, 2)};
    QTest::newRow("status V skipped") << gga(0) + rmc(0, true, "4807.038,N", "V") + gga(1) + rmc(1)
                                      << Expected{point(1, 1)};
    QTest::newRow("a one-digit satellite count refuses the GGA")
        << gga(0) + rmc(0) + gga(1, "8") + rmc(1) << Expected{point(0, 0), point(1)};
    QTest::newRow("south") << gga(0) + rmc(0, true, "4807.038,S") << Expected{point(0, 0, -kLat)};
    QTest::newRow("a byte from 0x80 inside a sentence blanks it")
        << gga(0) + rmc(0) + gga(1)
               + QByteArray(rmc(1)).replace("4807.", "48\xC3"
                                                     "\xA9"
                                                     "07.")
               + gga(2) + rmc(2)
        << Expected{point(0, 0), point(2, 2)};
    QTest::newRow("a backslash inside a sentence blanks it")
        << gga(0) + rmc(0) + QByteArray(rmc(1)).replace(",A,", ",A\\") << Expected{point(0, 0)};
    QTest::newRow("two GGA of one second: the first counts")
        << gga(0) + gga(0, "11") + rmc(0) << Expected{point(0, 0)};
    QTest::newRow("no RMC") << gga(0) + gga(1) << Expected();
    {
        // The last byte read ends the text: a sentence that ends the file loses its last digit.
        QByteArray last = rmc(1);
        last.chop(QByteArray(",003.1,W*hh\r\n").size());
        QTest::newRow("the file's last byte is not read")
            << gga(0) + rmc(0) + gga(1) + last << Expected{point(0, 0)};
    }
}

void TestGpggaTailReader::tailTexts()
{
    QFETCH(QByteArray, tail);
    QFETCH(Expected, points);
    QVERIFY(read(QByteArray(5000, '\x11') + tail));
    check(points);
}

void TestGpggaTailReader::tailWindow_data()
{
    QTest::addColumn<int>("fromEnd"); // where the first GGA starts, counted from the end of the file
    QTest::addColumn<int>("points");

    // The search starts 100,000 bytes before the end, less the text's length and one.
    QTest::newRow("100,000 bytes before the end") << 100000 << 2;
    QTest::newRow("100,008 bytes before the end") << 100008 << 2;
    QTest::newRow("100,009 bytes before the end: only the next GGA starts the text") << 100009 << 1;
    QTest::newRow("a file shorter than the window") << 3000 << 2;
}

void TestGpggaTailReader::tailWindow()
{
    QFETCH(int, fromEnd);
    QFETCH(int, points);
    // GGA 0 at the place given, then RMC 0, filler, GGA 1 and RMC 1 near the end.
    const QByteArray near = gga(1) + rmc(1) + "\n";
    QByteArray middle = gga(0) + rmc(0);
    middle += QByteArray(fromEnd - middle.size() - near.size(), 'x');
    QVERIFY(read(QByteArray(200000 - fromEnd, '\x11') + middle + near));
    QCOMPARE(blocks[0].nPoints, points);
    QCOMPARE(double(blocks[0].time[points - 1]), t(1));
    QCOMPARE(double(blocks[0].alt[points - 1]), 501.4);
}

void TestGpggaTailReader::unreadableVideoEndsNothing()
{
    // a: missing; b: a folder; c: no GGA in its tail; d: read, and cached.
    config.useCache = true;
    QVERIFY(tree_->make({"v/b.MP4/"}));
    QVERIFY(tree_->write("v/c.MP4", rmc(0) + QByteArray(100, 'y')));
    QVERIFY(tree_->write("v/d.MP4", QByteArray(300, 'z') + gga(0) + rmc(0)));
    QVERIFY(load_video_names(tree_->dir("v"), {"a.MP4", "b.MP4", "c.MP4", "d.MP4"}));
    SilentProgress progress;
    load_gps_data_gpgga_tail(progress, 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(blocks[i].nPoints, 0);
    check({point(0, 0)}, 3);
    QCOMPARE(QDir(cacheFolder).entryList(QDir::Files).size(), 1);
}

void TestGpggaTailReader::longDigitRunsStayLinear()
{
    // Up to 100,000 bytes of fields that the nested repetitions of both expressions could split
    // in every way: a backtracking engine would need hours.
    QVector<int> points;
    const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
        QByteArray text = "$GPGGA," + QByteArray(3750 * scale, '1') + ",$GPGGA,1";
        for (int k = 0; k < 1250 * scale; ++k)
            text += "x1";
        text += "\n$GPRMC,085956.00,A," + QByteArray(3750 * scale, '2') + "\n";
        return [&points, text] { points << gpgga_tail_points(gpgga_tail_text(text), kMaxPoints).size(); };
    });
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    QCOMPARE(points, QVector<int>(TimeGrowth::kRuns, 0));
}

QTEST_GUILESS_MAIN(TestGpggaTailReader)
#include "tst_gpgga_tail_reader.moc"
