// Readers of records at marked places of a video: the "DashCam MetaData" track, Nextbase 302G
// "JUNK" records, the 70mai run after "GPS ", "AITG" records, KingSlim D4 records before
// "&&&&LIGOGPSINFO" and GPSDATA text records. Each reader gets a table of small synthesized
// files with the points they must give.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "gpsdata_record_reader.h"
#include "loaded_videos.h"
#include "marker_fixtures.h"
#include "marker_record_readers.h"
#include "metadata_track_reader.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "temp_tree.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

// One expected point of a video. k is the index in the video's point arrays, not the position in
// this list, so a row can name only the points it cares about. time is in UTC seconds since 1970
// and speed in km/h; north and east are positive.
struct Point {
    int k;
    int32_t time;
    double lat;
    double lon;
    float speed;
};
using Points = QVector<Point>;
using Placements = QVector<FilePiece>;

// The tables compare against 32-bit seconds, as the point arrays hold them. The narrowing is
// harmless for the dates used here, the latest being in 2028; such a time runs out in January
// 2038.
int32_t utc(int y, int mo, int d, int h, int mi, int s)
{
    return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// ddmm.mmmm stored as a float, as the frame converts it.
double ddmm_f(float v)
{
    // The division stays in float and is widened afterwards. Expected values must start from the
    // float too: near 4807 a float is off by up to about 0.00024 minutes, or 4e-6 degrees, which
    // is far more than the 1e-9 that readsRecords allows. 4807.038 gives 48 + 7.038 / 60, about
    // 48.1173.
    const double d = std::trunc(double(v / 100.0f));
    return d + (double(v) - 100.0 * d) / 60.0;
}

// For the formats whose coordinates are given as doubles here: 3723.4567 gives 37 + 23.4567 / 60 =
// 37.390945. The sign is left to the caller, which negates the result for S and W.
double ddmm_d(double v)
{
    const double d = std::trunc(v / 100.0);
    return d + (v - 100.0 * d) / 60.0;
}

using Loader = std::function<void(ReaderProgress &, int)>;

// Maps the "reader" column of the table to the function under test, so one test body serves six
// formats. A new format needs an entry here before it gets rows: the lookup uses at(), which
// throws on an unknown name.
const std::map<QString, Loader> &loaders()
{
    static const std::map<QString, Loader> all{
        {"vantrue", load_gps_data_vantrueN2S},      {"nextbase", load_gps_data_nextbase302g},
        {"70mai", load_gps_data_70mai_dashcam_pro}, {"aitg", load_gps_data_aitg},
        {"kingslim", load_gps_data_KingSlimD4},     {"miofive", load_gps_data_miofive_s1},
    };
    return all;
}

} // namespace

// Test columns travel through Qt's metatype system, so addColumn and QFETCH compile for these two
// types only once they are declared. The macro specializes a Qt template and therefore stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(Placements)

class TestMarkerReaders : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each row of a table, so every row
    // starts with an empty folder of its own.
    void init();
    void readsRecords_data();
    void readsRecords();
    void seventymaiStopsAtItsLimit();
    void kingslimMarkerAtTheStartReadsNothingBefore();
    void nextbaseDistancesCarryOver();

private:
    // Writes the file (sparse: size, then the pieces) as the only video of the load, its
    // point arrays filled with a marker value that no reader writes.
    bool load_one(qint64 size, const Placements &pieces)
    {
        // Rows that pass size 0 rely on the pieces alone to set the length, so that the file ends
        // exactly where the last piece does.
        SparseFile file(size);
        for (const FilePiece &p : pieces)
            file.at(p.offset, p.bytes);
        if (!file.write(tree_->path("v/CLIP0001.MP4")))
            return false;
        if (!load_video_names(tree_->dir("v"), {"CLIP0001.MP4"}))
            return false;
        // Must follow the loading of the names, which sets up the video, and precede the reader. A
        // test can then look one past the last point and still find 77.0 if the reader stopped in
        // time.
        mark_points(0, 77.0);
        return true;
    }

    // Replaced in init(), which destroys the tree of the row before.
    std::unique_ptr<TempTree> tree_;
};

void TestMarkerReaders::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/", "v/"}));
    // cacheFolder and config are globals shared with the code under test, so both are set again
    // for each row instead of relying on what an earlier one left.
    cacheFolder = tree_->path("cache");
    config.useCache = false;
}

void TestMarkerReaders::readsRecords_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<Placements>("pieces");
    // All points the reader must report; it can be larger than the number of points listed in the
    // next column.
    QTest::addColumn<int>("count");
    QTest::addColumn<Points>("points"); // some of the points, by index

    const QDateTime t = at(2023, 4, 15, 8, 30, 0);
    const int32_t tt = utc(2023, 4, 15, 8, 30, 0);
    const qint64 small = 8192;

    // --- DashCam MetaData track ---
    {
        MetadataRecord north;
        north.time = t;
        // The hundredths are of a second: 48 degrees, 30 minutes and 3000 hundredths are 48° 30'
        // 30.00", or 30.5 minutes. The longitude's 1500 hundredths are 15 seconds, or 0.25
        // minutes.
        north.latDeg = 48, north.latMin = 30, north.latHundredths = 3000;
        north.lonDeg = 11, north.lonMin = 31, north.lonHundredths = 1500;
        north.speedKmh = 50;
        MetadataRecord south = north;
        south.time = t.addSecs(1);
        south.latLetter = 'S';
        south.lonLetter = 'W';
        // Copied from north, so it also keeps the time t. The third point thus lies one second
        // before the second and must still be kept, in file order.
        MetadataRecord lower = north;
        lower.latLetter = 's';
        lower.lonLetter = 'w';
        const double lat = 48.0 + 30.5 / 60.0, lon = 11.0 + 31.25 / 60.0;
        QTest::newRow("vantrue: S and W exactly are negative, lower case is not")
            << "vantrue" << small << Placements{{1000, metadata_track({north, south, lower}, 1000)}} << 3
            << Points{{0, tt, lat, lon, 50.0f}, {1, tt + 1, -lat, -lon, 50.0f}, {2, tt, lat, lon, 50.0f}};
        // Leaves out everything from "hdlr" up to the size word in front of "stco" and moves the
        // rest to 6000. A table of chunks is still in the file, but without the complete track
        // around it no point may come out.
        const QByteArray one = metadata_track({north}, 1000);
        QTest::newRow("vantrue: the track's name only once")
            << "vantrue" << small
            << Placements{{1000, one.left(one.indexOf("hdlr"))}, {6000, one.mid(one.indexOf("stco") - 4)}} << 0
            << Points{};
        // The track lies at 1000, but its chunk offsets are built for a base of 1,000,000 in a
        // file of 8192 bytes.
        QTest::newRow("vantrue: chunks listed beyond the file")
            << "vantrue" << small << Placements{{1000, metadata_track({north, north}, 1000000)}} << 0 << Points{};
        QTest::newRow("vantrue: an empty table")
            << "vantrue" << small << Placements{{1000, metadata_track({}, 1000)}} << 0 << Points{};
    }

    // --- Nextbase 302G ---
    {
        // The flag after the speed selects a two-digit year: north is written with 23, south with
        // 2023, and both must give the same date.
        const QByteArray north = nextbase302g_record(t, 4807.038f, 'N', 1131.5f, 'E', 25.0f, true);
        const QByteArray south = nextbase302g_record(t.addSecs(1), 4807.038f, 'S', 1131.5f, 'W', 25.0f, false);
        // Lies between the two good records, so south must become point 1, not point 2: a skipped
        // JUNK leaves no gap in the numbering.
        const QByteArray other = nextbase302g_record(t.addSecs(2), 4807.038f, 'N', 1131.5f, 'E', 25.0f, true, "GPX");
        // The record's speed is in miles per hour: 25 becomes about 40.23 km/h.
        const float kmh = float(25.0 * 1.60934);
        QTest::newRow("nextbase: two-digit and four-digit years, S and W, a JUNK without GPS")
            << "nextbase" << small << Placements{{0, north}, {2000, other}, {3000, south}} << 2
            << Points{{0, tt, ddmm_f(4807.038f), ddmm_f(1131.5f), kmh},
                      {1, tt + 1, -ddmm_f(4807.038f), -ddmm_f(1131.5f), kmh}};
        // Only the first 40 bytes of the second record fit before the end of the file. The whole
        // record before it must survive.
        QTest::newRow("nextbase: a record cut by the file's end")
            << "nextbase" << small << Placements{{100, north}, {small - 40, north.left(40)}} << 1
            << Points{{0, tt, ddmm_f(4807.038f), ddmm_f(1131.5f), kmh}};
        // Years above 99 stand as written: year 150 lies before anything a 32-bit time holds. A
        // block without one good time keeps no point; with one, the bad time stays as read.
        const QByteArray year150 = nextbase302g_record(QDateTime(QDate(150, 4, 15), QTime(8, 30, 0), Qt::UTC),
                                                       4807.038f, 'N', 1131.5f, 'E', 25.0f, false);
        // A 32-bit time reaches back only to December 1901, so the year 150 becomes -1. Its
        // position is kept because the second record has a good time.
        QTest::newRow("nextbase: year 150 is a bad time")
            << "nextbase" << small << Placements{{100, year150}, {2000, north}} << 2
            << Points{{0, -1, ddmm_f(4807.038f), ddmm_f(1131.5f), kmh},
                      {1, tt, ddmm_f(4807.038f), ddmm_f(1131.5f), kmh}};
        QTest::newRow("nextbase: year 150 alone: no point")
            << "nextbase" << small << Placements{{100, year150}} << 0 << Points{};
        // Each of the three numbers is damaged in its own way: NaN, plus infinity and minus
        // infinity. The time is good, so the point stays and only those fields become 0.
        QTest::newRow("nextbase: non-finite fields read as 0")
            << "nextbase" << small
            << Placements{{100, nextbase302g_record(t, std::nanf(""), 'S', HUGE_VALF, 'W', -HUGE_VALF)}} << 1
            << Points{{0, tt, 0.0, 0.0, 0.0f}};
        QTest::newRow("nextbase: no JUNK") << "nextbase" << small << Placements{{100, "JUNQ"}} << 0 << Points{};
    }

    // --- 70mai Dash Cam Pro ---
    {
        // Coordinates are ddmm.mmm times 1000 and speeds km/h times 1000: 4830500 is 48 degrees
        // and 30.500 minutes, 36500 is 36.5 km/h. The lower-case s counts as south here, unlike in
        // the vantrue rows.
        QVector<SeventyMaiRecord> run;
        for (uint32_t s = 0; s < 3; ++s)
            run.append({s, 36500, 's', 4830500, 'W', 11731500});
        run.append({0, 1000, 'N', 1, 'E', 1}); // the numbering starts again: the run is over
        const double lat = -(48.0 + 30.5 / 60.0), lon = -(117.0 + 31.5 / 60.0);
        // The file's time is the instant the test sets (see readsRecords).
        QTest::newRow("70mai: until the seconds start again, s and W")
            << "70mai" << small << Placements{{2000, seventymai_run(run)}} << 3
            << Points{{0, 1700000000, lat, lon, 36.5f}, {2, 1700000002, lat, lon, 36.5f}};
        // The second must grow from record to record; an equal one ends the run just as a smaller
        // one does. 100000 is 1 degree and 0 minutes.
        QVector<SeventyMaiRecord> zeroSecond{{0, 1000, 'N', 100000, 'E', 100000},
                                             {0, 2000, 'N', 100000, 'E', 100000}};
        QTest::newRow("70mai: a second record at 0 ends after one")
            << "70mai" << small << Placements{{2000, seventymai_run(zeroSecond)}} << 1
            << Points{{0, 1700000000, 1.0, 1.0, 1.0f}};
        // The run has 9 bytes in front and 36 bytes per record, so this keeps two whole records
        // and 20 bytes of the third.
        QTest::newRow("70mai: cut by the file's end")
            << "70mai" << qint64(0) << Placements{{2000, seventymai_run(run).left(9 + 36 * 2 + 20)}} << 2
            << Points{{1, 1700000001, lat, lon, 36.5f}};
        // The search begins at 31,000,000 - 30,000,000 = 1,000,000, well past the marker at 100.
        QTest::newRow("70mai: marker beyond the last 30,000,000 bytes")
            << "70mai" << qint64(31000000) << Placements{{100, seventymai_run(run)}} << 0 << Points{};
    }

    // --- AITG ---
    {
        // A leap day two seconds before midnight. The year is stored as years since 1900, and 2028
        // gives 128, the first value that a signed byte cannot hold.
        const QDateTime t28 = at(2028, 2, 29, 23, 59, 58);
        const int32_t tt28 = utc(2028, 2, 29, 23, 59, 58);
        // Speeds are in knots: 10 becomes 18.52 km/h. The second record has a longitude with a
        // single degree digit, where 847.5 is 8 degrees and 47.5 minutes.
        QTest::newRow("aitg: flags 0x80 south, west marked 2, year byte 128")
            << "aitg" << small
            << Placements{{5000, aitg_record(t28, 3723.4567, 12158.3416, 10, 2, 0x80)},
                          {6000, aitg_record(t28, 5317.78, 847.5, 0, 1, 0x40)}}
            << 2
            << Points{{0, tt28, -ddmm_d(3723.4567), -ddmm_d(12158.3416), float(10 * 1.852)},
                      {1, tt28, ddmm_d(5317.78), ddmm_d(847.5), 0.0f}};
        // The search begins at 50,000 - 20,000 = 30,000, so the record at 100 is not seen. The one
        // at 40,000 is the only point, as the last has just 20 bytes left.
        QTest::newRow("aitg: only the last 20,000 bytes, a record cut at the end")
            << "aitg" << qint64(50000)
            << Placements{{100, aitg_record(t28, 3723.4567, 12158.3416, 10)},
                          {40000, aitg_record(t28, 100.0, 200.0, 1)},
                          {50000 - 20, aitg_record(t28, 100.0, 200.0, 1).left(20)}}
            << 1 << Points{{0, tt28, ddmm_d(100.0), ddmm_d(200.0), float(1.852)}};
        const double nan = std::nan("");
        QTest::newRow("aitg: non-finite coordinates read as 0")
            << "aitg" << small << Placements{{5000, aitg_record(t28, nan, HUGE_VAL, 10)}} << 1
            << Points{{0, tt28, 0.0, 0.0, float(10 * 1.852)}};
    }

    // --- KingSlim D4 ---
    {
        const QByteArray sw = kingslim_record(t, 'S', 3723.4567f, 'W', 12158.3416f, 10.0f);
        QTest::newRow("kingslim: S and W, the record before each marker")
            << "kingslim" << small
            << Placements{{1000, sw}, {3000, kingslim_record(t.addSecs(5), 'N', 100.0f, 'E', 200.0f, 0.0f)}} << 2
            << Points{{0, tt, -ddmm_f(3723.4567f), -ddmm_f(12158.3416f), float(10.0 * 1.852)},
                      {1, tt + 5, ddmm_f(100.0f), ddmm_f(200.0f), 0.0f}};
        // The fields are found by stepping back from the marker. Here that step lands exactly on
        // offset 0, which must still count as inside the file.
        QTest::newRow("kingslim: a marker right after a record at the file's first byte")
            << "kingslim" << small << Placements{{0, sw}} << 1
            << Points{{0, tt, -ddmm_f(3723.4567f), -ddmm_f(12158.3416f), float(10.0 * 1.852)}};
        // The file is exactly as long as the record's end, so the marker's last byte is the last
        // byte of the file.
        QTest::newRow("kingslim: a marker at the file's end")
            << "kingslim" << qint64(2000 + sw.size()) << Placements{{2000, sw}} << 1
            << Points{{0, tt, -ddmm_f(3723.4567f), -ddmm_f(12158.3416f), float(10.0 * 1.852)}};
    }

    // --- GPSDATA records ---
    {
        const QByteArray example = gpsdata_text(t, 'N', 3723.4567, 'W', 12158.3416, 10.0);
        const double lat = 37.0 + 23.4567 / 60.0, lon = -(121.0 + 58.3416 / 60.0);
        const Point zero{0, 0, 0.0, 0.0, 0.0f};
        // The second text shows that GPSDATA need not come first in its record. The third has no
        // such tag, and the fourth has a date of seven digits; neither gives a fix.
        QVector<QByteArray> texts{example, "xyz" + gpsdata_text(t.addSecs(1), 'S', 3723.4567, 'E', 12158.3416, 0.5),
                                  "no record here", "GPSDATA,2023041,083000,N,1,E,1,1,0,0"};
        Point z2 = zero, z3 = zero;
        z2.k = 2;
        z3.k = 3;
        QTest::newRow("miofive: point k is record k, a record without a fix is all zeros")
            << "miofive" << qint64(1000000) << Placements{{300, gpsdata_box_and_records(texts, 300)}} << 4
            << Points{{0, tt, lat, lon, float(10.0 * 1.852)}, {1, tt + 1, -lat, -lon, float(0.5 * 1.852)}, z2, z3};
        // The last record's window runs past the end: its text is cut and gives no fix. (The
        // table must lie in the first 1,000,000 bytes of a file at least that long.)
        const qint64 base = 999800;
        const QByteArray two = gpsdata_box_and_records({example, example}, base, 128);
        // Keeps 48 of the 128 bytes of the last record's window, so its text breaks off in the
        // middle.
        const int cut = two.size() - 128 + 18 + 30;
        Point z1 = zero;
        z1.k = 1;
        QTest::newRow("miofive: a window past the file's end")
            << "miofive" << qint64(0) << Placements{{base, two.left(cut)}} << 2
            << Points{{0, tt, lat, lon, float(10.0 * 1.852)}, z1};
        // Its one record gives neither a time nor a position: the video has no points.
        QTest::newRow("miofive: record offsets beyond the file")
            << "miofive" << qint64(1000000) << Placements{{300, gpsdata_box_and_records({example}, 5000000)}} << 0
            << Points{};
        QTest::newRow("miofive: no table")
            << "miofive" << qint64(1000000) << Placements{{300, example}} << 0 << Points{};
    }
}

void TestMarkerReaders::readsRecords()
{
    QFETCH(QString, reader);
    QFETCH(qint64, size);
    QFETCH(Placements, pieces);
    QFETCH(int, count);
    QFETCH(Points, points);

    QVERIFY(load_one(size, pieces));
    // Set after the file is written, since writing stamps it anew. The 70mai records hold only
    // seconds from 0 up, and their expected times are this instant plus those seconds.
    QVERIFY(
        set_file_time(blocks[0].movieFile.absoluteFilePath(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)));
    // The file information was taken when the names were loaded and keeps what it has read, so
    // without this the reader could see the earlier time.
    blocks[0].movieFile.refresh();
    ScriptedProgress progress;
    loaders().at(reader)(progress, 1);
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, count);
    for (const Point &p : points) {
        QCOMPARE(b.time[p.k], p.time);
        // 1e-9 degrees is about a tenth of a millimetre, which leaves room for double rounding but
        // not for a coordinate that went through a float of other precision.
        QVERIFY2(std::fabs(b.lat[p.k] - p.lat) < 1e-9, qPrintable(QString::number(b.lat[p.k], 'f', 10)));
        QVERIFY2(std::fabs(b.lon[p.k] - p.lon) < 1e-9, qPrintable(QString::number(b.lon[p.k], 'f', 10)));
        QVERIFY2(std::fabs(b.speed[p.k] - p.speed) < 1e-4f, qPrintable(QString::number(b.speed[p.k])));
    }
    QVERIFY(!b.hasAlt && !b.hasSats && !b.hasHdop && !b.hasGforce);
    // Only the 70mai reader takes its times from the file's time, and it must mark the video as
    // such.
    QCOMPARE(bool(b.endStamped), reader == "70mai");
    // Distance and bearing stay 0 for this format, even in the row whose two points lie on
    // different continents.
    if (reader == "aitg")
        for (int k = 0; k < count; ++k)
            QVERIFY(b.dist[k] == 0.0 && b.bearing[k] == 0.0);
    // One video gives one progress step, with index 0, also when no point is found.
    QCOMPARE(progress.steps, QVector<int>{0});
}

void TestMarkerReaders::seventymaiStopsAtItsLimit()
{
    QVector<SeventyMaiRecord> run;
    // 3700 records of 36 bytes take 133,200 bytes and fit into the 200,000 of the file, so it is
    // the reader's limit that ends the run, not the data.
    for (uint32_t s = 0; s < 3700; ++s)
        run.append({s, 1000, 'N', 100000, 'E', 100000});
    QVERIFY(load_one(200000, {{1000, seventymai_run(run)}}));
    ScriptedProgress progress;
    load_gps_data_70mai_dashcam_pro(progress, 1);
    // Seconds 0 to 3600 inclusive, hence 3601 points and not 3600.
    QCOMPARE(blocks[0].nPoints, 3601);
    QCOMPARE(blocks[0].time[3600] - blocks[0].time[0], 3600);
    // Nothing beyond the last point is written.
    QCOMPARE(blocks[0].lat[3601], 77.0);
}

void TestMarkerReaders::kingslimMarkerAtTheStartReadsNothingBefore()
{
    // Markers at the first byte and within the first 76 bytes have no record before them;
    // the one after a whole record gives the only point.
    const QByteArray marker("&&&&LIGOGPSINFO");
    const QByteArray record = kingslim_record(at(2023, 4, 15, 8, 30, 0), 'N', 100.0f, 'E', 200.0f, 1.0f);
    QVERIFY(load_one(4096, {{0, marker}, {40, marker}, {1000, record}}));
    ScriptedProgress progress;
    load_gps_data_KingSlimD4(progress, 1);
    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[0].time[0], utc(2023, 4, 15, 8, 30, 0));
    // Index 1 still holds the value from mark_points, so neither early marker left anything
    // behind.
    QCOMPARE(blocks[0].lat[1], 77.0);
}

void TestMarkerReaders::nextbaseDistancesCarryOver()
{
    const QDateTime t = at(2023, 4, 15, 8, 30, 0);
    // Written directly because load_one handles a single video. The latitudes grow by 0.1 minute
    // per record, which is 1/600 degree or about 0.185 km; this is where the bounds 0.18 and 0.19
    // come from.
    QVERIFY(tree_->write("v/A.MP4", nextbase302g_record(t, 4807.038f, 'N', 1131.5f, 'E', 25.0f)
                                        + nextbase302g_record(t.addSecs(1), 4807.138f, 'N', 1131.5f, 'E', 25.0f)));
    QVERIFY(tree_->write("v/B.MP4", nextbase302g_record(t.addSecs(2), 4807.238f, 'N', 1131.5f, 'E', 25.0f)));
    QVERIFY(load_video_names(tree_->dir("v"), {"A.MP4", "B.MP4"}));
    ScriptedProgress progress;
    load_gps_data_nextbase302g(progress, 2);
    QCOMPARE(blocks[0].nPoints, 2);
    QCOMPARE(blocks[1].nPoints, 1);
    // The very first point has no predecessor to be measured from.
    QCOMPARE(blocks[0].dist[0], 0.0);
    QVERIFY(blocks[0].dist[1] > 0.18 && blocks[0].dist[1] < 0.19);
    // The second video's first point is measured from the first video's last.
    QVERIFY(blocks[1].dist[0] > 0.18 && blocks[1].dist[0] < 0.19);
    // A video's total is the sum of its own points' distances. For the second video that includes
    // the stretch from the end of the first.
    QVERIFY(std::fabs(blocks[0].totalDist - blocks[0].dist[1]) < 1e-12);
    QVERIFY(std::fabs(blocks[1].totalDist - blocks[1].dist[0]) < 1e-12);
}

// Runs without a GUI application. The .moc file must be included below because the class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestMarkerReaders)
#include "tst_marker_readers.moc"
