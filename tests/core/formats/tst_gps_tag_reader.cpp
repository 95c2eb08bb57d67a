// NMEA and camera lines inside videos: where the records are found, how each record's window
// is read and matched, the repeated-second rule, the cut at a step back in time, the cache,
// and a real MP4 made by ffmpeg with sentences added in "free" boxes.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "cached_loads.h"
#include "configuration.h"
#include "gps_tag_reader.h"
#include "loaded_videos.h"
#include "nmea_fixtures.h"
#include "process_runner.h"
#include "program_paths.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "temp_tree.h"
#include "text_probes.h"

#include <QtTest>

#include <memory>

namespace {

QByteArray rmc(const QByteArray &time, const QByteArray &date = "091202", const QByteArray &talker = "GP",
               char status = 'A')
{
    return nmea_sentence(talker + "RMC," + time + ',' + status + ",4717.11437,N,00833.91522,E,0.004,77.52," + date
                         + ",,,A");
}

int32_t utc(int y, int mo, int d, int h, int mi, int s)
{
    return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

int no_packets(const QFileInfo &, uint64_t *)
{
    return 0;
}

struct Point {
    int32_t time;
    double lat, lon;
    float speed;
};

} // namespace

class TestGpsTagReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rmcRecordInABox_data();
    void rmcRecordInABox();
    void repeatedSecondAddsNothing();
    void gnrmcWindowAndStatus();
    void gnrmcCutsAtStepBack();
    void cameraLines_data();
    void cameraLines();
    void carriageReturnEndsTheWindow();
    void closeRecordsStoreEachFixOnce_data();
    void closeRecordsStoreEachFixOnce();
    void numbersBeyondTheirFieldReadAsZero();
    void wholeFileSearchCutsItsOwnBlock();
    void tagMissingInTheFirstRecord();
    void subtitlePacketWindows();
    void unopenableVideoSkipsOnlyItself();
    void noBlocks();
    void cacheHoldsWhatEachVideoAloneGives_data();
    void cacheHoldsWhatEachVideoAloneGives();
    void realMp4LoadsAndComesBackFromTheCache();

private:
    // Writes the videos, sets up the blocks and reads them with the tag.
    void load(const QVector<QByteArray> &videos, GpsTag tag, int n = -1,
              const SubtitlePacketLister &packets = no_packets)
    {
        QStringList names;
        for (int i = 0; i < videos.size(); ++i) {
            names << QStringLiteral("V%1.MP4").arg(i);
            if (!videos[i].isNull())
                QVERIFY(tree_->write(names.last(), videos[i]));
        }
        QVERIFY(load_video_names(tree_->dir(), names));
        for (int i = 0; i < videos.size(); ++i)
            mark_points(i, -555.0);
        ScriptedProgress progress;
        QVERIFY(load_gps_data_tag(progress, tag, n < 0 ? videos.size() : n, packets));
    }

    void comparePoint(int b, int k, const Point &p)
    {
        QCOMPARE(blocks[b].time[k], p.time);
        QVERIFY2(qAbs(blocks[b].lat[k] - p.lat) < 1e-7, qPrintable(QString::number(blocks[b].lat[k], 'f', 9)));
        QVERIFY2(qAbs(blocks[b].lon[k] - p.lon) < 1e-7, qPrintable(QString::number(blocks[b].lon[k], 'f', 9)));
        QVERIFY(qAbs(blocks[b].speed[k] - p.speed) < 1e-4f);
    }

    std::unique_ptr<TempTree> tree_;
};

void TestGpsTagReader::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/"}));
    cacheFolder = tree_->path("cache");
    config.useCache = false;
}

void TestGpsTagReader::rmcRecordInABox_data()
{
    QTest::addColumn<QByteArray>("time");
    QTest::newRow("fractional seconds") << QByteArray("083559.00");
    QTest::newRow("whole seconds") << QByteArray("083559");
}

void TestGpsTagReader::rmcRecordInABox()
{
    QFETCH(QByteArray, time);
    load({boxed_video({rmc(time)})}, e_GPRMC);
    QCOMPARE(blocks[0].nPoints, 1);
    comparePoint(0, 0, {utc(2002, 12, 9, 8, 35, 59), 47.2852395, 8.565253667, float(0.004 * 1.852)});
    QVERIFY(!blocks[0].hasAlt && !blocks[0].hasGforce);
    QCOMPARE(blocks[0].alt[0], -555.0); // RMC touches no other array
}

void TestGpsTagReader::repeatedSecondAddsNothing()
{
    // Record 1 repeats record 0's second; record 2 holds two sentences of the next seconds.
    load({boxed_video({rmc("083559.00"), rmc("083559.00"), rmc("083600.00") + rmc("083601.00")}),
          boxed_video({rmc("083601.00"), rmc("083602.00")})},
         e_GPRMC);
    QCOMPARE(blocks[0].nPoints, 3);
    QCOMPARE(blocks[0].time[1], utc(2002, 12, 9, 8, 36, 0));
    QCOMPARE(blocks[0].time[2], utc(2002, 12, 9, 8, 36, 1));
    // The last kept second runs on into the next video.
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[1].time[0], utc(2002, 12, 9, 8, 36, 2));
}

void TestGpsTagReader::gnrmcWindowAndStatus()
{
    const QByteArray valid = rmc("083559.00", "091202", "GN");
    const QByteArray voidFix = rmc("083600.00", "091202", "GN", 'V');
    // In a box: each window starts 5 bytes before the text "GNRMC" of the first record and
    // holds 89 characters; a longer sentence does not fit.
    const QByteArray longOne = nmea_sentence("GNRMC,083601.00,A,4717.1143700000000000,N,00833.91522000"
                                             "00000000,E,0.004,77.52,091202,,,A");
    QVERIFY(longOne.indexOf("091202") + 5 > 84); // "GNRMC" .. the date's last digit
    QVERIFY(longOne.indexOf("091202") + 5 < 120);
    load({boxed_video({valid, voidFix, longOne})}, e_GNRMC);
    QCOMPARE(blocks[0].nPoints, 1);
    comparePoint(0, 0, {utc(2002, 12, 9, 8, 35, 59), 47.2852395, 8.565253667, float(0.004 * 1.852)});
}

void TestGpsTagReader::gnrmcCutsAtStepBack()
{
    QByteArray records;
    for (const char *t : {"000140", "000141", "000142", "000050", "000051"})
        records += QByteArray(120, '.') + rmc(QByteArray(t) + ".5", "010124", "GN");
    load({records}, e_GNRMC);
    QCOMPARE(blocks[0].nPoints, 3);
    QCOMPARE(blocks[0].time[2], utc(2024, 1, 1, 0, 1, 42));
}

void TestGpsTagReader::cameraLines_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("CarDV") << int(e_CarDV) << QByteArray("CarDV,");
    QTest::newRow("iON") << int(e_IonAdventure) << QByteArray("iON Adventure,");
}

void TestGpsTagReader::cameraLines()
{
    QFETCH(int, tag);
    QFETCH(QByteArray, prefix);
    const QByteArray line = prefix
                            + "2019/05/04,12:34:56,37.123456,N,122.123456,W,45.6, 123.4, 56.7,0.01,-0.02,0.98";
    const QByteArray again = prefix + "2019/05/04,12:34:56,37.123456,S,122.123456,E,45.6,1,2,3,4,5";
    load({boxed_video({line, again})}, GpsTag(tag));
    QCOMPARE(blocks[0].nPoints, 2); // no repeated-second rule for camera lines
    comparePoint(0, 0, {utc(2019, 5, 4, 12, 34, 56), 37.123456, -122.123456, 45.6f});
    QCOMPARE(blocks[0].alt[0], 56.7);
    QCOMPARE(blocks[0].gforceX[0], 0.01f);
    QCOMPARE(blocks[0].gforceY[0], -0.02f);
    QCOMPARE(blocks[0].gforceZ[0], 0.98f);
    QCOMPARE(blocks[0].lat[1], -37.123456);
    QCOMPARE(blocks[0].lon[1], 122.123456);
    QVERIFY(blocks[0].hasAlt && blocks[0].hasGforce);
}

void TestGpsTagReader::carriageReturnEndsTheWindow()
{
    load({boxed_video({rmc("083559.00") + "\r" + rmc("083600.00"),
                       rmc("083601.00") + "\n" + rmc("083602.00") + QByteArray(1, '\0')})},
         e_GPRMC);
    QCOMPARE(blocks[0].nPoints, 3); // LF and NUL read as blanks, CR ends the text
    QCOMPARE(blocks[0].time[0], utc(2002, 12, 9, 8, 35, 59));
    QCOMPARE(blocks[0].time[2], utc(2002, 12, 9, 8, 36, 2));
}

void TestGpsTagReader::closeRecordsStoreEachFixOnce_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QByteArray>("records"); // %1: the record's second; a sentence's checksum follows it
    QTest::addColumn<int>("firstTime");
    QTest::newRow("RMC") << int(e_GPRMC) << rmc("0835%1.00") << utc(2002, 12, 9, 8, 35, 50);
    QTest::newRow("CarDV") << int(
        e_CarDV) << QByteArray("CarDV,2019/05/04,12:34:%1,37.123456,N,122.123456,W,45.6, 1, 56.7,0.01,-0.02,0.98")
                           << utc(2019, 5, 4, 12, 34, 50);
}

// Records closer together than the window and ended by LF alone: each window also shows the
// records after its own, and each fix is still stored once.
void TestGpsTagReader::closeRecordsStoreEachFixOnce()
{
    QFETCH(int, tag);
    QFETCH(QByteArray, records);
    QFETCH(int, firstTime);
    QByteArray video(40, ' ');
    for (int s = 50; s < 55; ++s) {
        const QByteArray record = QString::fromLatin1(records).arg(s).toLatin1();
        video += (record.contains('*') ? with_nmea_checksum(record) : record) + '\n';
    }
    load({video}, GpsTag(tag));
    QCOMPARE(blocks[0].nPoints, 5);
    for (int k = 0; k < 5; ++k)
        QCOMPARE(blocks[0].time[k], firstTime + k);
}

// A number too large for its field converts to infinity: it reads as 0, like any field that
// does not convert.
void TestGpsTagReader::numbersBeyondTheirFieldReadAsZero()
{
    load({boxed_video({nmea_sentence("GPRMC,083559.00,A,471e999,N,00833.91522,E,1e999,77.52,091202,,,A")})},
         e_GPRMC);
    QCOMPARE(blocks[0].nPoints, 1);
    comparePoint(0, 0, {utc(2002, 12, 9, 8, 35, 59), 47.0, 8.565253667, 0.0f});

    const QByteArray big = "1" + QByteArray(50, '0');
    load({boxed_video(
             {"CarDV,2019/05/04,12:34:56,37.123456,N,122.123456,W," + big + ", 1, 56.7," + big + ",-0.02,0.98"})},
         e_CarDV);
    QCOMPARE(blocks[0].nPoints, 1);
    comparePoint(0, 0, {utc(2019, 5, 4, 12, 34, 56), 37.123456, -122.123456, 0.0f});
    QCOMPARE(blocks[0].alt[0], 56.7);
    QCOMPARE(blocks[0].gforceX[0], 0.0f);
    QCOMPARE(blocks[0].gforceY[0], -0.02f);
    QCOMPARE(blocks[0].gforceZ[0], 0.98f);
}

void TestGpsTagReader::wholeFileSearchCutsItsOwnBlock()
{
    // Both videos' camera lines step back in time; video 0's are listed by its box table, video
    // 1's found by the whole-file search. Only video 1 is cut: a video's track does not depend on
    // the videos loaded with it.
    const auto line = [](int second) {
        return "CarDV,2019/05/04,12:34:" + QByteArray::number(second) + ",37.1,N,122.1,W,45.6, 1, 56.7,0,0,1";
    };
    load({boxed_video({line(20), line(10)}), QByteArray(50, ' ') + line(30) + "  " + line(31) + "  " + line(15)},
         e_CarDV);
    QCOMPARE(blocks[0].nPoints, 2);
    QCOMPARE(blocks[0].time[1], utc(2019, 5, 4, 12, 34, 10));
    QCOMPARE(blocks[1].nPoints, 2);
    QCOMPARE(blocks[1].time[1], utc(2019, 5, 4, 12, 34, 31));
}

void TestGpsTagReader::tagMissingInTheFirstRecord()
{
    // The table's first record holds no sentence, so no window can be placed by it; the
    // whole-file search then finds the sentence, read from its own first character.
    QByteArray video = boxed_video({QByteArray(40, 'z'), QByteArray(40, 'y')});
    video.insert(10, QByteArray(300, ' ') + rmc("083559.00"));
    QByteArray fixed = video;
    // Re-point the table: the insertion moved the records by the inserted length.
    const int shift = 300 + rmc("083559.00").size();
    const int tableCountAt = fixed.size() - 2 * 8 - 4;
    for (int k = 0; k < 2; ++k) {
        const int at = tableCountAt + 4 + 8 * k;
        const uint32_t off = qFromBigEndian<quint32>(fixed.constData() + at) + uint32_t(shift);
        fixed.replace(at, 4, be32(off));
    }
    load({fixed}, e_GPRMC);
    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[0].time[0], utc(2002, 12, 9, 8, 35, 59));
}

void TestGpsTagReader::subtitlePacketWindows()
{
    QByteArray video(2000, '#');
    video.replace(400 + 34, rmc("083559.00").size(), rmc("083559.00"));
    video.replace(900 + 34, rmc("083600.00").size(), rmc("083600.00"));
    video.replace(1500, rmc("083700.00").size(), rmc("083700.00")); // in no packet
    load({video}, e_GPRMC, -1, [](const QFileInfo &, uint64_t *pos) {
        pos[0] = 400;
        pos[1] = 900;
        return 2;
    });
    QCOMPARE(blocks[0].nPoints, 2);
    QCOMPARE(blocks[0].time[1], utc(2002, 12, 9, 8, 36, 0));
}

void TestGpsTagReader::unopenableVideoSkipsOnlyItself()
{
    load({boxed_video({rmc("083559.00")}), QByteArray(), boxed_video({rmc("083600.00")})}, e_GPRMC);
    QCOMPARE(nBlocks, 3);
    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[1].nPoints, 0);
    QCOMPARE(blocks[2].nPoints, 1);
    QCOMPARE(blocks[2].time[0], utc(2002, 12, 9, 8, 36, 0));
}

void TestGpsTagReader::noBlocks()
{
    config.useCache = true;
    load({boxed_video({rmc("083559.00")})}, e_GPRMC, 0);
    QCOMPARE(blocks[0].nPoints, 0);
    QVERIFY(QDir(cacheFolder).entryList(QDir::Files).isEmpty());
}

void TestGpsTagReader::cacheHoldsWhatEachVideoAloneGives_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QList<QStringList>>("loads");
    const QStringList pair{"A.MP4", "B.MP4"};
    for (int tag : {int(e_GPRMC), int(e_GNRMC)}) {
        const QByteArray name = tag == e_GPRMC ? "GPRMC" : "GNRMC";
        QTest::newRow(name + ": the folder, then each video alone")
            << tag << QList<QStringList>{pair, {"A.MP4"}, {"B.MP4"}, pair};
        QTest::newRow(name + ": each video alone, then the folder")
            << tag << QList<QStringList>{{"B.MP4"}, {"A.MP4"}, pair};
    }
}

void TestGpsTagReader::cacheHoldsWhatEachVideoAloneGives()
{
    QFETCH(int, tag);
    QFETCH(QList<QStringList>, loads);
    const QByteArray talker = tag == e_GPRMC ? "GP" : "GN";
    // B's first three seconds are A's last three: with A before it, B keeps only its later ones.
    const auto video = [&](int first, int last) {
        QVector<QByteArray> records;
        for (int s = first; s <= last; ++s)
            records << rmc("1000" + QByteArray::number(s).rightJustified(2, '0') + ".00", "091202", talker);
        return boxed_video(records);
    };
    QVERIFY(tree_->write("A.MP4", video(0, 5)));
    QVERIFY(tree_->write("B.MP4", video(3, 8)));
    const QString differs = cached_loads_differ(
        [&](const QStringList &videos) {
            if (!load_video_names(tree_->dir(), videos))
                return LoadedTimes();
            ScriptedProgress progress;
            load_gps_data_tag(progress, GpsTag(tag), videos.size(), no_packets);
            return loaded_times(videos.size());
        },
        loads);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    // What the folder gives fresh, cache or not.
    config.useCache = true;
    QVERIFY(load_video_names(tree_->dir(), {"A.MP4", "B.MP4"}));
    ScriptedProgress progress;
    load_gps_data_tag(progress, GpsTag(tag), 2, no_packets);
    QCOMPARE(blocks[0].nPoints, 6);
    QCOMPARE(blocks[1].nPoints, 3);
    QCOMPARE(blocks[1].time[0], utc(2002, 12, 9, 10, 0, 6));
    QCOMPARE(QDir(cacheFolder).entryList({"*.cache"}, QDir::Files).size(), 2);
}

void TestGpsTagReader::realMp4LoadsAndComesBackFromTheCache()
{
    QString ffmpeg;
    if (!find_ffmpeg(&ffmpeg))
        QSKIP("ffmpeg is not installed");
    // Three clips, each followed by "free" boxes with one sentence a second and a "gps "
    // table listing them, as cameras of this kind write them.
    QStringList names;
    for (int v = 0; v < 3; ++v) {
        const QString name = QStringLiteral("CLIP%1.MP4").arg(v);
        const QString path = tree_->path(name);
        ProcessRun run;
        run.program = ffmpeg;
        run.arguments = QStringList{
            "-v",   "error", "-f", "lavfi", "-i", "testsrc=duration=1:size=160x120:rate=10",
            "-c:v", "mpeg4", "-y", path};
        run.timeoutMs = 60000;
        QVERIFY2(run_process(run).succeeded(), "ffmpeg could not make a clip");
        QFile clip(path);
        QVERIFY(clip.open(QIODevice::ReadWrite | QIODevice::Append));
        QVector<uint32_t> offsets, sizes;
        for (int s = 0; s < 5; ++s) {
            const int second = v * 5 + s;
            const QByteArray hhmmss = QStringLiteral("1030%1.00").arg(second, 2, 10, QLatin1Char('0')).toLatin1();
            const QByteArray lat = QByteArray::number(4807.038 + second * 0.01, 'f', 4);
            const QByteArray text = nmea_sentence("GPRMC," + hhmmss + ",A," + lat
                                                  + ",N,01131.000,W,022.4,084.4,230324,003.1,W");
            offsets.append(uint32_t(clip.size()));
            const QByteArray b = free_gps_box(be32(0) + be32(0) + text + "\r\n");
            sizes.append(uint32_t(b.size()));
            clip.write(b);
        }
        clip.write(full_box("gps ", offset_table_payload(offsets, sizes)));
        clip.close();
        names << name;
    }
    QVERIFY(load_video_names(tree_->dir(), names));
    probe_index = 1;
    QVERIFY(probe_string_in_file(nullptr, "GPRMC", 30000000));
    QVERIFY(!probe_string_in_file(nullptr, "CarDV,", 30000000));
    QVERIFY(!probe_gnrmc_marker(nullptr));
    config.useCache = true;
    ScriptedProgress progress;
    QVERIFY(load_gps_data_tag(progress, e_GPRMC, 3));
    QCOMPARE(progress.steps, (QVector<int>{0, 1, 2}));
    for (int v = 0; v < 3; ++v) {
        QVERIFY2(blocks[v].nPoints == 5, qPrintable(QStringLiteral("video %1: %2 points, first at %3")
                                                        .arg(v)
                                                        .arg(blocks[v].nPoints)
                                                        .arg(blocks[v].time[0])));
        for (int s = 0; s < 5; ++s) {
            const int second = v * 5 + s;
            const double minutes = 7.038 + second * 0.01;
            comparePoint(v, s,
                         {utc(2024, 3, 23, 10, 30, second), 48.0 + minutes / 60.0, -(11.0 + 31.0 / 60.0),
                          float(22.4 * 1.852)});
        }
    }
    QCOMPARE(QDir(cacheFolder).entryList({"*.cache"}, QDir::Files).size(), 3);

    // A second load takes every video's points from the cache.
    QVERIFY(load_video_names(tree_->dir(), names));
    for (int v = 0; v < 3; ++v)
        mark_points(v, -555.0);
    for (int v = 0; v < 3; ++v) {
        // The table's count becomes 0, with the file's time kept (the cache knows a video by
        // its name, size and time): only the cache can give points now.
        const QString path = tree_->path(names[v]);
        const QDateTime modified = QFileInfo(path).lastModified();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() - 5 * 8 - 4);
        f.write(be32(0));
        f.close();
        QVERIFY(set_file_time(path, modified));
    }
    ScriptedProgress again;
    QVERIFY(load_gps_data_tag(again, e_GPRMC, 3));
    for (int v = 0; v < 3; ++v) {
        QCOMPARE(blocks[v].nPoints, 5);
        QCOMPARE(blocks[v].time[4], utc(2024, 3, 23, 10, 30, v * 5 + 4));
    }
}

QTEST_GUILESS_MAIN(TestGpsTagReader)
#include "tst_gps_tag_reader.moc"
