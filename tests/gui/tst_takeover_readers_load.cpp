// Camera folders that take the load over before the ordinary pairing load end to end through
// the main window's command line: real three-stream clips made with ffmpeg (video, audio, a
// text stream with the camera's lines), read by the camera's reader, analysed, post-processed
// and played; and folders beside them that keep the ordinary route.

#include "binary_fixtures.h"
#include "box_reader_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "gps_cache.h"
#include "loaded_window_fixture.h"
#include "mainwindow.h"
#include "marker_fixtures.h"
#include "nmea_fixtures.h"
#include "shared_tables.h"
#include "test_clips.h"
#include "window_pointers.h"

#include <QMediaPlaylist>
#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// Tests two camera routes that take a folder over, and folders that must fall through to the
// ordinary one. Helpers turn a video number v and a fix number k into text lines, folder_with
// makes clips carrying them, and check_track recomputes the same times and positions from v and k.
// The GPS cache serves as a witness of the route: the subtitle readers leave no cache file, while
// the box reader and the ordinary chain do. Each load replaces the shared blocks and playlists, so
// results are checked before the next one.
constexpr int kClipSeconds = 3;

int32_t utc(int y, int mo, int d, int h, int mi, int s)
{
    // Converted to int32_t to match the block's time array, as QCOMPARE needs both sides to be of
    // one type.
    return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

// Fix k of video v: 2021-05-13 08:(50 + v):(10 + k) UTC, heading north from 48°07.5' N 11°31.25' E.
QString clock_of(int v, int k, bool fraction = true)
{
    // Video 1, fix 2 gives "085112.500", or "085112" without the fraction. check_track expects
    // whole seconds, so the half second must be dropped; rounding it up would make the first fix
    // one second late.
    return QString::asprintf(fraction ? "08%02d%02d.500" : "08%02d%02d", 50 + v, 10 + k);
}
QString latitude_of(int k)
{
    // The width of 7 with zero padding keeps two digits for the minutes: 7.5 becomes "07.5000" and
    // the field "4807.5000", which is 48 + 7.5 / 60 = 48.125 degrees.
    return QString::asprintf("48%07.4f", 7.5 + 0.01 * k);
}

// The lines differ in clock and latitude, while date, longitude and the speed of 20 knots stay
// fixed. nmea_sentence wraps the bare fields, so a changed field needs no checksum edited by hand.
QStringList rmc_lines(int v, int fixes, bool fraction = true)
{
    QStringList lines;
    for (int k = 0; k < fixes; ++k)
        lines << QString::fromLatin1(nmea_sentence(
            ("GPRMC," + clock_of(v, k, fraction) + ",A," + latitude_of(k) + ",N,01131.2500,E,20.00,0.0,130521,,,A")
                .toLatin1()));
    return lines;
}

QStringList fix_lines(int v, int fixes)
{
    QStringList lines;
    // The speed here is already in km/h, unlike the knots of rmc_lines. The last three values
    // differ from one another so that a mixed-up axis shows.
    for (int k = 0; k < fixes; ++k)
        lines << "A,130521," + clock_of(v, k) + "," + latitude_of(k) + ",N,01131.2500,E,40.0,0.10,-0.20,0.98";
    return lines;
}

} // namespace

class TakeoverReadersLoadTest : public LoadedWindowFixture
{
    Q_OBJECT

private:
    // videos and texts run in parallel: texts[i] holds the lines of videos[i], so texts needs at
    // least as many entries. An empty string reports a failure, which callers test before loading.
    QString folder_with(const QString &name, const QStringList &videos, const QList<QStringList> &texts)
    {
        const QString folder = root.filePath(name);
        if (!QDir().mkpath(folder))
            return QString();
        for (int i = 0; i < videos.size(); ++i)
            if (!make_subtitle_clip(folder + "/" + videos[i], kClipSeconds, texts[i]))
                return QString();
        return folder;
    }

    // v selects the minute that clock_of wrote, so a track attached to the wrong video fails on
    // its first time even though all videos share the same positions.
    void check_track(int block, int fixes, int v, float speed)
    {
        const MovieBlock &b = blocks[block];
        QCOMPARE(b.nPoints, fixes);
        QCOMPARE(b.time[0], utc(2021, 5, 13, 8, 50 + v, 10));
        QCOMPARE(b.time[fixes - 1], utc(2021, 5, 13, 8, 50 + v, 10 + fixes - 1));
        QVERIFY(qAbs(b.lat[0] - 48.125) < 1e-9);
        // 1131.2500 is 11 degrees and 31.25 minutes, or 11.520833 degrees. The tight tolerance is
        // possible because the position was written as decimal text.
        QVERIFY(qAbs(b.lon[0] - (11.0 + 31.25 / 60.0)) < 1e-9);
        QVERIFY(qAbs(b.speed[0] - speed) < 1e-3f);
        QVERIFY(b.totalDist > 0.0); // the post-processing ran over the reader's points
        // A block without a rear camera has an empty second file.
        QVERIFY(b.movieFile2.filePath().isEmpty());
        QVERIFY(qAbs(b.duration - kClipSeconds) < 0.5f);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepare_settings());
        QVERIFY(open_window(SavedAvSettings::Leave));
    }

    void cleanupTestCase() { close_window(); }

    void init() { boxTexts.clear(); }

    void subtitleCameraFoldersLoad_data()
    {
        QTest::addColumn<bool>("rmc");
        QTest::addColumn<bool>("fraction");
        QTest::addColumn<QStringList>("videos");
        QTest::addColumn<float>("speed");
        const QStringList rmcNames{"20210513-0859_0001.MP4", "20210513-0900_0002.MP4"};
        // Speeds are expected in km/h: 20 knots * 1.852 = 37.04.
        QTest::newRow("RMC sentences") << true << true << rmcNames << float(20.0 * 1.852);
        // NMEA allows whole seconds ("085010"): every sentence is still a point of its own.
        QTest::newRow("RMC sentences, whole seconds") << true << false << rmcNames << float(20.0 * 1.852);
        QTest::newRow("fix lines") << false << true << QStringList{"CLIP0001.MP4", "CLIP0002.MP4"} << 40.0f;
    }

    void subtitleCameraFoldersLoad()
    {
        QFETCH(bool, rmc);
        QFETCH(bool, fraction);
        QFETCH(QStringList, videos);
        QFETCH(float, speed);
        const int fixes = 4;
        // Each row gets a folder name of its own, since all of them live under the same root and
        // two rows use the same video names.
        const QString folder = folder_with(
            rmc ? (fraction ? "rmc" : "rmcwhole") : "fixlines", videos,
            rmc ? QList<QStringList>{rmc_lines(0, fixes, fraction), rmc_lines(1, fixes, fraction)}
                : QList<QStringList>{fix_lines(0, fixes), fix_lines(1, fixes)});
        QVERIFY(!folder.isEmpty());

        window->process_command_line({"korvane", "--input=" + folder});
        QCOMPARE(nBlocks, 2);
        QCOMPARE(frontPlaylist->mediaCount(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(blocks[i].movieFile.fileName(), videos[i]);
            // The track's source is recorded under a name derived from the video: CLIP0001.MP4
            // gives CLIP0001.nmea.srt.
            QCOMPARE(blocks[i].gpsFile.fileName(), QString(videos[i]).replace(".MP4", ".nmea.srt"));
            check_track(i, fixes, i, speed);
            QCOMPARE(bool(blocks[i].hasGforce), !rmc);
            QVERIFY(!QFile::exists(cache_file_name(kGpsCacheKind, blocks[i].movieFile)));
        }
        if (!rmc) {
            // The line's order is not the order of the arrays: the second value, -0.20, belongs in
            // Z and the third, 0.98, in Y.
            QCOMPARE(blocks[0].gforceX[0], 0.10f);
            QCOMPARE(blocks[0].gforceZ[0], -0.20f);
            QCOMPARE(blocks[0].gforceY[0], 0.98f);
        }
        QVERIFY(window->findChild<QLabel *>("noGpsLoadedLabel")->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), kPlayerPatienceMs);
        QVERIFY2(boxes_besides_player_wait().isEmpty(), qPrintable(boxes_besides_player_wait().join(" | ")));
    }

    // Fronts with "GPS " boxes in the normal and the alternative layout, and their rears.
    void frontRearFolderLoads_data()
    {
        QTest::addColumn<uint32_t>("layout");
        QTest::addColumn<uint32_t>("year");
        QTest::addColumn<int>("prefixSkip");
        // The u suffix matters: QTest checks the type of each value against its column, and a
        // plain 0 would be an int.
        QTest::newRow("normal layout") << 0u << 23u << 0;
        QTest::newRow("long prefix") << 424u << 10u << 348;
    }

    void frontRearFolderLoads()
    {
        QFETCH(uint32_t, layout);
        QFETCH(uint32_t, year);
        QFETCH(int, prefixSkip);
        const int fixes = 4;
        const QString folder = root.filePath(QStringLiteral("frontrear%1").arg(layout));
        QVERIFY(QDir().mkpath(folder));
        // The clip serves as raw material. It is read into memory and deleted again before the
        // load, since left in the folder it would count as a further video beside the two pairs.
        const QString made = folder + "/made.mp4";
        QVERIFY(make_test_clip(made, kClipSeconds, "testsrc", false));
        QFile madeFile(made);
        QVERIFY(madeFile.open(QIODevice::ReadOnly));
        const QByteArray clip = madeFile.readAll();
        madeFile.close();
        QVERIFY(QFile::remove(made));
        const QStringList fronts{"2023_0715_083012_001A.MP4", "2023_0715_083112_002A.MP4"};
        for (const QString &front : fronts) {
            QByteArray video;
            {
                // Nothing refers to head by name; it works through its lifetime. It has to exist
                // while front_rear_gps_video runs, and the inner scope ends it right after.
                const FixtureHead head(clip);
                video = front_rear_gps_video(fixes, layout, year, prefixSkip);
            }
            QFile f(folder + "/" + front);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(video), qint64(video.size()));
            f.close();
            // The rear takes the front's name with B for A, so 2023_0715_083012_001A.MP4 pairs
            // with 2023_0715_083012_001B.MP4. It is an ordinary clip with another picture and no
            // GPS box added here.
            QVERIFY(make_test_clip(folder + "/" + QString(front).replace("A.MP4", "B.MP4"), kClipSeconds,
                                   "smptebars", false));
        }

        window->process_command_line({"korvane", "--input=" + folder});
        QCOMPARE(nBlocks, 2);
        QCOMPARE(frontPlaylist->mediaCount(), 2);
        for (int i = 0; i < 2; ++i) {
            // Both fronts are built from identical arguments, so the two blocks are expected to
            // hold the same track, starting at fixture time 0. Only their file names tell them
            // apart.
            const MovieBlock &b = blocks[i];
            QCOMPARE(b.movieFile.fileName(), fronts[i]);
            QCOMPARE(b.movieFile2.fileName(), QString(fronts[i]).replace("A.MP4", "B.MP4"));
            QCOMPARE(b.nPoints, fixes);
            QCOMPARE(b.time[0], box_fixture_time(0));
            QVERIFY(qAbs(b.lat[0] - kBoxFixtureLat) < 1e-5);
            QVERIFY(qAbs(b.lon[0] - kBoxFixtureLon) < 1e-5);
            // 10 knots * 1.852 = 18.52 km/h.
            QVERIFY(qAbs(b.speed[0] - float(10.0 * 1.852)) < 1e-3f);
            QVERIFY(!b.hasGforce);
            // Unlike the subtitle readers, this route must leave a GPS cache file for each front.
            QVERIFY(QFile::exists(cache_file_name(kGpsCacheKind, b.movieFile)));
        }
        QVERIFY(!rearPlaylist->media(0).isNull());
        QVERIFY(window->is_dual_channel());
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), kPlayerPatienceMs);
        QVERIFY2(boxes_besides_player_wait().isEmpty(), qPrintable(boxes_besides_player_wait().join(" | ")));
    }

    // A video of the folder without a text stream keeps no points; the others are read.
    void videoWithoutTextStreamLeavesOthersRead()
    {
        // The texts use v = 0 and v = 2, leaving minute 51 for the video in between, which is made
        // separately without text lines.
        const QString folder = folder_with("rmcgap", {"20210513-0859_0001.MP4", "20210513-0901_0003.MP4"},
                                           {rmc_lines(0, 3), rmc_lines(2, 3)});
        QVERIFY(!folder.isEmpty());
        QVERIFY(make_test_clip(folder + "/20210513-0900_0002.MP4", kClipSeconds));
        // The expectation has to be registered before the load. QTest also fails the test if the
        // warning never comes, so this proves that the reader tried the video.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stream 2 of .*20210513-0900_0002.MP4"));
        window->process_command_line({"korvane", "--input=" + folder});
        // The video without a text stream must still get its block, so the count is three.
        QCOMPARE(nBlocks, 3);
        // The load orders the videos by their files' times: found by name.
        for (int i = 0; i < 3; ++i) {
            const QString name = blocks[i].movieFile.fileName();
            if (name == "20210513-0859_0001.MP4" || name == "20210513-0901_0003.MP4") {
                QCOMPARE(blocks[i].nPoints, 3);
                // The name ending in 0001.MP4 was written with v = 0 and starts at 08:50:10; the
                // one ending in 0003.MP4 had v = 2 and starts at 08:52:10.
                QCOMPARE(blocks[i].time[0], utc(2021, 5, 13, 8, name.endsWith("1.MP4") ? 50 : 52, 10));
            }
        }
    }

    // A camera named as a take-over camera is named but keeping its track elsewhere (JUNK records
    // here): the take-over reader finds nothing, and the ordinary route reads the track.
    void namedFoldersOfAnotherCameraKeepTheirTrack_data()
    {
        QTest::addColumn<QStringList>("fronts");
        QTest::addColumn<QStringList>("rears");
        QTest::newRow("YYYYMMDD-HHMM_NNNN names")
            << QStringList{"20210513-0859_0001.MP4", "20210513-0900_0002.MP4"} << QStringList{};
        QTest::newRow("front and rear names")
            << QStringList{"2021_0513_085910_001A.MP4", "2021_0513_090010_002A.MP4"}
            << QStringList{"2021_0513_085910_001B.MP4", "2021_0513_090010_002B.MP4"};
    }

    void namedFoldersOfAnotherCameraKeepTheirTrack()
    {
        QFETCH(QStringList, fronts);
        QFETCH(QStringList, rears);
        const int fixes = 4;
        // The row's tag keeps the folders apart; its spaces are removed from the finished name.
        const QString folder = root.filePath(QStringLiteral("junk%1").arg(QTest::currentDataTag()).remove(' '));
        QVERIFY(QDir().mkpath(folder));
        for (int v = 0; v < fronts.size(); ++v) {
            const QString path = folder + "/" + fronts[v];
            QVERIFY(make_test_clip(path, kClipSeconds, "testsrc", false));
            QByteArray junk;
            // Video v starts at minute 50 + v, so the later time check also shows that each track
            // reached its own video. The start value 4807.5 is exact in a float and gives 48.125
            // degrees.
            for (int k = 0; k < fixes; ++k)
                junk += nextbase302g_record(QDateTime(QDate(2021, 5, 13), QTime(8, 50 + v, 10 + k), Qt::UTC),
                                            4807.5f + 0.01f * k, 'N', 1131.25f, 'E', 40.0f);
            QVERIFY(append_to_file(path, box("free", junk)));
        }
        for (const QString &rear : rears)
            QVERIFY(make_test_clip(folder + "/" + rear, kClipSeconds, "smptebars", false));
        // The RMC camera's reader notes each video without a text stream.
        for (int v = 0; rears.isEmpty() && v < fronts.size(); ++v)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stream 2 of .*" + fronts[v]));

        window->process_command_line({"korvane", "--input=" + folder});
        QCOMPARE(frontPlaylist->mediaCount(), nBlocks);
        // The count has a lower bound alone, which leaves room for rears that get blocks of their
        // own. The fronts are therefore looked up by name instead of by position.
        QVERIFY(nBlocks >= fronts.size());
        for (int v = 0; v < fronts.size(); ++v) {
            const int i = [&] {
                for (int b = 0; b < nBlocks; ++b)
                    if (blocks[b].movieFile.fileName() == fronts[v])
                        return b;
                // -1 marks a front without a block; the check after the lambda stops the test
                // before it is used as an index.
                return -1;
            }();
            QVERIFY(i >= 0);
            QCOMPARE(blocks[i].nPoints, fixes);
            QCOMPARE(blocks[i].time[0], utc(2021, 5, 13, 8, 50 + v, 10));
            QVERIFY(qAbs(blocks[i].lat[0] - 48.125) < 1e-5);
        }
        QVERIFY(window->findChild<QLabel *>("noGpsLoadedLabel")->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), kPlayerPatienceMs);
    }

    // Folders that the ordinary route reads keep it: a side file beside the camera's videos
    // wins, and a folder whose names are not all the camera's is not taken over.
    void ordinaryFoldersKeepTheirRoute()
    {
        // The clip carries a readable track of its own near 48.125 N at 08:50, while the side file
        // places the car at 50 N at 10:15. The latitude thus shows which source was used.
        const QString sideFolder = folder_with("rmcside", {"20210513-0859_0001.MP4"}, {rmc_lines(0, 3)});
        QVERIFY(!sideFolder.isEmpty());
        QFile side(sideFolder + "/20210513-0859_0001.nmea");
        QVERIFY(side.open(QIODevice::WriteOnly));
        // Both sentences can carry the same checksum: two characters change from 0 to 1, and in an
        // XOR over the text the two changes cancel out.
        side.write("$GPRMC,101500.000,A,5000.0000,N,00800.0000,E,10.00,0.0,130521,,,A*63\n"
                   "$GPRMC,101501.000,A,5000.0100,N,00800.0000,E,10.00,0.0,130521,,,A*63\n");
        side.close();
        window->process_command_line({"korvane", "--input=" + sideFolder});
        QCOMPARE(nBlocks, 1);
        QCOMPARE(blocks[0].gpsFile.fileName(), QStringLiteral("20210513-0859_0001.nmea"));
        // The last point is 5000.0100, which is 50 + 0.01 / 60 = 50.000167 degrees. Indexing from
        // nPoints keeps this check independent of the number of points.
        QCOMPARE(blocks[0].lat[blocks[0].nPoints - 1], 50.0 + 0.01 / 60.0);

        // One name fits the RMC camera's pattern and the other does not, while both clips hold
        // valid sentences. The names alone therefore decide the route.
        const QString mixed = folder_with("rmcmixed", {"20210513-0859_0001.MP4", "FILE0002.MP4"},
                                          {rmc_lines(0, 3), rmc_lines(1, 3)});
        QVERIFY(!mixed.isEmpty());
        window->process_command_line({"korvane", "--input=" + mixed});
        QCOMPARE(nBlocks, 2);
        // The chain's RMC reader finds the sentences too, and keeps them in the GPS cache,
        // which the RMC camera's reader never writes.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(blocks[i].nPoints, 3);
            QVERIFY(QFile::exists(cache_file_name(kGpsCacheKind, blocks[i].movieFile)));
        }
    }
};

QTEST_MAIN(TakeoverReadersLoadTest)
#include "tst_takeover_readers_load.moc"
