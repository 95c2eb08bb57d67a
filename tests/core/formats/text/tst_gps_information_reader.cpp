// The "GPS INFORMATION" text block at the end of a video: the two record forms and their fields
// (units, hemispheres, the z offset, local time in a zone the test sets), where the title is
// found, the record stride and text limits, repeated seconds within and across videos, videos
// that cannot be read or have no title, and no-fix points that must not keep an earlier position.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "cached_loads.h"
#include "configuration.h"
#include "gps_information_reader.h"
#include "loaded_videos.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "tail_probes.h"
#include "temp_tree.h"

#include <QtTest>

#include <memory>

using Expected = QVector<QVector<double>>; // per point: fix, time, lat, lon, speed, X, Y, Z
// Lets an Expected travel in a QVariant, which addColumn and QFETCH need for the "points" column.
Q_DECLARE_METATYPE(Expected)

namespace {

// The zone every test runs in: three hours east of UTC, no daylight saving.
const QByteArray kZone = "KVT-3";

// Takes a clock time in the tests' zone and gives its UTC seconds. It reads no time zone itself:
// kFixPoint calls it during static initialization, before initTestCase sets the zone.
double local(int y, int mo, int d, int h, int mi, int s)
{
    // The clock time is taken as if it were UTC, then moved back three hours: 08:59:56 becomes
    // 05:59:56 UTC.
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch() - 3 * 3600);
}

// With the default arguments the text is 74 bytes long, so it fits in a record's 83 bytes of text
// with 9 to spare; recordTextLimits builds on that margin.
QByteArray fix(const QByteArray &time = "08:59:56", const QByteArray &unit = "km/h",
               const QByteArray &date = "2021/05/13")
{
    return date + " " + time + " N:37.123456 W:122.123456 45 " + unit + " x:0.01 y:-0.02 z:1.01";
}

// Both hemisphere fields are dashes and there is no speed number. The default second is one after
// that of fix(), hence the t + 1 in the expected points.
QByteArray no_fix(const QByteArray &time = "08:59:57")
{
    return "2021/05/13 " + time + " -:-- -:-- km/h x:0.01 y:-0.02 z:1.01";
}

// A record of 132 bytes: the text, a line feed, zeros.
QByteArray record(const QByteArray &text)
{
    QByteArray r = text + "\n";
    // The text and its line feed must fit in the record. For fix() that is 75 bytes, so 57 zeros
    // follow and the next record starts at the right place.
    return r + QByteArray(kInformationRecordBytes - r.size(), '\0');
}

// A file of size bytes whose title starts fromEnd bytes before its end, followed by the records
// (cut at the end of the file).
SparseFile information_file(int64_t size, int64_t fromEnd, const QVector<QByteArray> &texts)
{
    SparseFile f(size);
    const int64_t title = size - fromEnd;
    f.at(title, "GPS INFORMATION");
    for (int k = 0; k < texts.size(); ++k) {
        const int64_t at = title + kInformationFirstRecord + kInformationRecordBytes * k;
        // A record that would begin at or past the end is left out, and one that crosses it is
        // shortened, so the file keeps exactly the size asked for.
        if (at < size)
            f.at(at, record(texts[k]).left(int(size - at)));
    }
    return f;
}

// What fix() must give. West turns the longitude negative, and z is 1.01 less 1 g. The G values
// are float literals because the reader's floats are widened to double for the comparison, where a
// plain 0.01 would differ by more than QCOMPARE tolerates.
const QVector<double> kFixPoint{1,    local(2021, 5, 13, 8, 59, 56), 37.123456, -122.123456, 45, 0.01f, -0.02f,
                                0.01f};

} // namespace

class TestGpsInformationReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void recordTexts_data();
    void recordTexts();
    void recordTextLimits();
    void titleStarts_data();
    void titleStarts();
    void repeatedSecondsAcrossVideos();
    void cacheHoldsWhatEachVideoAloneGives();
    void videosWithoutTitleEndNothing();
    void atMostMaxPoints();

private:
    bool write(const QString &name, const SparseFile &f) { return f.write(tree_->path("v/" + name)); }
    // Compares time, position, speed and Z; recordTexts covers the fix flag, X and Y. A failed
    // QCOMPARE returns from this helper alone, so the calling test is marked failed but runs on.
    void check(int block, const Expected &expected)
    {
        const MovieBlock &b = blocks[block];
        // Comes first so that the loop reads no points beyond those the load filled.
        QCOMPARE(b.nPoints, expected.size());
        for (int k = 0; k < expected.size(); ++k) {
            const QVector<double> &e = expected[k];
            QCOMPARE(double(b.time[k]), e[1]);
            QCOMPARE(b.lat[k], e[2]);
            QCOMPARE(b.lon[k], e[3]);
            QCOMPARE(double(b.speed[k]), e[4]);
            QCOMPARE(double(b.gforceZ[k]), e[7]);
        }
    }

    // Held as a member so that the zone stays set until the test object goes, not just during
    // initTestCase.
    std::unique_ptr<TimeZoneOverride> zone_;
    std::unique_ptr<TempTree> tree_;
};

void TestGpsInformationReader::initTestCase()
{
    zone_ = std::make_unique<TimeZoneOverride>(kZone);
}

// Runs before each test function and each data row, so files and cache entries of one row cannot
// reach the next. Tests that want the cache turn it on after this.
void TestGpsInformationReader::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/", "v/"}));
    cacheFolder = tree_->path("cache");
    config.useCache = false;
    // The expected result is -1, not 0.
    QCOMPARE(allocate_all_point_arrays(), -1);
}

void TestGpsInformationReader::recordTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Expected>("points");

    const double t = local(2021, 5, 13, 8, 59, 56);
    // Multiplied as doubles and then narrowed to the float the point stores: 45 becomes about
    // 72.42.
    const float mph = float(45.0 * 1.60934);
    QTest::newRow("fix, km/h: z less 1 g") << fix() << Expected{kFixPoint};
    QTest::newRow("Km/h") << fix("08:59:56", "Km/h") << Expected{kFixPoint};
    // The unit's letter case matters: "km/h" and "Km/h" leave 45 as it is, while "KM/h" is
    // converted like "mi/h".
    QTest::newRow("KM/h is miles") << fix("08:59:56", "KM/h")
                                   << Expected{{1, t, 37.123456, -122.123456, mph, 0.01f, -0.02f, 0.01f}};
    QTest::newRow("mi/h") << fix("08:59:56", "mi/h")
                          << Expected{{1, t, 37.123456, -122.123456, mph, 0.01f, -0.02f, 0.01f}};
    QTest::newRow("mph has no /h: no point") << fix("08:59:56", "mph") << Expected();
    QTest::newRow("no fix: G values as read, no position")
        << no_fix() << Expected{{0, t + 1, 0, 0, 0, 0.01f, -0.02f, 1.01f}};
    QTest::newRow("south and east") << QByteArray(fix()).replace("N:", "S:").replace("W:", "E:")
                                    << Expected{{1, t, -37.123456, 122.123456, 45, 0.01f, -0.02f, 0.01f}};
    // Unlike an unreadable date, which costs just the time, an unknown hemisphere letter costs the
    // whole point.
    QTest::newRow("lower-case s is no south") << QByteArray(fix()).replace("N:", "s:") << Expected();
    QTest::newRow("a '|' hemisphere is positive")
        << QByteArray(fix()).replace("N:", "|:").replace("W:", "|:")
        << Expected{{1, t, 37.123456, 122.123456, 45, 0.01f, -0.02f, 0.01f}};
    // The time is 0 but the point stays, with its position, speed and G values.
    QTest::newRow("two-digit year: no time") << fix("08:59:56", "km/h", "21/05/13")
                                             << Expected{{1, 0, 37.123456, -122.123456, 45, 0.01f, -0.02f, 0.01f}};
    QTest::newRow("one-digit month: no time") << fix("08:59:56", "km/h", "2021/5/13")
                                              << Expected{{1, 0, 37.123456, -122.123456, 45, 0.01f, -0.02f, 0.01f}};
    // The no-fix text stands first in the record, yet its point comes second: points are ordered
    // by form, not by place in the text.
    QTest::newRow("fix forms before no-fix forms")
        << no_fix() + " " + fix() << Expected{kFixPoint, {0, t + 1, 0, 0, 0, 0.01f, -0.02f, 1.01f}};
}

void TestGpsInformationReader::recordTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(Expected, points);
    const QVector<InformationPoint> got = information_record_points(text);
    QCOMPARE(got.size(), points.size());
    for (int k = 0; k < got.size(); ++k) {
        const QVector<double> &e = points[k];
        QCOMPARE(got[k].fix, e[0] != 0);
        QCOMPARE(double(got[k].time), e[1]);
        QCOMPARE(got[k].lat, e[2]);
        QCOMPARE(got[k].lon, e[3]);
        QCOMPARE(double(got[k].speed), e[4]);
        QCOMPARE(double(got[k].gforceX), e[5]);
        QCOMPARE(double(got[k].gforceY), e[6]);
        QCOMPARE(double(got[k].gforceZ), e[7]);
    }
}

void TestGpsInformationReader::recordTextLimits()
{
    const QByteArray f = fix();
    // The line feed ends the text and belongs to it; a zero byte, in the next check, ends it and
    // does not.
    QCOMPARE(information_record_text(f + "\nmore"), f + "\n");
    QCOMPARE(information_record_text(f.left(20) + QByteArray(1, '\0') + f.mid(20)), f.left(20));
    // A record longer than 83 bytes is cut: its z value goes.
    const QByteArray padded = QByteArray(kInformationRecordText - f.size() + 4, ' ') + f;
    QCOMPARE(information_record_text(padded).size(), kInformationRecordText);
    QVERIFY(information_record_points(information_record_text(padded)).isEmpty());
    QCOMPARE(information_record_points(information_record_text(padded.mid(4))).size(), 1);
}

void TestGpsInformationReader::titleStarts_data()
{
    // The rows wrap their numbers in qint64 because QtTest requires the streamed type to match the
    // column's type exactly.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("fromEnd");
    QTest::addColumn<int>("points");

    QTest::newRow("3,000,000 bytes, 500 before the end") << qint64(3000000) << qint64(500) << 2;
    // 147 is the 15 bytes of the title plus the 132 of one record; with one byte less the row
    // expects no point.
    QTest::newRow("147 before the end") << qint64(1024000) << qint64(147) << 1;
    QTest::newRow("146 before the end") << qint64(1024000) << qint64(146) << 0;
    // The size rows fit 300 title starts per whole 1,024,000 bytes: 1,500,000 holds one such unit,
    // so 299 is found and 300 is not, while 1,000,000 holds none.
    QTest::newRow("1,500,000 bytes, 299 before the end") << qint64(1500000) << qint64(299) << 2;
    QTest::newRow("1,500,000 bytes, 300 before the end") << qint64(1500000) << qint64(300) << 0;
    QTest::newRow("1,000,000 bytes") << qint64(1000000) << qint64(200) << 0;
}

void TestGpsInformationReader::titleStarts()
{
    QFETCH(qint64, size);
    QFETCH(qint64, fromEnd);
    QFETCH(int, points);
    // Records every 132 bytes up to the end; the second may be cut by the end of the file.
    QVERIFY(write("a.MP4", information_file(size, fromEnd, {fix(), no_fix()})));
    QVERIFY(load_video_names(tree_->dir("v"), {"a.MP4"}));
    // Leaves 77 in the block's points beforehand, so the zeros expected of the no-fix point must
    // be written by the load.
    mark_points(0, 77.0);
    SilentProgress progress;
    QVERIFY(load_gps_data_gps_information(progress, 1));
    const Expected all{kFixPoint, {0, kFixPoint[1] + 1, 0, 0, 0, 0.01f, -0.02f, 1.01f}};
    check(0, all.mid(0, points));
    QCOMPARE(blocks[0].hasGforce, points > 0);
    QVERIFY(!blocks[0].hasAlt && !blocks[0].hasSats && !blocks[0].hasHdop);
}

// A record is dropped when its second is that of the last fix, whichever form it has. No-fix
// records set no such second, so both at 08:59:57 stay: a gives 56, 57, 57, 58. The last fix
// carries over to b, which loses its 58 and keeps 59.
void TestGpsInformationReader::repeatedSecondsAcrossVideos()
{
    // a: a fix, its second again (both forms), two no-fix records of one second; b: begins
    // with the second a's last fix had.
    const double t = kFixPoint[1];
    QVERIFY(
        write("a.MP4", information_file(3072000, 850,
                                        {fix(), fix(), no_fix("08:59:56"), no_fix(), no_fix(), fix("08:59:58")})));
    QVERIFY(write("b.MP4", information_file(2048000, 300, {fix("08:59:58"), no_fix("08:59:59")})));
    QVERIFY(load_video_names(tree_->dir("v"), {"a.MP4", "b.MP4"}));
    SilentProgress progress;
    QVERIFY(load_gps_data_gps_information(progress, 2));
    QCOMPARE(blocks[0].nPoints, 4);
    QCOMPARE(double(blocks[0].time[0]), t);
    QCOMPARE(double(blocks[0].time[1]), t + 1);
    QCOMPARE(double(blocks[0].time[2]), t + 1);
    QCOMPARE(double(blocks[0].time[3]), t + 2);
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(double(blocks[1].time[0]), t + 3);
}

// Alone, b has two points; after a it has one, as its first second repeats a's last fix. The cache
// must therefore hold b's points before that drop, and the drop must be made again for points that
// come from the cache.
void TestGpsInformationReader::cacheHoldsWhatEachVideoAloneGives()
{
    QVERIFY(write("a.MP4", information_file(3072000, 850, {fix(), fix("08:59:58")})));
    QVERIFY(write("b.MP4", information_file(2048000, 300, {fix("08:59:58"), no_fix("08:59:59")})));
    const TimedLoad timed = [&](const QStringList &videos) {
        if (!load_video_names(tree_->dir("v"), videos))
            return LoadedTimes();
        SilentProgress progress;
        load_gps_data_gps_information(progress, videos.size());
        return loaded_times(videos.size());
    };
    const QStringList pair{"a.MP4", "b.MP4"};
    QString differs = cached_loads_differ(timed, {pair, {"b.MP4"}, pair});
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    // The other order: b is loaded alone before it is loaded behind a.
    differs = cached_loads_differ(timed, {{"b.MP4"}, pair});
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    // One file per video, however many lists it was loaded in. The last load was the pair, so b
    // ends with one point.
    QCOMPARE(QDir(cacheFolder).entryList(QDir::Files).size(), 2);
    QCOMPARE(blocks[1].nPoints, 1);
}

void TestGpsInformationReader::videosWithoutTitleEndNothing()
{
    // a read; b missing; c without the title; d a folder; e read and cached.
    config.useCache = true;
    QVERIFY(write("a.MP4", information_file(1024000, 200, {fix()})));
    QVERIFY(write("c.MP4", SparseFile(2048000)));
    QVERIFY(tree_->make({"v/d.MP4/"}));
    QVERIFY(write("e.MP4", information_file(1024000, 200, {fix("09:00:00")})));
    QVERIFY(load_video_names(tree_->dir("v"), {"a.MP4", "b.MP4", "c.MP4", "d.MP4", "e.MP4"}));
    SilentProgress progress;
    // The result is false because some videos gave nothing, yet the load goes on past them and e
    // still gets its point.
    QVERIFY(!load_gps_data_gps_information(progress, 5));
    QCOMPARE(blocks[0].nPoints, 1);
    for (int i : {1, 2, 3}) {
        QCOMPARE(blocks[i].nPoints, 0);
        QVERIFY(!blocks[i].hasGforce);
    }
    QCOMPARE(blocks[4].nPoints, 1);
    QCOMPARE(double(blocks[4].time[0]), kFixPoint[1] + 4);
    // The files of a and e; the three videos without points leave none.
    QCOMPARE(QDir(cacheFolder).entryList(QDir::Files).size(), 2);
}

void TestGpsInformationReader::atMostMaxPoints()
{
    // A file large enough for 4,010 records after its title: 300 starts per 1,024,000 bytes.
    QVector<QByteArray> texts;
    const QDateTime start(QDate(2021, 5, 13), QTime(0, 0, 0), Qt::UTC);
    // The seconds run from 00:00:00 to 01:06:49 without a repeat, so the point limit alone can
    // reduce the count.
    for (int k = 0; k < kMaxPoints + 10; ++k)
        texts.append(fix(QLocale::c().toString(start.addSecs(k), "HH:mm:ss").toLatin1()));
    const int64_t fromEnd = kInformationFirstRecord + int64_t(kInformationRecordBytes) * texts.size();
    // The division rounds down, and the two extra units of 1,024,000 bytes add 600 starts, more
    // than the remainder lost, so the title lies within the search. The size passes 1.8 GB, though
    // the records fill little more than half a megabyte.
    QVERIFY(write("a.MP4", information_file(fromEnd / 300 * 1024000 + 2048000, fromEnd, texts)));
    QVERIFY(load_video_names(tree_->dir("v"), {"a.MP4"}));
    SilentProgress progress;
    QVERIFY(load_gps_data_gps_information(progress, 1));
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
}

QTEST_GUILESS_MAIN(TestGpsInformationReader)
#include "tst_gps_information_reader.moc"
