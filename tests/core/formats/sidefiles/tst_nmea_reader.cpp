// NMEA side files: fixes, altitudes, G-forces, the video-by-video run and its results.

#include "cpu_clock.h"
#include "gps_points.h"
#include "hostile_nmea.h"
#include "loaded_videos.h"
#include "nmea_fixtures.h"
#include "nmea_reader.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "side_file_lines.h"
#include "temp_tree.h"

#include <QDateTime>
#include <QTextCodec>
#include <QLocale>
#include <QtEndian>
#include <QtTest>

namespace {

// Not a value that the logs in these tests produce, so an element still holding it was not written
// by the reader. The int time array holds it as int(kMarker), -555.
constexpr double kMarker = -555.0;

// The base sentence of most cases. Other logs are made by replacing one field of it, which changes
// the checksum, so with_nmea_checksum is applied afterwards; otherwise the row would test a
// damaged sentence instead of the changed field.
const QByteArray kRmc = "$GPRMC,123456.00,A,4807.038,N,01131.000,W,022.4,084.4,230324,003.1,W*57";
constexpr int kRmcTime = 1711197296; // 2024-03-23 12:34:56 UTC
// Fields are degrees and minutes run together: 4807.038 is 48 + 7.038 / 60 = 48.1173.
constexpr double kRmcLat = 48.1173;
// 01131.000 is 11 + 31 / 60 = 11.516667, negative because the hemisphere is W.
constexpr double kRmcLon = -11.516667;
// The sentence gives knots and the block holds km/h: 22.4 * 1.852 = 41.4848.
constexpr float kRmcSpeed = 41.4848f;

// One expected point: time in seconds since 1970 UTC, signed degrees with south and west negative,
// speed in km/h.
struct Fix {
    int time;
    double lat, lon;
    float speed;
};

struct Companion { // what a fix carries besides its position
    double alt;
    int sats;
    float hdop;
};

// Expected values as the block stores them, after the reader's shift of Z, not as the log writes
// them.
struct Gforce {
    float x, y, z;
};

// One video "CLIP.MP4" whose side file "CLIP.nmea" holds log; returns the reader's result.
// Writes log as the side file of the first of two videos and marks both blocks' points.
bool stage_one(TempTree &tree, const QByteArray &log)
{
    // The name list is loaded after the side file is on disk, and the marks come last, so that
    // nothing done while staging can overwrite them before the reader runs.
    if (!tree.write("CLIP.nmea", log) || !load_video_names(tree.dir(), {"CLIP.MP4", "NEXT.MP4"}))
        return false;
    mark_points(0, kMarker);
    // The second block is marked as well although read_staged asks for one video only; its
    // elements must stay as they are.
    mark_points(1, kMarker);
    return true;
}

// Kept apart from stage_one so that hostileLogReadsQuickly can time the reading without the
// writing of the file.
int read_staged(TempTree &tree)
{
    ScriptedProgress progress;
    return load_gps_data_nmea(progress, tree.dir(), 1);
}

int read_one(TempTree &tree, const QByteArray &log)
{
    // -99 is none of the results these tests expect from the reader (0, 1 and -1), so a failed
    // staging shows up in the caller's QCOMPARE instead of passing for a result.
    return stage_one(tree, log) ? read_staged(tree) : -99;
}

// An absolute tolerance, because the expected degrees are written with about six decimals;
// QCOMPARE's relative comparison of doubles is far stricter than that.
bool near(double a, double b, double tolerance = 1e-6)
{
    return qAbs(a - b) < tolerance;
}


// Writes an angle as NMEA does, without its sign: -33.9 with two degree digits gives 33 and 0.9 *
// 60, so "3354.00000". The caller adds the hemisphere letter. Five decimals of a minute are about
// 1.7e-7 degrees, which keeps the rounding below the 1e-6 that longDrive allows.
QByteArray ddmm(double degrees, int degreeDigits)
{
    const double a = qAbs(degrees);
    const int d = int(a);
    // Both parts are padded to a fixed width because the reader can tell degrees from minutes only
    // by position: 5 minutes must be "05.00000", and a longitude of 9 degrees "009".
    return QByteArray::number(d).rightJustified(degreeDigits, '0')
           + QByteArray::number((a - d) * 60.0, 'f', 5).rightJustified(8, '0');
}

// One ".3gf" record of ten bytes, big-endian: the time in milliseconds, then Z, X and Y in that
// order. Z comes first in the record, unlike in the $GSENSOR lines, where it is last.
QByteArray g3gf(quint32 timeMs, qint16 z, qint16 x, qint16 y)
{
    char buf[10];
    qToBigEndian<quint32>(timeMs, buf);
    qToBigEndian<qint16>(z, buf + 4);
    qToBigEndian<qint16>(x, buf + 6);
    qToBigEndian<qint16>(y, buf + 8);
    // The length is passed because the record is binary: a small number has zero bytes, and a copy
    // made up to the first zero would cut it short.
    return QByteArray(buf, sizeof buf);
}

} // namespace

// QFETCH and addColumn need these types known to the meta-type system, and the macro has to stand
// at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(QVector<Fix>)
Q_DECLARE_METATYPE(QVector<Companion>)
Q_DECLARE_METATYPE(QVector<Gforce>)

class TestNmeaReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in this order and takes the rows of a slot from the one of
    // the same name with "_data" added, so the two must be renamed together. The blocks are global
    // and outlive a slot, so each test stages its own state before it reads.
    void fixes_data();
    void fixes();
    void altitudes_data();
    void altitudes();
    void gforces_data();
    void gforces();
    void ruleOrder_data();
    void ruleOrder();
    void videos_data();
    void videos();
    void countZeroTouchesNothing();
    void fullBlock_data();
    void fullBlock();
    void longDrive();
    void textEncodings_data();
    void textEncodings();
    void unreadableSideFilesAreNamed();
    void hostileLogReadsQuickly();
};

void TestNmeaReader::fixes_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QVector<Fix>>("fixes");

    const Fix rmc{kRmcTime, kRmcLat, kRmcLon, kRmcSpeed};
    QTest::newRow("valid RMC") << kRmc + "\n" << QVector<Fix>{rmc};
    // The talker letters are part of the checksum, so it is computed anew after GP becomes GN.
    QTest::newRow("GNRMC") << with_nmea_checksum(QByteArray(kRmc).replace("$GP", "$GN")) + "\n"
                           << QVector<Fix>{rmc};
    // A sentence whose checksum does not match was damaged on its way: no fix. Many receivers
    // and cameras write none, and such a sentence is read.
    const QByteArray body = kRmc.mid(1, kRmc.indexOf('*') - 1);
    // The body is what stands between "$" and "*", the part that the checksum covers. The next two
    // rows reuse it with a false checksum and with none.
    QTest::newRow("checksum that matches") << nmea_sentence(body) + "\n" << QVector<Fix>{rmc};
    QTest::newRow("checksum that does not match") << "$" + body + "*00\n" << QVector<Fix>{};
    QTest::newRow("no checksum is still read") << "$" + body + "\n" << QVector<Fix>{rmc};
    // 3351.2345 S is -(33 + 51.2345 / 60) = -33.853908. The empty course field must not keep the
    // sentence from being read.
    QTest::newRow("south and east, no course")
        << QByteArray("$GPRMC,000000,A,3351.2345,S,15112.3456,E,0.0,,010124,,,A*43\n")
        << QVector<Fix>{{1704067200, -33.853908, 151.20576, 0.0f}};
    // One knot is 1.852 km/h, so this row shows the conversion factor directly.
    QTest::newRow("GNRMC south and east")
        << QByteArray("$GNRMC,000000.000,A,3351.2345,S,15112.3456,E,1.00,,010124,,,A*72\n")
        << QVector<Fix>{{1704067200, -33.853908, 151.20576, 1.852f}};
    // A void sentence still makes a point, so the track has no gap in time. With no earlier fix to
    // take a position from, latitude, longitude and speed are 0.
    QTest::newRow("void before any fix")
        << QByteArray("$GPRMC,123456.00,V,,,,,,,230324,,,N*7E\n") << QVector<Fix>{{kRmcTime, 0.0, 0.0, 0.0f}};
    // The second point has its own time but repeats the values of the fix before it, so the reader
    // must carry the last position and speed from one sentence to the next.
    QTest::newRow("void after a fix keeps its position and speed")
        << kRmc + "\n$GPRMC,123457.00,V,,,,,,,230324,,,N*7F\n"
        << QVector<Fix>{rmc, {kRmcTime + 1, kRmcLat, kRmcLon, kRmcSpeed}};
    // The void rows above leave the position fields empty. Here they are filled in, and the
    // sentence gives no point at all, not even one with the last position.
    QTest::newRow("void with a position but no date before it is ignored")
        << QByteArray("$GPRMC,123457.00,V,4807.038,N,01131.000,W,,,230324,,,N\n") << QVector<Fix>{};
    // A date or time that cannot be converted costs the fix its time only: position and speed are
    // kept and the time reads 0.
    QTest::newRow("day 00: time 0") << with_nmea_checksum(QByteArray(kRmc).replace("230324", "000324")) + "\n"
                                    << QVector<Fix>{{0, kRmcLat, kRmcLon, kRmcSpeed}};
    QTest::newRow("four digits of fraction: time 0")
        << with_nmea_checksum(QByteArray(kRmc).replace("123456.00", "123456.0000")) + "\n"
        << QVector<Fix>{{0, kRmcLat, kRmcLon, kRmcSpeed}};
    QTest::newRow("whole seconds") << with_nmea_checksum(QByteArray(kRmc).replace("123456.00", "123456")) + "\n"
                                   << QVector<Fix>{rmc};
    // A signed 32-bit count of seconds ends in January 2038. The date itself is valid, so this
    // gives -1 and not the 0 of a date or time that does not convert.
    QTest::newRow("2039 does not fit 32 bits: bad time")
        << with_nmea_checksum(QByteArray(kRmc).replace("230324", "010139")) + "\n"
        << QVector<Fix>{{-1, kRmcLat, kRmcLon, kRmcSpeed}};
    // Status A with an empty latitude is dropped, whereas a void sentence with empty fields makes
    // a point: the status letter decides which form is expected.
    QTest::newRow("empty position: no fix")
        << QByteArray("$GPRMC,123456.00,A,,N,01131.000,W,022.4,084.4,230324,,\n") << QVector<Fix>{};
    QTest::newRow("other sentences ignored")
        << QByteArray("$GNGGA,123456.00,4807.038,N,01131.000,W,1,08,0.9,545.4,M,46.9,M,,*6F\n"
                      "$GPVTG,084.4,T,,M,022.4,N,041.5,K,A*2F\n$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*39\n")
        << QVector<Fix>{};
    // The second fix is two seconds later, not one: the reader must take the times from the
    // sentences and not count lines.
    QTest::newRow("Windows line ends") << kRmc + "\r\n"
                                              + with_nmea_checksum(QByteArray(kRmc).replace("123456", "123458"))
                                              + "\r\n"
                                       << QVector<Fix>{rmc, {kRmcTime + 2, kRmcLat, kRmcLon, kRmcSpeed}};
    // Three ways of dividing sentences in one log: a space inside a line, a lone carriage return,
    // and the end of the file, where the last sentence has no line end.
    QTest::newRow("two sentences on one line, old Mac line end")
        << kRmc + " " + with_nmea_checksum(QByteArray(kRmc).replace("123456", "123457")) + "\r"
               + with_nmea_checksum(QByteArray(kRmc).replace("123456", "123458"))
        << QVector<Fix>{rmc,
                        {kRmcTime + 1, kRmcLat, kRmcLon, kRmcSpeed},
                        {kRmcTime + 2, kRmcLat, kRmcLon, kRmcSpeed}};
    // The first 11 characters of kRmc, a zero byte, then the rest of kRmc: without that byte the
    // line would be a whole sentence and give a second fix. The length 12 is passed because a
    // plain literal would end at the zero byte.
    QTest::newRow("line cut at a zero byte") << QByteArray("$GPRMC,1234\0", 12) + kRmc.mid(11) + "\n" + kRmc + "\n"
                                             << QVector<Fix>{rmc};
    // The sentence behind the 70000 characters is valid and one second later. If the reader cut
    // the line into pieces and took the last piece for a new line, it would show up as an
    // additional fix.
    QTest::newRow("overlong line: its tail is skipped, not read as a line")
        << QByteArray(70000, 'x') + with_nmea_checksum(QByteArray(kRmc).replace("123456", "123457")) + "\n" + kRmc
        << QVector<Fix>{rmc};
    // The first two bytes are also the UTF-16LE mark of textEncodings_data, so the input may be
    // taken for encoded text; either way it must end without a fix and with result 0.
    QTest::newRow("binary garbage") << QByteArray("\xff\xfe$GPRMC,\x80\x81\n\x01\x02\x03", 15) << QVector<Fix>{};
    // Numbers too large for their field convert to infinity: they read as 0, like any field
    // that does not convert.
    QTest::newRow("latitude of 400 digits: 0")
        << with_nmea_checksum(QByteArray(kRmc).replace("4807.038", QByteArray(400, '4'))) + "\n"
        << QVector<Fix>{{kRmcTime, 0.0, kRmcLon, kRmcSpeed}};
    // 10 to the 50th fits a double but not a float, whose largest value is about 3.4e38. The 400
    // digits of the row above exceed a double too, so the two rows reach different limits.
    QTest::newRow("knots beyond a float: 0")
        << with_nmea_checksum(QByteArray(kRmc).replace("022.4", "1" + QByteArray(50, '0') + ".4")) + "\n"
        << QVector<Fix>{{kRmcTime, kRmcLat, kRmcLon, 0.0f}};
}

void TestNmeaReader::fixes()
{
    QFETCH(QByteArray, log);
    QFETCH(QVector<Fix>, fixes);

    TempTree tree;
    // A log without a single fix is no failure either: the result is 0 and the block has no
    // points.
    QCOMPARE(read_one(tree, log), 0);

    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, fixes.size());
    for (int k = 0; k < fixes.size(); ++k) {
        QCOMPARE(b.time[k], fixes[k].time);
        QVERIFY2(near(b.lat[k], fixes[k].lat), qPrintable(QString::number(b.lat[k], 'f', 8)));
        QVERIFY2(near(b.lon[k], fixes[k].lon), qPrintable(QString::number(b.lon[k], 'f', 8)));
        QVERIFY2(near(b.speed[k], fixes[k].speed, 1e-4), qPrintable(QString::number(b.speed[k])));
    }
    // The element just after the last point keeps its mark, so nothing was written beyond nPoints.
    // For a log without fixes this looks at element 0.
    QCOMPARE(b.time[fixes.size()], int(kMarker));
    // Distances and bearings are the post-processing's.
    QCOMPARE(b.dist[0], kMarker);
    QCOMPARE(b.bearing[0], kMarker);
}

void TestNmeaReader::altitudes_data()
{
    // The flags column is one value for altitude, satellites and HDOP, since a single GGA brings
    // the three together.
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QVector<Companion>>("perFix");
    QTest::addColumn<bool>("flags");

    const QByteArray gga = "$GPGGA,123456.00,4807.038,N,01131.000,W,1,08,0.9,545.4,M,46.9,M,,*71";
    const QByteArray rmc2 = with_nmea_checksum(QByteArray(kRmc).replace("123456", "123457"));
    // Each field differs from gga, so a fix that received the values of the wrong sentence fails
    // on altitude, satellites and HDOP alike.
    const QByteArray gga2 = with_nmea_checksum(
        QByteArray(gga).replace("123456", "123457").replace("545.4", "546.0").replace(",08,", ",09,").replace("0.9", "1.1"));
    const Companion first{545.4, 8, 0.9f};
    const Companion second{546.0, 9, 1.1f};
    const Companion none{0.0, 0, 0.0f};

    // A GGA and an RMC are matched by their time, in whichever order the receiver writes them. The
    // reader therefore has to fill in a fix already stored as well as hold a GGA back for a fix
    // yet to come.
    QTest::newRow("RMC then GGA of its time") << kRmc + "\n" + gga + "\n" + rmc2 + "\n" + gga2 + "\n"
                                              << QVector<Companion>{first, second} << true;
    QTest::newRow("GGA then RMC of its time") << gga + "\n" + kRmc + "\n" + gga2 + "\n" + rmc2 + "\n"
                                              << QVector<Companion>{first, second} << true;
    // The GGA is of 12:34:57 and the only fix of 12:34:56. It must not fall back on the fix before
    // it, so the fix has zeros and the flags stay false.
    QTest::newRow("GGA of another time is on no fix") << kRmc + "\n" + gga2 + "\n"
                                                      << QVector<Companion>{none} << false;
    // The receiver's GGA of a second without an RMC of that second still belongs to the track.
    const QByteArray ggaBetween = with_nmea_checksum(QByteArray(gga).replace("123456.00", "123456.50"));
    QTest::newRow("GGA whose time no fix has is on the next fix") << kRmc + "\n" + ggaBetween + "\n" + rmc2 + "\n"
                                                                  << QVector<Companion>{none, first} << true;
    // Both sentences are candidates for the fix of 12:34:57: the one of 56.50 is waiting for a
    // next fix and the other has its exact time. The exact one comes last and replaces 545.4 with
    // 546.0.
    QTest::newRow("GGA whose time no fix has, then the GGA of the next fix")
        << ggaBetween + "\n" + rmc2 + "\n" + gga2 + "\n"
        << QVector<Companion>{second} << true;
    // The point of a void sentence takes altitude, satellites and HDOP like any other, although
    // its position is 0.
    QTest::newRow("GGA of a void fix") << "$GPRMC,123456.00,V,,,,,,,230324,,,N*7E\n" + gga + "\n"
                                       << QVector<Companion>{first} << true;
    QTest::newRow("GGA without geoid separation is ignored")
        << kRmc + "\n" + with_nmea_checksum(QByteArray(gga).replace("46.9,M", ",M")) + "\n"
        << QVector<Companion>{none} << false;
    QTest::newRow("GGA with negative altitude is ignored")
        << kRmc + "\n" + with_nmea_checksum(QByteArray(gga).replace("545.4", "-5.4")) + "\n"
        << QVector<Companion>{none} << false;
    // GGA sentences alone carry a position but make no points; only an RMC opens one.
    QTest::newRow("only GGA: no points") << gga + "\n" + gga2 + "\n" << QVector<Companion>{} << false;
}

void TestNmeaReader::altitudes()
{
    QFETCH(QByteArray, log);
    QFETCH(QVector<Companion>, perFix);
    QFETCH(bool, flags);

    TempTree tree;
    QCOMPARE(read_one(tree, log), 0);

    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, perFix.size());
    for (int k = 0; k < perFix.size(); ++k) {
        QCOMPARE(b.alt[k], perFix[k].alt);
        QCOMPARE(b.sats[k], perFix[k].sats);
        QCOMPARE(b.hdop[k], perFix[k].hdop);
    }
    // Values held for a fix that did not come must not be written into the element after the last
    // point.
    QCOMPARE(b.alt[perFix.size()], kMarker);
    QCOMPARE(b.hasAlt, flags);
    QCOMPARE(b.hasSats, flags);
    QCOMPARE(b.hasHdop, flags);
}

void TestNmeaReader::gforces_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QVector<Gforce>>("perFix");

    const QByteArray rmc2 = with_nmea_checksum(QByteArray(kRmc).replace("123456", "123457"));
    // Z of 985 comes out as 5, which is 980 less, while the 1.00 of the first line is kept. X and
    // Y are taken as written. The second line belongs to the second fix because it stands after
    // the first one.
    QTest::newRow("values belong to the next fix")
        << "$GSENSOR,0.01,-0.02,1.00\n" + kRmc + "\n$GSENSORD,12,-5,985\n" + rmc2 + "\n"
        << QVector<Gforce>{{0.01f, -0.02f, 1.00f}, {12.0f, -5.0f, 5.0f}};
    // The values of 1, 2, 3 are overwritten, not averaged or summed. The line also has a plus sign
    // and a number without a digit before its point.
    QTest::newRow("last line before a fix stays") << "$GSENSOR,1,2,3\n$GSENSOR,+4,.5,-6.25\n" + kRmc + "\n"
                                                  << QVector<Gforce>{{4.0f, 0.5f, -6.25f}};
    // The upper side of the rule that shifts Z: 100 itself is still taken as it is.
    QTest::newRow("Z of exactly 100 is kept") << "$GSENSOR,0,0,100\n" + kRmc + "\n"
                                              << QVector<Gforce>{{0.0f, 0.0f, 100.0f}};
    // The sign makes no difference: both 10 to the 50th and its negative read as 0, and Z on the
    // same line is still taken.
    QTest::newRow("values beyond a float: 0")
        << "$GSENSOR,1" + QByteArray(50, '0') + ",-1" + QByteArray(50, '0') + ",2\n" + kRmc + "\n"
        << QVector<Gforce>{{0.0f, 0.0f, 2.0f}};
}

void TestNmeaReader::gforces()
{
    QFETCH(QByteArray, log);
    QFETCH(QVector<Gforce>, perFix);

    TempTree tree;
    QCOMPARE(read_one(tree, log), 0);

    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, perFix.size());
    for (int k = 0; k < perFix.size(); ++k) {
        QCOMPARE(b.gforceX[k], perFix[k].x);
        QCOMPARE(b.gforceY[k], perFix[k].y);
        QCOMPARE(b.gforceZ[k], perFix[k].z);
    }
    // Each log here has a G-sensor line before its first fix, so the flag is expected in every
    // row.
    QVERIFY(b.hasGforce);
}

void TestNmeaReader::ruleOrder_data()
{
    QTest::addColumn<QStringList>("files"); // each holds the same one-fix log
    QTest::addColumn<QString>("chosen");

    // The extension outranks the closeness of the name: FILE0001.gps lacks the A of the video and
    // still wins over two files that have it.
    QTest::newRow(".gps first") << QStringList{"FILE0001A.txt", "FILE0001.gps", "FILE0001A.nmea"} << "FILE0001.gps";
    QTest::newRow(".txt before .LOG") << QStringList{"FILE0001A.LOG", "FILE0001A.txt"} << "FILE0001A.txt";
    // The side file may be named after the whole video name, extension included, as in
    // FILE0001A.MP4.nmea.
    QTest::newRow("whole name .nmea before .dat")
        << QStringList{"FILE0001A.dat", "FILE0001A.MP4.nmea"} << "FILE0001A.MP4.nmea";
    // With the same extension, the name without the trailing letter comes before the full stem.
    QTest::newRow("prefix number before stem .nmea")
        << QStringList{"FILE0001A.nmea", "FILE0001.nmea"} << "FILE0001.nmea";
    QTest::newRow(".dat before .gpx") << QStringList{"FILE0001A.gpx", "FILE0001A.dat"} << "FILE0001A.dat";
}

void TestNmeaReader::ruleOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);

    TempTree tree;
    for (const QString &file : files)
        QVERIFY(tree.write(file, kRmc + "\n"));
    QVERIFY(load_video_names(tree.dir(), {"FILE0001A.MP4"}));
    ScriptedProgress progress;

    QCOMPARE(load_gps_data_nmea(progress, tree.dir(), 1), 0);
    // The files have equal contents, so the points cannot tell which one was read; only the path
    // kept in the block does.
    QCOMPARE(blocks[0].gpsFile.absoluteFilePath(), tree.path(chosen));
    QCOMPARE(blocks[0].nPoints, 1);
}

void TestNmeaReader::videos_data()
{
    QTest::addColumn<QStringList>("files"); // "name=content"; a name ending "/" is a folder
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<int>("result");
    QTest::addColumn<QVector<int>>("steps");
    QTest::addColumn<QVector<int>>("points");  // nPoints per video afterwards (99: untouched)
    QTest::addColumn<QStringList>("gpsFiles"); // per video, "" when none was set
    QTest::addColumn<int>("blocksLeft");

    const QString fix = QString::fromLatin1(kRmc);
    // Three videos are loaded but count is 2, so the third keeps its 99. V1 holds the same
    // sentence twice and gets two points: equal fixes are not merged.
    QTest::newRow("all read") << QStringList{"V0.nmea=" + fix, "V1.nmea=" + fix + "\n" + fix} << 2 << -1 << 0
                              << QVector<int>{0, 1} << QVector<int>{1, 2, 99}
                              << QStringList{"V0.nmea", "V1.nmea", ""} << 2;
    // The missing file of V1 ends the run before a step is reported for it, so steps has 0 only,
    // and V2 is not reached although its file exists. V0 keeps its point and nBlocks is not
    // lowered.
    QTest::newRow("a video without side file stops the run")
        << QStringList{"V0.nmea=" + fix, "V2.nmea=" + fix} << 3 << -1 << -1 << QVector<int>{0}
        << QVector<int>{1, 99, 99} << QStringList{"V0.nmea", "", ""} << 3;
    // Result 1 tells the caller that the log is of the other kind. The chosen file is already set
    // in the block, but nPoints is left alone and the videos after it are not visited.
    QTest::newRow("Nexar log first: 1, nPoints kept")
        << QStringList{"V0.txt=t0 = 1700000000\n u 0.001\n1,1000,0,0,0,0,0\n", "V1.nmea=" + fix} << 2 << -1 << 1
        << QVector<int>{0} << QVector<int>{99, 99} << QStringList{"V0.txt", ""} << 2;
    // The fix before the "t0 = " line is not counted: nPoints is written only once a file has been
    // read to its end, so V1 still has 99.
    QTest::newRow("Nexar line after fixes")
        << QStringList{"V0.nmea=" + fix, "V1.txt=" + fix + "\nt0 = 1700000000\n"} << 2 << -1 << 1
        << QVector<int>{0, 1} << QVector<int>{1, 99} << QStringList{"V0.nmea", "V1.txt"} << 2;
    QTest::newRow("\"t0=\" without the space is no Nexar log")
        << QStringList{"V0.txt=t0=1700000000\n" + fix} << 1 << -1 << 0 << QVector<int>{0} << QVector<int>{1}
        << QStringList{"V0.txt"} << 1;
    // The step of the third video is the one that reports the cancel. Its side file is already set
    // by then, but its points are not, and nBlocks drops to 2, the number of videos read in full.
    // A cancel is still result 0.
    QTest::newRow("cancel at the third video")
        << QStringList{"V0.nmea=" + fix, "V1.nmea=" + fix, "V2.nmea=" + fix, "V3.nmea=" + fix} << 4 << 2 << 0
        << QVector<int>{0, 1, 2} << QVector<int>{1, 1, 99, 99} << QStringList{"V0.nmea", "V1.nmea", "V2.nmea", ""}
        << 2;
    // A GPX file is found by the same search but holds no NMEA sentences: nPoints becomes 0,
    // unlike the 99 that stays when a file cannot be opened.
    QTest::newRow("GPX side file gives no points, the run goes on")
        << QStringList{"V0.gpx=<gpx><trkpt lat=\"1\" lon=\"2\"/></gpx>", "V1.nmea=" + fix} << 2 << -1 << 0
        << QVector<int>{0, 1} << QVector<int>{0, 1} << QStringList{"V0.gpx", "V1.nmea"} << 2;
    // The folder is chosen by its name and fails only when it is opened. nPoints is left at 99,
    // the step is still reported, and the next video is read.
    QTest::newRow("a folder named like a side file cannot be read")
        << QStringList{"V0.nmea/", "V1.nmea=" + fix} << 2 << -1 << 0 << QVector<int>{0, 1} << QVector<int>{99, 1}
        << QStringList{"V0.nmea", "V1.nmea"} << 2;
}

void TestNmeaReader::videos()
{
    QFETCH(QStringList, files);
    QFETCH(int, count);
    QFETCH(int, cancelAt);
    QFETCH(int, result);
    QFETCH(QVector<int>, steps);
    QFETCH(QVector<int>, points);
    QFETCH(QStringList, gpsFiles);
    QFETCH(int, blocksLeft);

    TempTree tree;
    for (const QString &file : files) {
        // Only the first "=" divides name from content; section('=', 1) returns everything after
        // it, so the "t0 = " of a Nexar log and the attributes of the GPX file stay whole.
        if (file.endsWith(QLatin1Char('/')))
            QVERIFY(tree.make({file}));
        else
            QVERIFY(tree.write(file.section('=', 0, 0), file.section('=', 1).toLatin1()));
    }
    QStringList videos;
    // One video for each entry of points, which may be more than count. The surplus blocks show
    // that the reader stops at count.
    for (int i = 0; i < points.size(); ++i)
        videos << QStringLiteral("V%1.MP4").arg(i);
    QVERIFY(load_video_names(tree.dir(), videos));
    // Set after the names are loaded, since more videos are loaded than some rows read. The reader
    // lowers this global on a cancel, so it needs a known start.
    nBlocks = count;
    for (int i = 0; i < points.size(); ++i)
        blocks[i].nPoints = 99;
    ScriptedProgress progress(cancelAt);

    QCOMPARE(load_gps_data_nmea(progress, tree.dir(), count), result);

    // The braces make a list with the one element count, so the run was begun once. The
    // parentheses two lines below make steps.size() copies of count: each step reported the same
    // total.
    QCOMPARE(progress.begun, QVector<int>{count});
    QCOMPARE(progress.steps, steps);
    QCOMPARE(progress.stepCounts, QVector<int>(steps.size(), count));
    // The progress is ended once however the run finishes: read through, cancelled, stopped by a
    // missing file or by a Nexar log.
    QCOMPARE(progress.ended, 1);
    QCOMPARE(nBlocks, blocksLeft);
    for (int i = 0; i < points.size(); ++i) {
        QCOMPARE(blocks[i].nPoints, points[i]);
        const QString want = gpsFiles[i].isEmpty() ? QString() : tree.path(gpsFiles[i]);
        // An unset file is recognised by its empty filePath before the absolute path is asked for,
        // so that it compares equal to the empty expected name.
        QCOMPARE(blocks[i].gpsFile.filePath().isEmpty() ? QString() : blocks[i].gpsFile.absoluteFilePath(), want);
    }
}

void TestNmeaReader::countZeroTouchesNothing()
{
    TempTree tree;
    QVERIFY(tree.write("V0.nmea", kRmc + "\n"));
    QVERIFY(load_video_names(tree.dir(), {"V0.MP4"}));
    blocks[0].nPoints = 99;
    ScriptedProgress progress;

    // A count of 0 is a success, and not even the search for the side file takes place, although
    // V0.nmea exists.
    QCOMPARE(load_gps_data_nmea(progress, tree.dir(), 0), 0);
    QCOMPARE(blocks[0].nPoints, 99);
    QVERIFY(blocks[0].gpsFile.filePath().isEmpty());
    QVERIFY(progress.steps.isEmpty());
}

void TestNmeaReader::fullBlock_data()
{
    QTest::addColumn<QString>("sideFile");
    QTest::addColumn<int>("fixes");
    QTest::addColumn<QByteArray>("tail"); // after the fixes
    QTest::addColumn<int>("result");

    // Thirty fixes too many are no failure: the result is 0 and the surplus shows only in
    // cutAtMaxPoints.
    QTest::newRow("fixes beyond the capacity dropped") << "V0.nmea" << kMaxPoints + 30 << QByteArray() << 0;
    QTest::newRow("exactly the capacity: whole") << "V0.nmea" << kMaxPoints << QByteArray() << 0;
    // The line stands behind fixes that no longer fit, so the reader has to go on scanning once
    // the block is full; stopping early would return 0.
    QTest::newRow("Nexar line still seen after a full block")
        << "V0.nmea" << kMaxPoints + 30 << QByteArray("t0 = 1700000000\n") << 1;
}

void TestNmeaReader::fullBlock()
{
    QFETCH(QString, sideFile);
    QFETCH(int, fixes);
    QFETCH(QByteArray, tail);
    QFETCH(int, result);

    // Every fix with its G-sensor line before it and its GGA after it.
    const QDateTime start(QDate(2024, 3, 23), QTime(12, 0, 0), Qt::UTC);
    QByteArray log;
    for (int i = 0; i < fixes; ++i) {
        const QDateTime t = start.addSecs(i);
        const QByteArray hms = QLocale::c().toString(t, QStringLiteral("hhmmss")).toLatin1() + ".00";
        // Values start at 1 so that each differs from the 0 of an element that got nothing. The
        // altitude below follows the same count, which makes the last stored point recognisable.
        log += "$GSENSOR," + QByteArray::number(i + 1) + ",0,0\n";
        log += "$" + rmc_body_at(t) + "\n";
        log += "$GPGGA," + hms + ",4807.038,N,01131.000,W,1,08,0.9," + QByteArray::number(i + 1) + ".0,M,46.9,M,,\n";
    }
    TempTree tree;
    QVERIFY(tree.write(sideFile, log + tail));
    QVERIFY(load_video_names(tree.dir(), {"V0.MP4", "V1.MP4"}));
    mark_points(0, kMarker);
    mark_points(1, kMarker);
    blocks[0].nPoints = 99;
    ScriptedProgress progress;

    QCOMPARE(load_gps_data_nmea(progress, tree.dir(), 1), result);

    const MovieBlock &b = blocks[0];
    // With a Nexar line the count stays at the 99 set above, although the arrays have been filled
    // by then; the checks below therefore hold for both results.
    QCOMPARE(b.nPoints, result == 0 ? kMaxPoints : 99);
    // Only fixes left out make a track cut.
    if (result == 0)
        QCOMPARE(b.cutAtMaxPoints, fixes > kMaxPoints);
    // The last point must be fix number kMaxPoints with its own companions. A GGA or G-sensor line
    // of a dropped fix that was still applied to it would give a higher number than last + 1.
    const int last = kMaxPoints - 1;
    QCOMPARE(b.time[last], int(start.toSecsSinceEpoch()) + last);
    QCOMPARE(b.alt[last], double(last + 1));
    QCOMPARE(b.gforceX[last], float(last + 1));
    // The arrays lie back to back: a value past the end would land in the next one.
    QCOMPARE(b.geoidCorrection[0], kMarker);
    // The 0 comes from the Y field of the first G-sensor line, so a surplus X value, which is
    // above 0, would be seen here.
    QCOMPARE(b.gforceY[0], 0.0f);
    QCOMPARE(b.lat[0], kRmcLat);
    QCOMPARE(blocks[1].time[0], int(kMarker));
}

void TestNmeaReader::longDrive()
{
    // No recorded NMEA log ships with this system: a drive of 3500 fixes that crosses
    // midnight UTC, as a receiver writes it (checksums, Windows line ends, the sentences a
    // dash camera adds), with a ".3gf" file beside its ".gps" log.
    const QDateTime start(QDate(2023, 12, 31), QTime(23, 30, 0), Qt::UTC);
    constexpr int kFixes = 3500;
    QByteArray log;
    QByteArray gsensor;
    for (int i = 0; i < kFixes; ++i) {
        const QDateTime t = start.addSecs(i);
        const QByteArray hms = QLocale::c().toString(t, QStringLiteral("hhmmss")).toLatin1() + ".000";
        // Latitude runs from -33.9 to -33.5501 and longitude from 151.0 to 150.3002, so the
        // hemispheres stay south and east and the letters can be fixed.
        const double lat = -33.9 + i * 1e-4;
        const double lon = 151.0 - i * 2e-4;
        const QByteArray knots = QByteArray::number(10.0 + (i % 50) * 0.1, 'f', 2);
        // The GGA comes before the RMC of its second here, so its values have to wait for the fix;
        // fullBlock writes them the other way round.
        log += nmea_sentence("GPGGA," + hms + ',' + ddmm(lat, 2) + ",S," + ddmm(lon, 3) + ",E,1,"
                             + QByteArray::number(5 + i % 7).rightJustified(2, '0') + ",1.2,"
                             + QByteArray::number(20.0 + i % 30, 'f', 1) + ",M,22.1,M,,")
               + "\r\n";
        log += nmea_sentence("GNRMC," + hms + ",A," + ddmm(lat, 2) + ",S," + ddmm(lon, 3) + ",E," + knots
                             + ",231.5," + QLocale::c().toString(t, QStringLiteral("ddMMyy")).toLatin1() + ",,,A")
               + "\r\n";
        log += nmea_sentence("GPVTG,231.5,T,,M," + knots + ",N,,K,A") + "\r\n";
        log += nmea_sentence("GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.2,2.1") + "\r\n";
        // One record per fix, 1000 ms apart. Z is written 128 higher than the value expected in
        // the block.
        gsensor += g3gf(quint32(i) * 1000u, qint16(128 + i % 3), qint16(i % 100), qint16(-1));
    }
    TempTree tree;
    QVERIFY(tree.write("20231231_233000A.gps", log));
    // The ".3gf" name lacks the A of the video and of its ".gps" log, so it has to be found by the
    // stem without that letter.
    QVERIFY(tree.write("20231231_233000.3gf", gsensor));
    QVERIFY(load_video_names(tree.dir(), {"20231231_233000A.MP4"}));
    ScriptedProgress progress;

    QCOMPARE(load_gps_data_nmea(progress, tree.dir(), 1), 0);

    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, kFixes);
    QCOMPARE(b.time[0], int(start.toSecsSinceEpoch()));
    QVERIFY(near(b.lat[0], -33.9, 1e-6) && near(b.lon[0], 151.0, 1e-6));
    QVERIFY(near(b.speed[0], 10.0 * 1.852, 1e-4));
    QCOMPARE(b.alt[0], 20.0);
    QCOMPARE(b.sats[0], 5);
    const int last = kFixes - 1;
    QCOMPARE(b.time[last], int(start.toSecsSinceEpoch()) + last);
    QVERIFY(near(b.lat[last], -33.9 + last * 1e-4, 1e-6));
    QVERIFY(near(b.lon[last], 151.0 - last * 2e-4, 1e-6));
    // The last fix is number 3499: 3499 % 50 is 49, so 14.9 knots and about 27.595 km/h.
    QVERIFY(near(b.speed[last], (10.0 + (last % 50) * 0.1) * 1.852, 1e-3));
    QCOMPARE(b.alt[last], 20.0 + last % 30);
    QCOMPARE(b.sats[last], 5 + last % 7);
    QCOMPARE(b.hdop[last], 1.2f);
    QVERIFY(b.hasAlt && b.hasSats && b.hasHdop);
    // The ".3gf" file gives one entry per second.
    QVERIFY(b.hasGforce);
    QCOMPARE(b.gforceX[last], float(last % 100));
    // Z was written as 128 + 1 for the last fix and is stored as 1. The shift differs from the 980
    // of the text lines.
    QCOMPARE(b.gforceZ[last], float(last % 3));
}

// A log saved by a desktop editor: UTF-16 of either byte order or UTF-8, each with its byte-order
// mark, gives the points of the plain log. Long enough that the reading's stretches end inside
// lines.
void TestNmeaReader::textEncodings_data()
{
    QTest::addColumn<QByteArray>("codec"); // "" for the plain log
    QTest::addColumn<QByteArray>("mark");

    QTest::newRow("UTF-16LE") << QByteArray("UTF-16LE") << QByteArray("\xFF\xFE");
    QTest::newRow("UTF-16BE") << QByteArray("UTF-16BE") << QByteArray("\xFE\xFF");
    QTest::newRow("UTF-8 with a mark") << QByteArray("UTF-8") << QByteArray("\xEF\xBB\xBF");
}

void TestNmeaReader::textEncodings()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, mark);

    const QDateTime start(QDate(2024, 3, 23), QTime(12, 0, 0), Qt::UTC);
    QByteArray log;
    for (int i = 0; i < 1200; ++i) {
        // Each sentence group has its own second, longitude and altitude, so a line lost or joined
        // where two stretches meet would shift or change the points that follow.
        const QDateTime t = start.addSecs(i);
        const QByteArray hms = QLocale::c().toString(t, QStringLiteral("hhmmss")).toLatin1() + ".00";
        log += "$GSENSOR," + QByteArray::number(i % 7) + ",0,1\r\n";
        log += nmea_sentence("GPRMC," + hms + ",A,4807.038,N,01131." + QByteArray::number(100 + i) + ",W,022.4,,"
                             + QLocale::c().toString(t, QStringLiteral("ddMMyy")).toLatin1() + ",,")
               + "\r\n";
        log += nmea_sentence("GPGGA," + hms + ",4807.038,N,01131.000,W,1,08,0.9," + QByteArray::number(i)
                             + ".0,M,46.9,M,,")
               + "\r\n";
    }
    TempTree tree;
    QCOMPARE(read_one(tree, log), 0);
    QCOMPARE(blocks[0].nPoints, 1200);
    // The points are copied out because the next read_one marks and fills the same global block.
    // The marks also keep values of the first run from passing for those of the second.
    QVector<GpsPoint> plain;
    for (int k = 0; k < blocks[0].nPoints; ++k)
        plain << read_point(blocks[0], k);

    QTextCodec *encoding = QTextCodec::codecForName(codec);
    // codecForName returns null for a codec Qt does not have. The codec belongs to Qt and is not
    // deleted here.
    QVERIFY(encoding);
    // By default the UTF-16 encoders write a byte-order mark themselves. IgnoreHeader suppresses
    // it, so that the one put in front by hand is the only one; the check below makes sure of
    // that.
    QTextCodec::ConverterState noMark(QTextCodec::IgnoreHeader);
    const QString text = QString::fromLatin1(log);
    const QByteArray encoded = mark + encoding->fromUnicode(text.constData(), text.size(), &noMark);
    QVERIFY(!encoded.mid(mark.size()).startsWith(mark));
    QCOMPARE(read_one(tree, encoded), 0);
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, plain.size());
    QVERIFY(b.hasAlt && b.hasGforce);
    for (int k = 0; k < plain.size(); ++k) {
        const GpsPoint p = read_point(b, k);
        QCOMPARE(p.time, plain[k].time);
        QCOMPARE(p.lon, plain[k].lon);
        QCOMPARE(p.alt, plain[k].alt);
        QCOMPARE(p.gforceX, plain[k].gforceX);
    }
    QVERIFY(b.unreadableSideFile.isEmpty());
}

// A side file that the reader cannot open, or that holds text without one sentence it knows (a
// UTF-16 log without its mark, a log of another kind), is the video's unreadable side file, to be
// named at the end of the load; an empty log, a log of G-sensor lines only, and a readable one
// are not.
void TestNmeaReader::unreadableSideFilesAreNamed()
{
    const QString text = QString::fromLatin1(kRmc + "\r\n" + kRmc + "\r\n");
    // utf16() has the byte order of the machine and no mark. For this text every second byte is
    // zero, so no sentence can be recognised in it. The size counts 16-bit units, hence the
    // doubling.
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    TempTree tree;
    QVERIFY(tree.write("V0.nmea", utf16));
    QVERIFY(tree.write("V1.nmea", kRmc + "\n"));
    // Readable text, but without one sentence of the kinds the reader knows, which is what makes
    // it count as unreadable.
    QVERIFY(tree.write("V2.nmea", "time,lat,lon\n1,2,3\n"));
    QVERIFY(tree.write("V3.nmea", QByteArray()));
    QVERIFY(tree.make({"V4.nmea/"}));
    // Gives no points, yet the G-sensor line is a known sentence: the test is what was recognised,
    // not how many fixes came of it.
    QVERIFY(tree.write("V5.nmea", "$GSENSOR,1,2,3\n"));
    const QStringList videos{"V0.MP4", "V1.MP4", "V2.MP4", "V3.MP4", "V4.MP4", "V5.MP4"};
    QVERIFY(load_video_names(tree.dir(), videos));
    ScriptedProgress progress;

    // None of the unreadable files ends the run or changes the result; they are told to the caller
    // through the blocks only.
    QCOMPARE(load_gps_data_nmea(progress, tree.dir(), videos.size()), 0);

    const QStringList named{"V0.nmea", "", "V2.nmea", "", "V4.nmea", ""};
    // An empty path gives an empty file name, so the same comparison serves the videos without an
    // unreadable file.
    for (int i = 0; i < videos.size(); ++i)
        QCOMPARE(QFileInfo(blocks[i].unreadableSideFile).fileName(), named[i]);
    QCOMPARE(blocks[0].nPoints, 0);
    QCOMPARE(blocks[1].nPoints, 1);
}

// Sentences with long digit runs made a backtracking engine try every split of them: a file of
// such lines froze the program for minutes with no way to cancel.
void TestNmeaReader::hostileLogReadsQuickly()
{
    TempTree tree;
    QVector<int> points;
    // The outer function prepares the input for a scale and the one it returns is the work to be
    // timed, so the building and writing of the log stay out of the measurement.
    const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
        // File size and the second argument, an eighth of the line limit, both grow with scale.
        // Work that rises faster than the input, such as trying every split of a digit run, then
        // shows as growth out of proportion.
        const bool staged = stage_one(tree, hostile_nmea_log(128 * 1024 * scale, kMaxSideFileLineBytes / 8 * scale));
        // staged is copied because it is a local of the outer function, which has returned by the
        // time the work runs. tree and points live in the test itself and can be referred to.
        return [&, staged] {
            read_staged(tree);
            points << (staged ? blocks[0].nPoints : -1);
        };
    });
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    // One entry per run, each 0: the long lines give no fix. A run whose staging failed would have
    // left -1, so a quick time cannot come from a file that was not there.
    QCOMPARE(points, QVector<int>(TimeGrowth::kRuns, 0));
}

// Runs the tests under a QCoreApplication, so no display is needed. The ".moc" include below is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNmeaReader)
#include "tst_nmea_reader.moc"
