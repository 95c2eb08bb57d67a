// Transport-stream dashcams: GPS records in packets of PID 0x0300 among video and table packets,
// in the five layouts; which packets count (payload unit start, priority, error bit, payload,
// adaptation field), where the walk stops (lost sync, a packet cut short, the packet after a
// BLUESKYSEA_B4K_TS record), the file-date times of INNOVV_K5_TS, the point limit and unreadable
// videos.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "gps_cache.h"
#include "loaded_videos.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "temp_tree.h"
#include "ts_fixtures.h"
#include "ts_gps_reader.h"
#include "ts_program_tables.h"

#include <QtTest>

#include <cmath>
#include <memory>

using Records = QVector<TsRecord>;
Q_DECLARE_METATYPE(Records)

namespace {

const QDateTime kStart(QDate(2023, 5, 13), QTime(8, 30, 0), Qt::UTC);

// The fixture's record k lies at 48°07.00' + k × 0.01' north and 11°31.00' west, before the
// letters of a row turn it: the degrees written out, never computed the way the reader does.
// The minutes pass through a float in the record: within 5e-6° of the exact place.
constexpr double kLat0 = 48.116666666666667;
constexpr double kLatStep = 0.000166666666666667;
constexpr double kLon = 11.516666666666667;
constexpr double kDegreesTolerance = 5e-6;

double expected_lat(int k, char letter)
{
    const double lat = kLat0 + k * kLatStep;
    return letter == 'S' || letter == 's' ? -lat : lat;
}

double expected_lon(char letter)
{
    return letter == 'W' || letter == 'w' ? -kLon : kLon;
}

TsRecord record(int k)
{
    return ts_records(kStart, k + 1).last();
}

// A GPS packet of VIOFO_A119G_V3_TS with header byte 3 and byte 4 as given.
QByteArray viofo_packet_with(int k, uint8_t byte3, uint8_t byte4)
{
    QByteArray p = ts_gps_packets(VIOFO_A119G_V3_TS, record(k));
    p[3] = char(byte3);
    p[4] = char(byte4);
    return p;
}

} // namespace

class TestTsGpsReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void records_data();
    void records();
    void tableChecksum();
    void innovvK5CountsFromTheFileDate();
    void blockHoldsAtMostMaxPoints();
    void unreadableVideoEndsNothing();

private:
    bool load(const QStringList &names, const QVector<QByteArray> &files, int type)
    {
        for (int i = 0; i < files.size(); ++i)
            if (!files[i].isNull() && !tree_->write("v/" + names[i], files[i]))
                return false;
        if (!load_video_names(tree_->dir("v"), names))
            return false;
        SilentProgress progress;
        load_gps_data_TS(progress, type, names.size());
        return true;
    }

    std::unique_ptr<TempTree> tree_;
};

void TestTsGpsReader::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/", "v/"}));
    cacheFolder = tree_->path("cache");
    config.useCache = false;
    QCOMPARE(allocate_all_point_arrays(), -1);
}

void TestTsGpsReader::records_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<Records>("expected"); // an invalid utc: the time must be 0

    const Records sixty = ts_records(kStart, 60);
    for (int type : {BLUESKYSEA_B4K_TS, VIOFO_A119G_V3_TS, INNOVV_K5_TS, INNOVV_K3_TS, INNOVV_K2_TS})
        QTest::newRow(qPrintable(QString("%1, 60 records among other packets").arg(cameraTypeNames.value(type))))
            << type << ts_stream(type, sixty) << sixty;

    Records southWest = ts_records(kStart, 3);
    southWest[1].latLetter = 's';
    southWest[1].lonLetter = 'w';
    southWest[2].latLetter = 'S';
    southWest[2].lonLetter = 'e';
    QTest::newRow("letters in either case") << int(INNOVV_K2_TS) << ts_stream(INNOVV_K2_TS, southWest) << southWest;

    {
        QByteArray prio = ts_gps_packets(INNOVV_K3_TS, record(1));
        prio[1] = char(prio[1] | 0x20);
        QByteArray noStart = ts_gps_packets(INNOVV_K3_TS, record(2));
        noStart[1] = char(noStart[1] & ~0x40);
        QByteArray error = ts_gps_packets(INNOVV_K3_TS, record(3));
        error[1] = char(error[1] | 0x80);
        QByteArray otherPid = ts_gps_packets(INNOVV_K3_TS, record(4));
        otherPid[2] = '\x01';
        QTest::newRow("priority bit taken; no unit start, error bit, PID 0x0301 skipped")
            << int(INNOVV_K3_TS)
            << ts_gps_packets(INNOVV_K3_TS, record(0)) + prio + noStart + error + otherPid
                   + ts_gps_packets(INNOVV_K3_TS, record(5))
            << Records{record(0), record(1), record(5)};
    }
    QTest::newRow("lost sync ends the video; the points before stay")
        << int(INNOVV_K2_TS)
        << ts_stream(INNOVV_K2_TS, ts_records(kStart, 10)) + QByteArray(188, '\0')
               + ts_stream(INNOVV_K2_TS, ts_records(kStart, 5))
        << ts_records(kStart, 10);
    QTest::newRow("a packet cut short at the end gives no point")
        << int(VIOFO_A119G_V3_TS)
        << ts_stream(VIOFO_A119G_V3_TS, ts_records(kStart, 4))
               + ts_gps_packets(VIOFO_A119G_V3_TS, record(4)).left(187)
        << ts_records(kStart, 4);
    QTest::newRow("adaptation field: none, no payload, into the record, up to it, past the packet")
        << int(VIOFO_A119G_V3_TS)
        << viofo_packet_with(0, 0x10, 0xFF) + viofo_packet_with(1, 0x20, 0) + viofo_packet_with(2, 0x30, 6)
               + viofo_packet_with(3, 0x30, 5) + viofo_packet_with(4, 0x30, 255) + viofo_packet_with(5, 0x00, 0)
        << Records{record(0), record(3)};
    {
        QByteArray into = ts_gps_packets(INNOVV_K2_TS, record(1));
        into[3] = '\x30';
        into[4] = char(116);
        QByteArray upTo = ts_gps_packets(INNOVV_K2_TS, record(2));
        upTo[3] = '\x30';
        upTo[4] = char(115);
        QTest::newRow("INNOVV_K2_TS: an adaptation field up to offset 120 leaves the record")
            << int(INNOVV_K2_TS) << ts_gps_packets(INNOVV_K2_TS, record(0)) + into + upTo
            << Records{record(0), record(2)};
    }
    {
        // The packet after a BLUESKYSEA_B4K_TS GPS packet is part of its record even when it looks like
        // a GPS packet itself.
        const QByteArray a = ts_gps_packets(BLUESKYSEA_B4K_TS, record(0));
        const QByteArray b = ts_gps_packets(BLUESKYSEA_B4K_TS, record(1));
        QByteArray secondLooksLikeGps = a;
        secondLooksLikeGps[189] = char(secondLooksLikeGps[189] | 0x40);
        QTest::newRow("BLUESKYSEA_B4K_TS: the packet after a GPS packet is not examined")
            << int(BLUESKYSEA_B4K_TS) << secondLooksLikeGps + ts_gps_packets(BLUESKYSEA_B4K_TS, record(2))
            << Records{record(0), record(2)};
        QByteArray badSync = ts_gps_packets(BLUESKYSEA_B4K_TS, record(1));
        badSync[188] = '\x46';
        QTest::newRow("BLUESKYSEA_B4K_TS: the packet after without sync ends the video")
            << int(BLUESKYSEA_B4K_TS) << a + badSync + ts_gps_packets(BLUESKYSEA_B4K_TS, record(2))
            << Records{record(0)};
        QTest::newRow("BLUESKYSEA_B4K_TS: a GPS packet last in the file gives no point")
            << int(BLUESKYSEA_B4K_TS) << a + b.left(188) << Records{record(0)};
        QTest::newRow("BLUESKYSEA_B4K_TS: the packet after cut short gives no point")
            << int(BLUESKYSEA_B4K_TS) << a + b.left(300) << Records{record(0)};
        // The reader takes the file a megabyte at a time: the record's second packet begins
        // the next read.
        QByteArray seam;
        for (int k = 0; k < 5576; ++k)
            seam += ts_video_packet(k);
        QTest::newRow("BLUESKYSEA_B4K_TS: a record across two reads")
            << int(BLUESKYSEA_B4K_TS) << seam + a + ts_gps_packets(BLUESKYSEA_B4K_TS, record(1))
            << Records{record(0), record(1)};
        // The record across the first seam is used up there: the third read begins with a
        // record of its own, and more follow.
        QByteArray secondRead;
        for (int k = 0; k < 5576; ++k)
            secondRead += ts_video_packet(k);
        QTest::newRow("BLUESKYSEA_B4K_TS: a record across the first of three reads")
            << int(BLUESKYSEA_B4K_TS)
            << seam + a + secondRead + ts_gps_packets(BLUESKYSEA_B4K_TS, record(1))
                   + ts_stream(BLUESKYSEA_B4K_TS, ts_records(kStart, 6).mid(2))
            << ts_records(kStart, 6);
    }
    {
        Records bad{record(0), record(1), record(2)};
        QByteArray month13 = ts_gps_packets(VIOFO_A119G_V3_TS, record(1));
        month13.replace(10 + 16, 4, le32(13));
        QByteArray fourDigitYear = ts_gps_packets(VIOFO_A119G_V3_TS, record(2));
        fourDigitYear.replace(10 + 12, 4, le32(2023));
        bad[1].utc = QDateTime();
        bad[2].utc = QDateTime();
        QTest::newRow("a month 13 and a four-digit year give time 0")
            << int(VIOFO_A119G_V3_TS) << ts_gps_packets(VIOFO_A119G_V3_TS, record(0)) + month13 + fourDigitYear
            << bad;
    }
    {
        Records huge = ts_records(kStart, 2);
        huge[1].knots = 3.0e38f;
        Records stored = huge;
        stored[1].knots = 0.0f;
        QTest::newRow("a speed beyond the float range in km/h stores 0")
            << int(INNOVV_K3_TS) << ts_stream(INNOVV_K3_TS, huge) << stored;
    }
    {
        // The stream's own tables: an audio or video stream on PID 0x0300 holds frames there.
        const Records five = ts_records(kStart, 5);
        QTest::newRow("tables declare PID 0x0300 video: no GPS packets")
            << int(VIOFO_A119G_V3_TS)
            << ts_program_tables(0x1000, {{0x1B, 0x0300}, {0x0F, 0x0301}}) + ts_stream(VIOFO_A119G_V3_TS, five)
            << Records();
        QTest::newRow("tables declare PID 0x0300 audio, the map on PID 0x0FFF: no GPS packets")
            << int(INNOVV_K2_TS)
            << ts_program_tables(0x0FFF, {{0x24, 0x0100}, {0x0F, 0x0300}}) + ts_stream(INNOVV_K2_TS, five)
            << Records();
        QTest::newRow("tables with video on 0x0100 and private data on 0x0300: records read")
            << int(BLUESKYSEA_B4K_TS)
            << ts_program_tables(0x1000, {{0x1B, 0x0100}, {0x06, 0x0300}}) + ts_stream(BLUESKYSEA_B4K_TS, five)
            << five;
        // Descriptors as muxers write them: a registration ("HDMV") for the program, a
        // language ("eng", no audio type) for each stream. Read as stream entries, either
        // would hide the video on PID 0x0300.
        const QByteArray registration("\x05\x04HDMV", 6);
        const QByteArray language = QByteArray::fromHex("0a04") + "eng" + QByteArray(1, '\0');
        QTest::newRow("a map with program descriptors declares PID 0x0300 video: no GPS packets")
            << int(VIOFO_A119G_V3_TS)
            << ts_program_tables(0x1000, {{0x1B, 0x0300}}, {registration, {}}) + ts_stream(VIOFO_A119G_V3_TS, five)
            << Records();
        QTest::newRow("a map with stream descriptors declares PID 0x0300 video: no GPS packets")
            << int(INNOVV_K3_TS)
            << ts_program_tables(0x1000, {{0x0F, 0x0301}, {0x1B, 0x0300}}, {{}, language})
                   + ts_stream(INNOVV_K3_TS, five)
            << Records();
        QTest::newRow("a map with descriptors and private data on 0x0300: records read")
            << int(INNOVV_K3_TS)
            << ts_program_tables(0x1000, {{0x1B, 0x0100}, {0x06, 0x0300}}, {registration, language})
                   + ts_stream(INNOVV_K3_TS, five)
            << five;
        QTest::newRow("records before the tables declare 0x0300 video are read")
            << int(INNOVV_K3_TS)
            << ts_stream(INNOVV_K3_TS, five) + ts_program_tables(0x1000, {{0x1B, 0x0300}})
                   + ts_stream(INNOVV_K3_TS, five)
            << five;
        QByteArray badCrc = ts_program_tables(0x1000, {{0x1B, 0x0300}});
        // The map's section: pointer at 4, 21 bytes from 5, its CRC last.
        badCrc[188 + 5 + 20] = char(badCrc[188 + 5 + 20] ^ 0x01);
        QTest::newRow("a map whose CRC fails declares nothing")
            << int(INNOVV_K3_TS) << badCrc + ts_stream(INNOVV_K3_TS, five) << five;
        QByteArray otherMap = ts_program_tables(0x1000, {{0x1B, 0x0300}});
        otherMap[189] = char(0x10 | 0x40); // PID 0x1001: no map the association table names
        otherMap[190] = '\x01';
        QTest::newRow("a map on a PID the association names not declares nothing")
            << int(INNOVV_K3_TS) << otherMap + ts_stream(INNOVV_K3_TS, five) << five;
        QByteArray pes = ts_gps_packets(VIOFO_A119G_V3_TS, record(1));
        pes.replace(4, 4, QByteArray("\x00\x00\x01\xE0", 4));
        QTest::newRow("a payload that begins a PES packet is no record")
            << int(VIOFO_A119G_V3_TS)
            << ts_gps_packets(VIOFO_A119G_V3_TS, record(0)) + pes + ts_gps_packets(VIOFO_A119G_V3_TS, record(2))
            << Records{record(0), record(2)};
    }
    // A neighbouring layout read in this one: the fields where the date belongs hold none.
    {
        // A VIOFO_A119G_V3_TS camera writes coded frames after its GPS packets: read in the
        // BLUESKYSEA_B4K_TS layout, they give positions and speeds but no date.
        QByteArray viofoFrames;
        const Records forty = ts_records(kStart, 40);
        for (int k = 0; k < forty.size(); ++k)
            viofoFrames += ts_gps_packets(VIOFO_A119G_V3_TS, forty[k]) + ts_coded_frame_packet(k);
        QTest::newRow("VIOFO_A119G_V3_TS records read in the BLUESKYSEA_B4K_TS layout: no time, no points")
            << int(BLUESKYSEA_B4K_TS) << viofoFrames << Records();
    }
    QTest::newRow("no GPS packet") << int(INNOVV_K3_TS) << ts_stream(INNOVV_K3_TS, {}, 300) << Records();
    QTest::newRow("empty file") << int(INNOVV_K5_TS) << QByteArray("") << Records();
}

void TestTsGpsReader::records()
{
    QFETCH(int, type);
    QFETCH(QByteArray, stream);
    QFETCH(Records, expected);
    mark_points(0, 77.0);
    QVERIFY(load({"20230513083000_000001.TS"}, {stream}, type));
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, expected.size());
    QCOMPARE(b.endStamped, type == INNOVV_K5_TS);
    QVERIFY(!b.hasAlt && !b.hasSats && !b.hasHdop && !b.hasGforce);
    for (int k = 0; k < expected.size(); ++k) {
        const TsRecord &r = expected[k];
        if (type != INNOVV_K5_TS)
            QCOMPARE(b.time[k], r.utc.isValid() ? int32_t(r.utc.toSecsSinceEpoch()) : 0);
        // Which record of the fixture: its latitude's hundredths of a minute.
        const int n = qRound((double(r.latDdmm) - 4807.0) * 100.0);
        QVERIFY2(std::fabs(b.lat[k] - expected_lat(n, r.latLetter)) < kDegreesTolerance,
                 qPrintable(QString::number(b.lat[k], 'g', 17)));
        QVERIFY2(std::fabs(b.lon[k] - expected_lon(r.lonLetter)) < kDegreesTolerance,
                 qPrintable(QString::number(b.lon[k], 'g', 17)));
        QCOMPARE(b.speed[k], float(double(r.knots) * 1.852));
    }
}

void TestTsGpsReader::tableChecksum()
{
    // The check value of the CRC-32 that MPEG-2 tables carry.
    const QByteArray digits("123456789");
    QCOMPARE(mpeg_crc32(reinterpret_cast<const unsigned char *>(digits.constData()), digits.size()), 0x0376E6E7u);
}

void TestTsGpsReader::innovvK5CountsFromTheFileDate()
{
    // The file date is the local clock's reading taken as UTC: 13:00 in a zone three hours
    // east of UTC for a file written at 10:00 UTC.
    TimeZoneOverride zone("KVT-3");
    const QString name = "2023_0513_100000_F.TS";
    QVERIFY(tree_->write("v/" + name, ts_stream(INNOVV_K5_TS, ts_records(kStart, 10))));
    QVERIFY(set_file_time(tree_->path("v/" + name), QDateTime(QDate(2023, 5, 13), QTime(10, 0, 0), Qt::UTC)));
    QVERIFY(load({name}, {QByteArray()}, INNOVV_K5_TS));
    const int32_t t0 = int32_t(QDateTime(QDate(2023, 5, 13), QTime(13, 0, 0), Qt::UTC).toSecsSinceEpoch());
    QCOMPARE(blocks[0].nPoints, 10);
    for (int k = 0; k < 10; ++k)
        QCOMPARE(blocks[0].time[k], t0 + k);
    QVERIFY(blocks[0].endStamped);
}

void TestTsGpsReader::blockHoldsAtMostMaxPoints()
{
    QVERIFY(load({"a.TS"}, {ts_stream(BLUESKYSEA_B4K_TS, ts_records(kStart, kMaxPoints + 5), 0)}, BLUESKYSEA_B4K_TS));
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
    QCOMPARE(blocks[0].time[kMaxPoints - 1], int32_t(kStart.addSecs(kMaxPoints - 1).toSecsSinceEpoch()));
}

void TestTsGpsReader::unreadableVideoEndsNothing()
{
    // The first video is missing, the second a folder's name: the third is still read and
    // cached, the others get no cache file.
    config.useCache = true;
    QVERIFY(tree_->make({"v/b.TS/"}));
    QVERIFY(load({"a.TS", "b.TS", "c.TS"},
                 {QByteArray(), QByteArray(), ts_stream(VIOFO_A119G_V3_TS, ts_records(kStart, 5))},
                 VIOFO_A119G_V3_TS));
    QCOMPARE(blocks[0].nPoints, 0);
    QCOMPARE(blocks[1].nPoints, 0);
    QCOMPARE(blocks[2].nPoints, 5);
    QCOMPARE(QDir(cacheFolder).entryList(QDir::Files).size(), 1);
}

QTEST_GUILESS_MAIN(TestTsGpsReader)
#include "tst_ts_gps_reader.moc"
