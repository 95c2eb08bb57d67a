// Videos that no camera wrote as the reader that takes them expects: hostile bytes, tables
// pointing nowhere, a neighbouring camera's layout, a clip without GPS data under a camera's
// names; and logs beside the videos with the same faults. Each is loaded as the program loads a
// folder (the take-over routes, else the side-file search and the camera probe chain) and must
// give no points, never a track of impossible ones; a camera's own layout keeps its track point
// for point.

#include "binary_fixtures.h"
#include "box_reader_fixtures.h"
#include "cache_folder.h"
#include "camera_routes.h"
#include "channel_pairing.h"
#include "configuration.h"
#include "marker_fixtures.h"
#include "nmea_fixtures.h"
#include "process_runner.h"
#include "program_paths.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "side_file_search.h"
#include "static_tables.h"
#include "subtitle_extraction.h"
#include "temp_tree.h"
#include "test_clips.h"
#include "ts_fixtures.h"

#include <QtTest>

#include <memory>

namespace {

const QDateTime kFixTime(QDate(2023, 7, 15), QTime(8, 30, 12), Qt::UTC);

// A minimal MP4 of one video track and no GPS data: "ftyp", an "mdat" of bytes that read as
// huge numbers at any offset, and "moov" whose sample table lists the mdat's chunks. (The
// Novatek reader takes a record 65,540 bytes past each listed offset: the mdat reaches there.)
QByteArray plain_clip()
{
    const QByteArray head = box("ftyp", "isom0000");
    const QByteArray mdat = box("mdat", QByteArray("encodedvideoframes").repeated(3700));
    QVector<uint32_t> chunks;
    for (int k = 0; k < 4; ++k)
        chunks.append(uint32_t(head.size() + 8 + 1000 * k));
    const QByteArray stco = full_box("stco", offset_table_payload(chunks));
    return head + mdat
           + box("moov",
                 box("mvhd", QByteArray(20, '\0')) + box("trak", box("mdia", box("minf", box("stbl", stco)))));
}

// "JUNK" records of the Nextbase layout with every field zero.
QByteArray zero_junk_records(int count)
{
    return (QByteArray("JUNK") + QByteArray(4, '\0') + "GPS" + QByteArray(57, '\0')).repeated(count);
}

// The Miofive table listing count records that all lie past the file's end (the camera's
// probe looks at a first megabyte, which the file fills with zeros).
QByteArray gpsdata_table_past_the_end(int count)
{
    const QByteArray head = box("ftyp", "isom0000");
    const QByteArray v = head + gpsdata_box_and_records(QVector<QByteArray>(count), 2000000, 0);
    return v + QByteArray(1000000 - v.size(), '\0');
}

// A freeGPS camera that writes its longitude where the layout keeps the latitude and the
// latitude after it (a camera at 22°N 114°E).
QByteArray freegps_with_swapped_coordinates(int cameraType, int records)
{
    QByteArray v = freegps_video(cameraType, records);
    for (int k = 0; k < records; ++k)
        v.replace(lef32(4807.5f + 0.5f * float(k)) + lef32(1131.25f),
                  lef32(11403.5f + 0.01f * float(k)) + lef32(2232.5f));
    return v;
}

// Subtitle entries of the text stream, one sentence each.
QByteArray rmc_text(const QList<QByteArray> &sentences)
{
    QByteArray out;
    for (int i = 0; i < sentences.size(); ++i)
        out += QString::asprintf("%d\n00:00:%02d,000 --> 00:00:%02d,500\n", i + 1, i, i).toLatin1() + sentences[i]
               + "\n\n";
    return out;
}

QByteArray rmc(const QByteArray &time, const QByteArray &lat, const QByteArray &lon, const QByteArray &knots)
{
    return nmea_sentence("GPRMC," + time + ",A," + lat + "," + lon + "," + knots + ",90.0,150723,,,A");
}

// An AVI as ffmpeg writes one, up to and with its "JUNK" chunk at byte 212 (the chunk's size
// follows its type, little-endian), whose padding holds, where a DC20 header keeps its track's
// offset, the offset of three good DC20 records further on in the file.
QByteArray avi_with_junk_pointing_at_records()
{
    QByteArray v = garmin_dc20_video(3, 212);
    const QByteArray riff = QByteArray("RIFF") + le32(uint32_t(v.size() - 8)) + "AVI " + "LIST" + le32(196)
                            + "hdrl" + "avih" + le32(56);
    v.replace(0, 212, riff.leftJustified(212, '\0'));
    v.replace(216, 4, le32(192));
    return v;
}

// Remuxes the clip to a transport stream whose streams start at PID 0x0300, as a user's
// converter might: the video's frames then travel in the packets a dashcam keeps its GPS in.
bool remux_to_ts_at_0x300(const QString &clip, const QString &out)
{
    ProcessRun run;
    if (!find_ffmpeg(&run.program))
        return false;
    run.arguments = QStringList{"-nostdin", "-y",     "-loglevel",         "error", "-i", clip, "-c", "copy",
                                "-f",       "mpegts", "-mpegts_start_pid", "0x300", out};
    run.timeoutMs = 60000;
    return run_process(run).succeeded();
}

struct Point {
    int32_t time;
    double lat;
    double lon;
    float speed;
};
using Points = QVector<Point>;

// Fix k of the box fixtures.
Point box_fixture_point(int k)
{
    return {box_fixture_time(k), 48.0 + (7.5 + 0.5 * k) / 60.0, kBoxFixtureLon, float((10.0 + k) * 1.852)};
}

} // namespace

Q_DECLARE_METATYPE(Points)

class TestHostileCameraFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(allocate_all_point_arrays() == -1); }
    void init()
    {
        tree_ = std::make_unique<TempTree>();
        QVERIFY(tree_->make({"cache/"}));
        cacheFolder = tree_->path("cache");
        config.useCache = false;
    }

    void noImpossibleTrack_data();
    void noImpossibleTrack();
    void remuxedVideoIsNoTrack_data();
    void remuxedVideoIsNoTrack();
    void cameraLayoutsKeepTheirTracks_data();
    void cameraLayoutsKeepTheirTracks();

private:
    // Loads one video named name holding bytes, whose text stream (when text is not null)
    // holds text and beside which (when nmea is not null) lies an NMEA log of the same name, as a
    // load of its folder runs.
    void load(const QString &name, const QByteArray &bytes, const QByteArray &text, const QByteArray &nmea)
    {
        const QString folder = QStringLiteral("v%1").arg(++folders_);
        QVERIFY(tree_->write(folder + "/" + name, bytes));
        if (!nmea.isNull())
            QVERIFY(tree_->write(folder + "/" + QFileInfo(name).completeBaseName() + ".nmea", nmea));
        const QDir dir = tree_->dir(folder);
        const QFileInfoList files{QFileInfo(dir.filePath(name))};
        const SubtitleExtractor extract = [&](const QFileInfo &video, int stream, QString *path) {
            if (stream != 2 || text.isNull())
                return false;
            const QString rel = folder + "-text/" + subtitle_file_name(video.fileName());
            *path = tree_->path(rel);
            return tree_->write(rel, text);
        };
        reset_movie_blocks(1.0);
        ScriptedProgress progress;
        if (load_through_camera_route(
                nullptr, progress, files, dir, [](int) {}, extract))
            return;
        reset_movie_blocks(1.0);
        const int n = pair_channels(files, dir);
        probe_index = n / 2;
        load_gps_data_for_videos(nullptr, progress, dir, n);
    }

    std::unique_ptr<TempTree> tree_;
    int folders_ = 0;
};

void TestHostileCameraFiles::noImpossibleTrack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text"); // the text stream; null: none
    QTest::addColumn<QByteArray>("nmea"); // the NMEA log beside the video; null: none

    const QByteArray head = box("ftyp", "isom0000");
    const QByteArray none;
    QTest::newRow("\"AITG\" every 4 bytes")
        << "CLIP0001.MP4" << head + QByteArray("AITG").repeated(100) << none << none;
    QTest::newRow("\"&&&&LIGOGPSINFO\" repeated")
        << "CLIP0001.MP4" << head + QByteArray("&&&&LIGOGPSINFO").repeated(30) << none << none;
    QTest::newRow("zero-filled JUNK records") << "CLIP0001.MP4" << head + zero_junk_records(8) << none << none;
    QTest::newRow("GPSDATA table past the file's end")
        << "CLIP0001.MP4" << gpsdata_table_past_the_end(60) << none << none;
    QTest::newRow("front/rear names on a clip without GPS boxes")
        << "2023_0715_083012_001A.MP4" << plain_clip() << none << none;
    // The chain takes a .MOV with "GPS " boxes for the AKASO layout.
    QTest::newRow("Novatek boxes in a .MOV") << "CLIP0001.MOV" << freegps_video(TRANSCEND_DP250, 2) << none << none;
    QTest::newRow("freeGPS with the longitude where the latitude belongs")
        << "CLIP0001.MP4" << freegps_with_swapped_coordinates(TRANSCEND_DP250, 3) << none << none;
    const QList<QByteArray> beyond{rmc("083012.000", "9130.0000,N", "01131.2500,E", "20.0"),
                                   rmc("083013.000", "4807.5000,N", "01131.2500,E", "1100.0"),
                                   rmc("083014.000", "4807.5000,N", "18131.2500,E", "20.0")};
    QTest::newRow("RMC names, latitudes beyond the pole and speeds beyond any vehicle")
        << "20230715-0830_0001.MP4" << head << rmc_text(beyond) << none;
    QTest::newRow("an NMEA log beside the video, beyond the pole and beyond any vehicle")
        << "CLIP0001.MP4" << head << none << beyond.join("\n") + "\n";
    const QVector<TsRecord> records = ts_records(kFixTime, 6);
    // The camera writes coded frames after its GPS packets: the BLUESKYSEA_B4K_TS layout takes the
    // positions and speeds of its records from those.
    QByteArray viofoFrames;
    const QVector<TsRecord> forty = ts_records(kFixTime, 40);
    for (int k = 0; k < forty.size(); ++k)
        viofoFrames += ts_video_packet(k) + ts_gps_packets(VIOFO_A119G_V3_TS, forty[k]) + ts_coded_frame_packet(k);
    QTest::newRow("VIOFO_A119G_V3_TS packets in a video named as BLUESKYSEA_B4K_TS")
        << "20230715083012_000001A.TS" << viofoFrames << none << none;
    QTest::newRow("a transport stream whose tables put video on PID 0x0300")
        << "20230715083012_000002.TS"
        << ts_program_tables(0x1000, {{0x1B, 0x0300}}) + ts_stream(VIOFO_A119G_V3_TS, records) << none << none;
    QTest::newRow("an AVI named VDO_, its JUNK chunk's padding pointing at records")
        << "VDO_0001.AVI" << avi_with_junk_pointing_at_records() << none << none;
}

void TestHostileCameraFiles::remuxedVideoIsNoTrack_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("named as VIOFO_A119G_V3_TS") << "20230715083012_000002.TS";
    QTest::newRow("named as BLUESKYSEA_B4K_TS") << "20230715083012_000001A.TS";
}

void TestHostileCameraFiles::remuxedVideoIsNoTrack()
{
    QFETCH(QString, name);
    const QString clip = tree_->path("clip.mp4");
    const QString ts = tree_->path("remuxed.ts");
    // At 25 frames a second not every frame's first packet carries a clock reference, so many
    // begin their payload where a dashcam's record lies; a busier picture than "testsrc" gives
    // coded bytes that read as positions away from 0, 0.
    QVERIFY(make_test_clip(clip, 20, QStringLiteral("testsrc2"), true, QStringLiteral("mp4"), 25));
    QVERIFY(remux_to_ts_at_0x300(clip, ts));
    QFile file(ts);
    QVERIFY(file.open(QIODevice::ReadOnly));
    load(name, file.readAll(), QByteArray(), QByteArray());
    QCOMPARE(nBlocks, 1);
    QCOMPARE(blocks[0].nPoints, 0);
}

void TestHostileCameraFiles::noImpossibleTrack()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, nmea);
    load(name, bytes, text, nmea);
    QCOMPARE(nBlocks, 1);
    QCOMPARE(blocks[0].nPoints, 0);
}

void TestHostileCameraFiles::cameraLayoutsKeepTheirTracks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("nmea");
    QTest::addColumn<Points>("points");

    const QByteArray none;
    const Points boxFixes{box_fixture_point(0), box_fixture_point(1), box_fixture_point(2)};
    QTest::newRow("freeGPS boxes") << "CLIP0001.MP4" << freegps_video(TRANSCEND_DP250, 3) << none << none
                                   << boxFixes;
    QTest::newRow("front/rear boxes") << "2023_0715_083012_001A.MP4" << front_rear_gps_video(3) << none << none
                                      << boxFixes;

    // One record of each track lies beyond the pole: only it goes.
    const int32_t t = int32_t(kFixTime.toSecsSinceEpoch());
    const double lat = 37.0 + 23.4567 / 60.0;
    const double lon = 121.0 + 58.3416 / 60.0;
    const QByteArray head = box("ftyp", "isom0000");
    QByteArray aitg = head;
    for (int k = 0; k < 4; ++k)
        aitg += aitg_record(kFixTime.addSecs(k), k == 2 ? 9130.0 : 3723.4567, 12158.3416, int16_t(10 + k));
    QTest::newRow("AITG records") << "CLIP0001.MP4" << aitg << none << none
                                  << Points{{t, lat, lon, float(10 * 1.852)},
                                            {t + 1, lat, lon, float(11 * 1.852)},
                                            {t + 3, lat, lon, float(13 * 1.852)}};
    const QList<QByteArray> sentences{rmc("083012.000", "3723.4567,N", "12158.3416,W", "20.0"),
                                      rmc("083013.000", "9130.0000,N", "12158.3416,W", "20.0"),
                                      rmc("083014.000", "3723.4567,N", "12158.3416,W", "21.0")};
    const Points rmcFixes{{t, lat, -lon, float(20 * 1.852)}, {t + 2, lat, -lon, float(21 * 1.852)}};
    QTest::newRow("RMC sentences of the take-over route")
        << "20230715-0830_0001.MP4" << head << rmc_text(sentences) << none << rmcFixes;
    QTest::newRow("an NMEA log beside the video") << "CLIP0001.MP4" << head << none << sentences.join("\n") + "\n"
                                                  << rmcFixes;
}

void TestHostileCameraFiles::cameraLayoutsKeepTheirTracks()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, nmea);
    QFETCH(Points, points);
    load(name, bytes, text, nmea);
    QCOMPARE(nBlocks, 1);
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, points.size());
    for (int k = 0; k < points.size(); ++k) {
        // Positions and speeds as the cameras' single-precision fields hold them.
        QCOMPARE(b.time[k], points[k].time);
        QVERIFY2(qAbs(b.lat[k] - points[k].lat) < 1e-5, qPrintable(QString::number(b.lat[k], 'g', 12)));
        QVERIFY2(qAbs(b.lon[k] - points[k].lon) < 1e-5, qPrintable(QString::number(b.lon[k], 'g', 12)));
        QVERIFY2(qAbs(b.speed[k] - points[k].speed) < 1e-3f, qPrintable(QString::number(double(b.speed[k]))));
    }
}

QTEST_GUILESS_MAIN(TestHostileCameraFiles)
#include "tst_hostile_camera_files.moc"
