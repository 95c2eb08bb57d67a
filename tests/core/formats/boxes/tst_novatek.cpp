// Novatek-family videos: the camera type told from the first GPS box, the fix of a box in the
// standard, shifted and Kenwood layouts, and generated videos loaded through the probe chain.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "loaded_videos.h"
#include "nmea_fixtures.h"
#include "novatek_reader.h"
#include "novatek_type.h"
#include "process_io.h"
#include "probe_chain.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "temp_tree.h"

#include <QBuffer>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// UTC seconds since 1970, cut to the 32 bits in which the point times are compared.
int32_t utc(int y, int mo, int d, int h, int mi, int s)
{
    return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

// hour .. the unused float: the 44 bytes of a fix.
QByteArray fix_record(uint32_t year, uint32_t day = 13, char latLetter = 'N', float lat = 4807.038f,
                      uint32_t second = 1)
{
    // The middle letter is replaced by the caller's. The last stays W, so the longitude of each
    // record built here must come out negative.
    QByteArray letters("A?W", 3);
    letters[1] = latLetter;
    // Six 32-bit words in the order hour, minute, second, year, month, day take 24 bytes, the
    // letters and their padding 4, and the four floats 16. The tests cut and join records at these
    // positions, so the order and widths must stay as they are.
    return le32(8) + le32(30) + le32(second) + le32(year) + le32(5) + le32(day) + letters + QByteArray(1, '\0')
           + lef32(lat) + lef32(1131.5f) + lef32(10.0f) + lef32(0.0f);
}

// An MP4 whose "gps " table in "moov" lists one "free" box tagged "GPS " per payload (the
// payload starts with the box's first word f1), with extra bytes after "moov".
QByteArray novatek_video(const QVector<QByteArray> &payloads, const QByteArray &tail = QByteArray())
{
    // The GPS boxes are placed before "moov", so each offset is final when the table is built and
    // does not depend on the table's own size.
    QByteArray f = box("ftyp", "isom0000") + box("mdat", QByteArray(64, '\x11'));
    QVector<uint32_t> offsets, sizes;
    for (const QByteArray &p : payloads) {
        const QByteArray gps = free_gps_box(p);
        // Taken before the box is appended, so it points at the box's first byte. The size listed
        // is that of the whole box, header included.
        offsets.append(uint32_t(f.size()));
        sizes.append(uint32_t(gps.size()));
        f += gps;
    }
    return f
           + box("moov",
                 box("mvhd", QByteArray(20, '\0')) + box("gps ", be32(0) + offset_table_payload(offsets, sizes)))
           + tail;
}

// A 1008 box: f2 .. f7 as given, the text at box + 105.
QByteArray box1008(const QVector<uint32_t> &f2to7, const QByteArray &text = "......")
{
    QByteArray p = le32(1008);
    for (uint32_t v : f2to7)
        p += le32(v);
    // The payload starts 12 bytes into the box, after the size, "free" and "GPS ", so filling it
    // up to 93 bytes puts the text at 12 + 93 = 105. The zeros behind it keep a short text from
    // ending the box.
    p += QByteArray(93 - p.size(), '\0') + text;
    return p + QByteArray(40, '\0');
}

// Goes through float first because the record stores one: the expected value must carry the same
// rounding to agree within 1e-9. 4807.038 gives about 48.1173.
double ddmm(double v)
{
    const double d = std::trunc(double(float(v) / 100.0f));
    return d + (double(float(v)) - 100.0 * d) / 60.0;
}

} // namespace

class TestNovatek : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cameraType_data();
    void cameraType();
    void boxFix_data();
    void boxFix();
    void folderLoadsThroughTheChain();
    void rmcCamerasGoToTheTagReader();
    void recordsAreReadByThemselves();
    void handOverReadsOnlyItsTalker_data();
    void handOverReadsOnlyItsTalker();

private:
    std::unique_ptr<TempTree> tree_;
};

// Runs before each test function and each table row, so no video of an earlier row is left in
// "v/". The globals for the cache are set again for the same reason.
void TestNovatek::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/", "v/"}));
    cacheFolder = tree_->path("cache");
    config.useCache = false;
}

void TestNovatek::cameraType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("type");

    const QByteArray rest(40, '\0');
    // Most rows need a video with a single box; the tail, if any, follows "moov" at the end of the
    // file.
    const auto v = [](const QByteArray &payload, const QByteArray &tail = QByteArray()) {
        return novatek_video({payload}, tail);
    };
    // The upper-case extension is deliberate: it must be accepted as well as the lower-case one in
    // the next row, while .mov is refused further down with the same content.
    QTest::newRow("76") << "a.MP4" << v(le32(76) + rest) << int(NOVATEK);
    QTest::newRow("15344") << "a.mp4" << v(le32(15344) + rest) << int(NOVATEK);
    QTest::newRow("44") << "a.mp4" << v(le32(44) + rest) << int(VIOFO_A119MINI2);
    QTest::newRow("424") << "a.mp4" << v(le32(424) + rest) << int(CROSSTOURC900);
    // The zeros of rest serve as f2. The next row differs only in having 5 there, which is enough
    // to make the type unknown.
    QTest::newRow("88, f2 0") << "a.mp4" << v(le32(88) + rest) << int(VIOFO_A229);
    QTest::newRow("88, f2 5") << "a.mp4" << v(le32(88) + le32(5) + rest) << int(UNKNOW);
    // The four letters take the place of f2, directly behind the first word.
    QTest::newRow("496 G600") << "a.mp4" << v(le32(496) + "G600" + rest) << int(BOTSLAB_G980H);
    QTest::newRow("496 other") << "a.mp4" << v(le32(496) + "G700" + rest) << int(UNKNOW);
    QTest::newRow("unknown first word") << "a.mp4" << v(le32(77) + rest) << int(UNKNOW);
    QTest::newRow("not .mp4") << "a.mov" << v(le32(76) + rest) << int(UNKNOW);
    {
        // The file ends inside the only box, before its seven words.
        const QByteArray head = box("ftyp", "isom0000");
        // Holds only the first two of the seven words, which the row below completes with 20 zero
        // bytes, or five words.
        const QByteArray gps = free_gps_box(le32(76) + le32(0));
        // The table's one entry points past "moov", whose size does not depend on the value.
        const auto moov = [&](uint32_t at) {
            return box("moov", box("gps ", be32(0) + offset_table_payload({at}, {uint32_t(gps.size())})));
        };
        // moov(0) is built only to learn its size; the real one then lists the offset right behind
        // itself, where the box is appended.
        const QByteArray f = head + moov(uint32_t(head.size() + moov(0).size()));
        QTest::newRow("box cut short") << "a.mp4" << f + gps << int(UNKNOW);
        // The table still lists the short size here. The type is found because the bytes are in
        // the file, not because the listed size covers them.
        QTest::newRow("box whole") << "a.mp4" << f + gps + QByteArray(20, '\0') << int(NOVATEK);
    }
    QTest::newRow("empty file") << "a.mp4" << QByteArray() << int(UNKNOW);
    QTest::newRow("no gps table") << "a.mp4" << box("ftyp", "isom0000") + box("moov", QByteArray(8, '\0'))
                                  << int(UNKNOW);
    // With the same plausible time and date words, the text at box + 105 alone tells this row from
    // the next.
    QTest::newRow("1008 $GPRMC") << "a.mp4" << v(box1008({1, 2, 3, 23, 5, 13}, "$GPRMC")) << int(BLUESKYSEA_B1M);
    QTest::newRow("1008 $GNRMC") << "a.mp4" << v(box1008({1, 2, 3, 23, 5, 13}, "$GNRMC")) << int(VANTRUE_N4);
    QTest::newRow("1008 AZDOME_BT07") << "a.mp4" << v(box1008({0xAAAA0301u, 0, 0, 0, 0, 0})) << int(AZDOME_BT07);
    // The four letters are turned into a number so that le32 in box1008 writes them back in the
    // same order, as f3.
    QTest::newRow("1008 RV-A") << "a.mp4" << v(box1008({1, qFromLittleEndian<uint32_t>("RV-A"), 0, 0, 0, 0}))
                               << int(KENWOOD_A510W);
    // f2 is 17 in this row and in the next. The sentence name in the box at the end of the file
    // makes the difference.
    QTest::newRow("1008 f2 17, GNRMC") << "a.mp4" << v(box1008({17, 0, 0, 0, 0, 0}), box("free", "xGNRMC"))
                                       << int(YEECORE_4K);
    QTest::newRow("1008 f2 17") << "a.mp4" << v(box1008({17, 0, 0, 0, 0, 0})) << int(VIOFO_T130);
    QTest::newRow("1008 INNOVV5 at the end")
        << "a.mp4" << v(box1008({0, 0, 0, 0, 0, 0}), box("free", "INNOVV5")) << int(INNOVV_K5);
    // f2 to f7 stand for hour, minute, second, year, month and day. A time of 0:00:00 with a good
    // date gives a type of its own.
    QTest::newRow("1008 zero time") << "a.mp4" << v(box1008({0, 0, 0, 23, 5, 13})) << int(TRANSCEND_DP250);
    // The upper bounds are inclusive: minute, second and year may be 60. The following rows go one
    // beyond a bound, with hour 24, day 32 and minute 61, and the last of them shows that an f2 of
    // 0 then leads to a different type.
    QTest::newRow("1008 highest plausible") << "a.mp4" << v(box1008({23, 60, 60, 60, 12, 31})) << int(VIOFO_A139PRO);
    QTest::newRow("1008 hour 24") << "a.mp4" << v(box1008({24, 0, 0, 23, 5, 13})) << int(DELVO_QUISO);
    QTest::newRow("1008 day 32") << "a.mp4" << v(box1008({1, 0, 0, 23, 5, 32})) << int(DELVO_QUISO);
    QTest::newRow("1008 f2 0, minute 61") << "a.mp4" << v(box1008({0, 61, 0, 23, 5, 13})) << int(VANTRUE_X4S);
}

void TestNovatek::cameraType()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(int, type);
    QVERIFY(tree_->write("v/" + name, file));
    QCOMPARE(novatek_type_of(tree_->path("v/" + name)), type);
    // The extension is an accepted one, so only the absence of the file can make the type unknown.
    QCOMPARE(novatek_type_of(tree_->path("v/missing.mp4")), int(UNKNOW));
}

void TestNovatek::boxFix_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("afterFirstWord"); // the bytes from box + 16
    QTest::addColumn<int>("time");
    QTest::addColumn<double>("lat");

    const int t = utc(2023, 5, 13, 8, 30, 1);
    const double north = ddmm(4807.038);
    QTest::newRow("two-digit year") << int(NOVATEK) << fix_record(23) << t << north;
    QTest::newRow("four-digit year") << int(NOVATEK) << fix_record(2023) << t << north;
    // Year 5 is the sign of a shifted layout. The first 32 bytes stay in front, so the real record
    // begins 32 bytes later than usual.
    QTest::newRow("year 5: shifted by 32")
        << int(NOVATEK) << fix_record(5).left(32) + fix_record(2023) << t << north;
    // The first record's 44 bytes and 336 zeros make 380, the distance at which this type's real
    // record begins.
    QTest::newRow("year 5, CROSSTOURC900: shifted by 380")
        << int(CROSSTOURC900) << fix_record(5) + QByteArray(380 - 44, '\0') + fix_record(23) << t << north;
    // The bytes begin at box + 16, so 48 of filler put the record at box + 64. The filler is not
    // zero, so reading at the usual place would give wrong values instead of empty ones.
    QTest::newRow("KENWOOD_A510W at box + 64")
        << int(KENWOOD_A510W) << QByteArray(48, '\x07') + fix_record(23) << t << north;
    // A day outside 1 to 31 is replaced by the day handed to read_novatek_fix, which boxFix sets
    // to 17. Day 31 itself is kept.
    QTest::newRow("day 0: the file's day")
        << int(NOVATEK) << fix_record(23, 0) << utc(2023, 5, 17, 8, 30, 1) << north;
    QTest::newRow("day 32: the file's day")
        << int(NOVATEK) << fix_record(23, 32) << utc(2023, 5, 17, 8, 30, 1) << north;
    QTest::newRow("day 31 is a day") << int(NOVATEK) << fix_record(23, 31) << utc(2023, 5, 31, 8, 30, 1) << north;
    QTest::newRow("lower-case s") << int(NOVATEK) << fix_record(23, 13, 's') << t << -north;
    // The year is no better at the shifted place, so the time becomes 0. The position is read from
    // there all the same.
    QTest::newRow("year 1999 after the shift: bad time")
        << int(NOVATEK) << fix_record(1999).left(32) + fix_record(1999) << 0 << north;
    // Only hour, minute and second are left. Without a year there is no time, and the latitude is
    // 0 as well.
    QTest::newRow("box cut short: zero fields") << int(NOVATEK) << fix_record(23).left(12) << 0 << 0.0;
    // Five words are left, hour to month. The missing day reads as 0 and so becomes the file's
    // 17th, which gives a full time without a position.
    QTest::newRow("box cut in its date: the fields there")
        << int(NOVATEK) << fix_record(23).left(20) << utc(2023, 5, 17, 8, 30, 1) << 0.0;
    // A damaged record's NaN or infinity reads as 0, like a field that does not convert.
    QTest::newRow("NaN latitude: 0") << int(NOVATEK)
                                     << fix_record(23, 13, 'N', std::numeric_limits<float>::quiet_NaN()) << t
                                     << 0.0;
    QTest::newRow("infinite latitude: 0")
        << int(NOVATEK) << fix_record(23, 13, 'N', std::numeric_limits<float>::infinity()) << t << 0.0;
}

void TestNovatek::boxFix()
{
    QFETCH(int, type);
    QFETCH(QByteArray, afterFirstWord);
    QFETCH(int, time);
    QFETCH(double, lat);
    // Size word, "freeGPS " and first word are 4 + 8 + 4 = 16 bytes, so the row's bytes begin at
    // box + 16. The size word is 0 and the fix must not depend on it.
    QByteArray bytes = be32(0) + "freeGPS " + le32(76) + afterFirstWord;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // 0 is the box's offset in the buffer and 17 the day that stands in for one the record cannot
    // give.
    const GpsPoint fix = read_novatek_fix(buffer, 0, type, 17);
    QCOMPARE(fix.time, time);
    QVERIFY2(qAbs(fix.lat - lat) < 1e-9, qPrintable(QString::number(fix.lat, 'f', 9)));
    // Rows with latitude 0 include records cut before longitude and speed, so these are compared
    // only for the others. The stored 10 knots are 18.52 km/h, and the sum tests for a negative,
    // western longitude.
    if (lat != 0.0) {
        QVERIFY(qAbs(fix.lon + ddmm(1131.5)) < 1e-9);
        QVERIFY(qAbs(fix.speed - 18.52f) < 1e-4f);
    }
}

void TestNovatek::folderLoadsThroughTheChain()
{
    // Two videos of a camera that writes f1 76; the second video's first fix is measured from
    // the first video's last.
    const QByteArray v0 = novatek_video(
        {le32(76) + fix_record(23), le32(76) + fix_record(23, 13, 'N', 4807.138f, 2)});
    // Latitude goes up by 0.1 minute per fix across both files, about 0.185 km each time, so the
    // steps within and between the videos fall into the same bounds.
    const QByteArray v1 = novatek_video({le32(76) + fix_record(23, 13, 'N', 4807.238f, 3)});
    QVERIFY(tree_->write("v/FILE0001.MP4", v0));
    QVERIFY(tree_->write("v/FILE0002.MP4", v1));
    QVERIFY(load_video_names(tree_->dir("v"), {"FILE0001.MP4", "FILE0002.MP4"}));
    // Selects the video that the classifier looks at, so it is set before the call and must be
    // below the number of loaded videos.
    probe_index = 1;
    QCOMPARE(get_novatek_type(nullptr), int(NOVATEK));
    ScriptedProgress progress;
    // The Novatek classifier's row, after the Garmin DC20 and IDIT rows.
    QCOMPARE(run_probe_chain(camera_probe_chain(), nullptr, progress, 2), 2);
    QCOMPARE(blocks[0].nPoints, 2);
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[0].time[0], utc(2023, 5, 13, 8, 30, 1));
    QVERIFY(qAbs(blocks[0].lat[1] - ddmm(4807.138)) < 1e-9);
    QCOMPARE(blocks[0].dist[0], 0.0);
    QVERIFY(blocks[0].dist[1] > 0.18 && blocks[0].dist[1] < 0.19);
    QVERIFY(blocks[1].dist[0] > 0.18 && blocks[1].dist[0] < 0.19);
    // The total covers the video's own distances; its first point adds 0 here.
    QVERIFY(qAbs(blocks[0].totalDist - blocks[0].dist[1]) < 1e-12);
    QVERIFY(!blocks[0].hasGforce && !blocks[0].hasAlt);
}

void TestNovatek::rmcCamerasGoToTheTagReader()
{
    // A BLUESKYSEA_B1M camera keeps an RMC sentence in each box instead of the fixed fields.
    const QByteArray rmc = "$GPRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A*57\r\n";
    // The first word and 89 zeros are 93 bytes, so the sentence starts at box + 105, where the
    // classifier looks for it. The zero time and date words do not get in its way.
    QByteArray payload = le32(1008) + QByteArray(89, '\0') + rmc;
    QVERIFY(tree_->write("v/FILE0001.MP4", novatek_video({payload})));
    QVERIFY(load_video_names(tree_->dir("v"), {"FILE0001.MP4"}));
    probe_index = 0;
    QCOMPARE(get_novatek_type(nullptr), int(BLUESKYSEA_B1M));
    ScriptedProgress progress;
    // The same row of the chain as for the fixed-field camera: the choice between fields and
    // sentences is made behind it, by camera type.
    QCOMPARE(run_probe_chain(camera_probe_chain(), nullptr, progress, 1), 2);
    QCOMPARE(blocks[0].nPoints, 1);
    // The date field is day, month, year: 091202 is 9 December 2002. The latitude is 47 + 17.11437
    // / 60 = 47.2852395.
    QCOMPARE(blocks[0].time[0], utc(2002, 12, 9, 8, 35, 59));
    QVERIFY(qAbs(blocks[0].lat[0] - 47.2852395) < 1e-7);
}

// Each fix of 44 bytes costs a read of about its size, not a buffer's worth of the video
// around it: the records lie far apart among the video's frames.
void TestNovatek::recordsAreReadByThemselves()
{
    constexpr int kBoxes = 200;
    QVector<QByteArray> payloads;
    for (int k = 0; k < kBoxes; ++k)
        payloads << le32(76) + fix_record(23, 13, 'N', 4807.038f, uint32_t(k % 60)) + QByteArray(20000, '\0');
    QVERIFY(tree_->write("v/FILE0001.MP4", novatek_video(payloads)));
    QVERIFY(load_video_names(tree_->dir("v"), {"FILE0001.MP4"}));
    // Taken after the video is written and its name loaded, so only the reader's own reading is
    // counted. A negative count means the system does not tell.
    const qint64 before = bytes_read();
    if (before < 0)
        QSKIP("The bytes a process reads are not known on this system");
    ScriptedProgress progress;
    // The type is passed in directly, which keeps the classifier's reading out of the measurement.
    load_gps_data_novatek(progress, NOVATEK, 1);
    const qint64 read = bytes_read() - before;
    QCOMPARE(blocks[0].nPoints, kBoxes);
    // The box walk reads a few headers and the table; each record a few dozen bytes.
    QVERIFY2(read < kBoxes * 1024, qPrintable(QString::number(read)));
}

// The camera types whose boxes carry RMC sentences read the sentences of their own receiver's
// talker: a box holding only the other talker's sentence gives no point.
void TestNovatek::handOverReadsOnlyItsTalker_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("talker");
    QTest::addColumn<int>("points");
    const struct {
        int type;
        const char *own;
        const char *other;
    } cameras[] = {{VANTRUE_N2, "GP", "GN"},
                   {BLUESKYSEA_B1M, "GP", "GN"},
                   {YEECORE_4K, "GN", "GP"},
                   {VANTRUE_X4S, "GN", "GP"},
                   {VANTRUE_N4, "GN", "GP"}};
    // Two rows per camera with the same sentence but for the talker letters: its own must give one
    // point, the other none.
    for (const auto &c : cameras) {
        const QString name = cameraTypeNames.value(c.type);
        QTest::newRow(qPrintable(QStringLiteral("%1, its own %2RMC").arg(name).arg(c.own)))
            << c.type << QByteArray(c.own) << 1;
        QTest::newRow(qPrintable(QStringLiteral("%1, only %2RMC").arg(name).arg(c.other)))
            << c.type << QByteArray(c.other) << 0;
    }
}

void TestNovatek::handOverReadsOnlyItsTalker()
{
    QFETCH(int, type);
    QFETCH(QByteArray, talker);
    QFETCH(int, points);
    // The body is passed without "$" and checksum. The checksum depends on the talker letters, so
    // a fixed one would be right for only one of the two talkers.
    const QByteArray rmc = nmea_sentence(talker + "RMC,083559.00,A,4717.11437,S,00833.91522,W,0.004,77.52,091202,,,A")
                           + "\r\n";
    QVERIFY(tree_->write("v/FILE0001.MP4", novatek_video({le32(1008) + QByteArray(89, '\0') + rmc})));
    QVERIFY(load_video_names(tree_->dir("v"), {"FILE0001.MP4"}));
    ScriptedProgress progress;
    // The type comes from the row and not from the box, so the same video can be read as each of
    // the five cameras.
    load_gps_data_novatek(progress, type, 1);
    QCOMPARE(blocks[0].nPoints, points);
    if (points > 0) {
        QCOMPARE(blocks[0].time[0], 1039422959); // 2002-12-09 08:35:59 UTC
        // Unlike the sentence in rmcCamerasGoToTheTagReader, this one has S and W, so both
        // coordinates must be negative. The longitude is 8 + 33.91522 / 60 degrees.
        QVERIFY(qAbs(blocks[0].lat[0] - -47.2852395) < 1e-7);
        QVERIFY(qAbs(blocks[0].lon[0] - -8.565253667) < 1e-7);
    }
}

QTEST_GUILESS_MAIN(TestNovatek)
#include "tst_novatek.moc"
