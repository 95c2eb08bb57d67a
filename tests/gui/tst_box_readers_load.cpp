// Folders of one camera each load end to end through the main window's command line: real
// clips made with ffmpeg that carry the camera's GPS records after their own boxes, found by
// the probe chain, read by the camera's reader, cached, post-processed and played.

#include "box_reader_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "gps_cache.h"
#include "loaded_window_fixture.h"
#include "mainwindow.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "test_clips.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>
#include <memory>

namespace {

// The length asked of ffmpeg, and the length the loaded block's duration must match to within half
// a second.
constexpr int kClipSeconds = 4;
// Each fixture builder writes this many GPS records, so a load must give exactly this many points
// and the last one has index 3.
constexpr int kRecords = 4;

} // namespace

// The clip is made and the window opened once; each data row then writes its own video into its
// own folder and loads it into that same window.
class BoxReadersLoadTest : public LoadedWindowFixture
{
    Q_OBJECT

private:
    QByteArray clip;     // ftyp, free, mdat, moov
    QByteArray skipClip; // the same with "skip" for "free", as the IDIT cameras write it

private slots:
    void initTestCase()
    {
        QVERIFY(prepare_settings());
        const QString made = root.filePath("clip.mp4");
        QVERIFY(make_test_clip(made, kClipSeconds, "testsrc", false));
        QFile f(made);
        QVERIFY(f.open(QIODevice::ReadOnly));
        clip = f.readAll();
        // An MP4 box starts with a four-byte size and then its type, so a type at byte 36 means
        // ftyp fills bytes 0 to 31. A different ftyp length would make the replacement below
        // overwrite something else, so it is checked first.
        QCOMPARE(clip.mid(36, 4), QByteArray("free"));
        // The new type has the same four bytes of length, so no box size or offset in the clip
        // changes. The copy leaves clip itself as it was.
        skipClip = QByteArray(clip).replace(36, 4, "skip");

        QVERIFY(open_window(SavedAvSettings::Leave));
    }

    void cleanupTestCase() { close_window(); }

    void cameraFolderLoads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("skipHead");
        QTest::addColumn<int>("family");
        QTest::addColumn<float>("speed");
        QTest::addColumn<bool>("gforce");

        // family: 0 freeGPS (A119FW20), 1 AKASO box, 2 ICAT6350 tail text, 3 Garmin DC20, 4 LAMAX
        QTest::newRow("freeGPS A119FW20") << "FILE0001.MP4" << false << 0 << float(27.0 * 1.852) << false;
        QTest::newRow("AKASO") << "FILE0001.MOV" << false << 1 << 10.0f << false;
        QTest::newRow("ICAT6350") << "FILE0001.MP4" << false << 2 << 10.0f << false;
        QTest::newRow("Garmin DC20") << "VDO_0001.MP4" << false << 3 << 30.0f << false;
        QTest::newRow("LAMAX") << "FILE0001.MP4" << true << 4 << 10.0f << true;
    }

    void cameraFolderLoads()
    {
        QFETCH(QString, name);
        QFETCH(bool, skipHead);
        QFETCH(int, family);
        QFETCH(float, speed);
        QFETCH(bool, gforce);
        // The window is shared by the rows, so messages from the row before would fail the check
        // at the end.
        boxTexts.clear();
        // A folder for each family keeps the count at one video per load; FILE0001.MP4 occurs in
        // three rows.
        const QString folder = root.filePath(QStringLiteral("camera%1").arg(family));
        QVERIFY(QDir().mkpath(folder));
        QByteArray video;
        {
            // The builders get no clip as an argument; they run while this object is alive, and
            // its scope ends before the file is written.
            const FixtureHead head(skipHead ? skipClip : clip);
            switch (family) {
            // The speed goes in as 27 knots and must come out in km/h: 27 * 1.852 = 50.004, as the
            // row expects.
            case 0: video = freegps_video(A119FW20, kRecords, 0.0075f, 27.0f); break;
            case 1: video = box_camera_video("akaso", kRecords); break;
            case 2: video = icat6350_video(kRecords); break;
            case 3: video = garmin_dc20_video(kRecords); break;
            default: video = lamax_video(kRecords); break;
            }
        }
        QFile f(folder + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(video), qint64(video.size()));
        // Closing flushes the buffered bytes, so the load sees the whole file.
        f.close();

        window->process_command_line({"korvane", "--input=" + folder});
        QCOMPARE(nBlocks, 1);
        const MovieBlock &b = blocks[0];
        QCOMPARE(b.nPoints, kRecords);
        QCOMPARE(b.time[0], box_fixture_time(0));
        QCOMPARE(b.time[kRecords - 1], box_fixture_time(kRecords - 1));
        QVERIFY2(qAbs(b.lat[0] - kBoxFixtureLat) < 1e-5, qPrintable(QString::number(b.lat[0], 'f', 7)));
        QVERIFY2(qAbs(b.lon[0] - kBoxFixtureLon) < 1e-5, qPrintable(QString::number(b.lon[0], 'f', 7)));
        QVERIFY2(qAbs(b.speed[0] - speed) < 1e-3f, qPrintable(QString::number(double(b.speed[0]))));
        QCOMPARE(b.hasGforce, gforce);
        QVERIFY(qAbs(b.duration - kClipSeconds) < 0.5f);
        // The points must also have reached the GPS cache, not just the table.
        QVERIFY(QFile::exists(cache_file_name(kGpsCacheKind, b.movieFile)));
        QVERIFY(window->findChild<QLabel *>("noGpsLoadedLabel")->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), kPlayerPatienceMs);
        QVERIFY2(boxes_besides_player_wait().isEmpty(), qPrintable(boxes_besides_player_wait().join(" | ")));
    }
};

QTEST_MAIN(BoxReadersLoadTest)
#include "tst_box_readers_load.moc"
