// The A/B front-and-rear cameras: the 44-byte records of their "GPS " boxes in both layouts,
// the layout words 264 and 424, the cap of kMaxPoints, the pairing of fronts and rears, and
// the distances carried from one video into the next.

#include "binary_fixtures.h"
#include "box_reader_fixtures.h"
#include "configuration.h"
#include "file_reads.h"
#include "front_rear_gps_boxes.h"
#include "front_rear_pairing.h"
#include "loaded_videos.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "temp_tree.h"

#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(QVector<uint32_t>)

namespace {

const double kLat = 48.125;
const double kLon = 11.0 + 31.25 / 60.0;

} // namespace

class TestFrontRearGpsBoxes : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        tree_ = std::make_unique<TempTree>();
        QVERIFY(tree_->make({"v/"}));
        config.useCache = false;
    }

    void recordLayouts_data()
    {
        QTest::addColumn<uint32_t>("layout");
        QTest::addColumn<uint32_t>("year");
        QTest::addColumn<int>("prefixSkip");
        QTest::addColumn<QByteArray>("hemispheres");
        QTest::addColumn<double>("latSign");
        QTest::addColumn<double>("lonSign");

        QTest::newRow("year 23") << 0u << 23u << 0 << QByteArray("NE") << 1.0 << 1.0;
        QTest::newRow("year 11: normal layout") << 0u << 11u << 0 << QByteArray("NE") << 1.0 << 1.0;
        QTest::newRow("year 80: normal layout, past the 32-bit time")
            << 0u << 80u << 0 << QByteArray("NE") << 1.0 << 1.0;
        QTest::newRow("year 10: alternative layout") << 0u << 10u << 0 << QByteArray("NE") << 1.0 << 1.0;
        QTest::newRow("year 81: alternative layout") << 0u << 81u << 0 << QByteArray("NE") << 1.0 << 1.0;
        QTest::newRow("word 424, year 10: long prefix") << 424u << 10u << 348 << QByteArray("NE") << 1.0 << 1.0;
        QTest::newRow("word 424, year 81: long prefix") << 424u << 81u << 348 << QByteArray("NE") << 1.0 << 1.0;
        QTest::newRow("word 424, year 23: normal layout") << 424u << 23u << 0 << QByteArray("NE") << 1.0 << 1.0;
        QTest::newRow("south and west") << 0u << 23u << 0 << QByteArray("SW") << -1.0 << -1.0;
        QTest::newRow("lower-case south and west") << 0u << 23u << 0 << QByteArray("sw") << -1.0 << -1.0;
    }

    void recordLayouts()
    {
        QFETCH(uint32_t, layout);
        QFETCH(uint32_t, year);
        QFETCH(int, prefixSkip);
        QFETCH(QByteArray, hemispheres);
        QFETCH(double, latSign);
        QFETCH(double, lonSign);
        write("2023_0715_083012_001A.MP4", front_rear_gps_video(3, layout, year, prefixSkip, hemispheres));
        QVERIFY(load_video_names(tree_->dir("v"), {"2023_0715_083012_001A.MP4"}));
        ScriptedProgress progress;
        load_gps_data_gps_boxes(progress, 1);
        const MovieBlock &b = blocks[0];
        // Year 80 is 2080, past the 32-bit time: no record has a good time, so none is a point.
        if (year == 80) {
            QCOMPARE(b.nPoints, 0);
            return;
        }
        QCOMPARE(b.nPoints, 3);
        for (int k = 0; k < 3; ++k) {
            const int32_t time = year == 11 ? int32_t(
                                     QDateTime(QDate(2011, 7, 15), QTime(8, 30, 12 + k), Qt::UTC).toSecsSinceEpoch())
                                            : box_fixture_time(k);
            QCOMPARE(b.time[k], time);
            QCOMPARE(b.lat[k], latSign * double(float(48.0 + (7.5 + 0.5 * k) / 60.0)));
            QCOMPARE(b.lon[k], lonSign * double(float(kLon)));
            QCOMPARE(b.speed[k], float(double(10.0f + float(k)) * 1.852));
        }
        QCOMPARE(b.dist[0], 0.0);
        QVERIFY(b.dist[1] > 0.9 && b.dist[1] < 1.0); // half a minute of latitude
        QVERIFY(qAbs(b.totalDist - (b.dist[1] + b.dist[2])) < 1e-12);
        QVERIFY(!b.hasAlt && !b.hasSats && !b.hasHdop && !b.hasGforce);
    }

    // The long prefix, once seen in a first box, holds for the later videos of the run.
    void longPrefixCarriesToLaterVideos()
    {
        write("2023_0715_083012_001A.MP4", front_rear_gps_video(2, 424, 23));
        write("2023_0715_083112_002A.MP4", front_rear_gps_video(2, 0, 10, 348));
        QVERIFY(load_video_names(tree_->dir("v"), {"2023_0715_083012_001A.MP4", "2023_0715_083112_002A.MP4"}));
        ScriptedProgress progress;
        load_gps_data_gps_boxes(progress, 2);
        QCOMPARE(blocks[1].nPoints, 2);
        QCOMPARE(blocks[1].time[0], box_fixture_time(0));
        QCOMPARE(blocks[1].lat[0], double(float(kLat)));
        // The first point of the second video measures from the last point of the first.
        QVERIFY(blocks[1].dist[0] > 0.9);
        QCOMPARE(blocks[1].totalDist, blocks[1].dist[0] + blocks[1].dist[1]);
    }

    void dayOutOfRangeTakesTheFileDay()
    {
        // Ten hours east of UTC, a file written at 00:30 on 16 July by the camera's clock is
        // 14:30 on 15 July in UTC: the day the camera left out is the 16th.
        TimeZoneOverride zone("XST-10");
        const QString path = write("2023_0715_083012_001A.MP4", front_rear_gps_video(1, 0, 23, 0, "NE", true));
        QVERIFY(set_file_time(path, QDateTime(QDate(2023, 7, 15), QTime(14, 30), Qt::UTC)));
        QVERIFY(load_video_names(tree_->dir("v"), {"2023_0715_083012_001A.MP4"}));
        ScriptedProgress progress;
        load_gps_data_gps_boxes(progress, 1);
        QCOMPARE(blocks[0].time[0], box_fixture_time(0) + 24 * 3600);
    }

    // Layout word 264: the camera keeps RMC text; the tag reader takes the whole load over.
    void rmcLayoutWordHandsOver()
    {
        write("2023_0715_083012_001A.MP4", front_rear_gps_video(3, 264));
        QVERIFY(load_video_names(tree_->dir("v"), {"2023_0715_083012_001A.MP4"}));
        ScriptedProgress progress;
        load_gps_data_gps_boxes(progress, 1);
        QCOMPARE(blocks[0].nPoints, 0);     // no box record read
        QCOMPARE(progress.begun.size(), 2); // the tag reader's own run
        // It runs after the box reader's run has ended, not inside it.
        QCOMPARE(progress.deepestNesting, 1);
        QCOMPARE(progress.ended, 2);
    }

    void moreBoxesThanMaxPointsStopThere()
    {
        write("2023_0715_083012_001A.MP4", front_rear_gps_video(kMaxPoints + 30));
        QVERIFY(load_video_names(tree_->dir("v"), {"2023_0715_083012_001A.MP4"}));
        ScriptedProgress progress;
        load_gps_data_gps_boxes(progress, 1);
        QCOMPARE(blocks[0].nPoints, kMaxPoints);
        QCOMPARE(blocks[0].time[kMaxPoints - 1], 0); // second 12 + 3999 is no time of day
        QCOMPARE(blocks[0].time[47], box_fixture_time(47));
    }

    void cutRecordsReadAsZeros()
    {
        QByteArray video = front_rear_gps_video(1);
        const QString path = write("2023_0715_083012_001A.MP4", video);
        QVERIFY(load_video_names(tree_->dir("v"), {"2023_0715_083012_001A.MP4"}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The record at the very end of the file: every field beyond it is zero.
        const GpsPoint fix = read_gps_box_fix(file, file.size() - 20, 0, 15);
        QCOMPARE(fix.time, 0);
    }

    void pairing_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("fronts");
        QTest::addColumn<QStringList>("rears");

        QTest::newRow("rears only") << QStringList{"2023_0715_083012_001B.MP4"} << QStringList{} << QStringList{};
        QTest::newRow("fronts keep the list order, rears no blocks")
            << QStringList{"2023_0715_083112_002A.MP4", "2023_0715_083012_001B.MP4", "2023_0715_083012_001A.MP4",
                           "2023_0715_083112_002B.MP4"}
            << QStringList{"2023_0715_083112_002A.MP4", "2023_0715_083012_001A.MP4"}
            << QStringList{"2023_0715_083112_002B.MP4", "2023_0715_083012_001B.MP4"};
        QTest::newRow("six-digit sequence")
            << QStringList{"20230715083012_000001A.MP4", "20230715083012_000001B.MP4"}
            << QStringList{"20230715083012_000001A.MP4"} << QStringList{"20230715083012_000001B.MP4"};
        QTest::newRow("a front without its rear") << QStringList{"2023_0715_083012_001A.MP4"}
                                                  << QStringList{"2023_0715_083012_001A.MP4"} << QStringList{""};
        QTest::newRow("lower-case first front: no rears")
            << QStringList{"2023_0715_083012_001A.mp4", "2023_0715_083112_002A.MP4", "2023_0715_083112_002B.MP4"}
            << QStringList{"2023_0715_083012_001A.mp4", "2023_0715_083112_002A.MP4"} << QStringList{"", ""};
    }

    void pairing()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, fronts);
        QFETCH(QStringList, rears);
        QFileInfoList list;
        for (const QString &name : files) {
            write(name, name.contains("A.") ? front_rear_gps_video(2) : QByteArray("rear"));
            list << QFileInfo(tree_->path("v/" + name));
        }
        QVERIFY(load_video_names(tree_->dir("v"), {}));
        ScriptedProgress progress;
        int playlists = -1;
        const bool paired = pair_front_rear_files(progress, list, [&](int n) { playlists = n; });
        QCOMPARE(paired, !fronts.isEmpty());
        QCOMPARE(nBlocks, fronts.size());
        QCOMPARE(playlists, fronts.isEmpty() ? -1 : fronts.size());
        if (fronts.isEmpty()) {
            QVERIFY(blocks[0].movieFile.filePath().isEmpty());
            return;
        }
        QCOMPARE(probe_index, fronts.size() / 2);
        for (int i = 0; i < fronts.size(); ++i) {
            QCOMPARE(blocks[i].movieFile.fileName(), fronts[i]);
            QCOMPARE(blocks[i].movieFile2.fileName(), rears[i]);
        }
        // The probe video is an MP4 with boxes: the box reader read every front.
        if (blocks[probe_index].movieFile.fileName().endsWith(".MP4"))
            for (int i = 0; i < fronts.size(); ++i)
                QCOMPARE(blocks[i].nPoints, 2);
    }

    void names()
    {
        QVERIFY(is_front_rear_rear_name("2023_0715_083012_001B.MP4"));
        QVERIFY(is_front_rear_rear_name("x20230715083012_000001B.MOV"));
        QVERIFY(!is_front_rear_rear_name("2023_0715_083012_001B.mp4"));
        QVERIFY(!is_front_rear_rear_name("2023_0715_083012_001A.MP4"));
        QVERIFY(is_front_rear_front_path("/cam/2023_0715_083012_001A.MOV"));
        QVERIFY(is_front_rear_front_path("/cam/20230715083012_000001A.MP4"));
        QVERIFY(!is_front_rear_front_path("/cam/2023_0715_083012_01A.MP4"));
        QVERIFY(!is_front_rear_front_path("/cam/FILE0001.MP4"));
    }

private:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = tree_->path("v/" + name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    std::unique_ptr<TempTree> tree_;
};

QTEST_MAIN(TestFrontRearGpsBoxes)
#include "tst_front_rear_gps_boxes.moc"
