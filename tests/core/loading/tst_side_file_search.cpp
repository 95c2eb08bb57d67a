// Where a load's GPS data comes from: the side-file search in folder trees of empty or small
// files, and the camera probe chain with recording probes and loaders.

#include "binary_fixtures.h"
#include "configuration.h"
#include "folder_listing.h"
#include "loaded_videos.h"
#include "probe_chain.h"
#include "reader_progress.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "side_file_search.h"
#include "static_tables.h"
#include "temp_tree.h"
#include "video_analysis.h"

#include <QtTest>

namespace {

const QByteArray kRmc = "$GPRMC,123456.00,A,4807.038,N,01131.000,E,022.4,084.4,230324,003.1,W*45\n"
                        "$GPRMC,123457.00,A,4807.039,N,01131.001,E,022.4,084.4,230324,003.1,W*44\n";

// Two fixes, 1 s apart, in each kind of side file the decision table hands on.
const QByteArray kGpx = "<?xml version=\"1.0\"?><gpx version=\"1.1\"><trk><name>t</name><trkseg>"
                        "<trkpt lat=\"21.5\" lon=\"3.25\"><time>2024-05-01T08:00:00Z</time></trkpt>"
                        "<trkpt lat=\"21.501\" lon=\"3.25\"><time>2024-05-01T08:00:01Z</time></trkpt>"
                        "</trkseg></trk></gpx>\n";
const QByteArray kDts = "<?xml version=\"1.0\"?><dts><trips><trip><name>Home</name><segments>"
                        "<segment date=\"2024-05-01\" time=\"08:00:00\" lat=\"21.5\" lon=\"3.25\"/>"
                        "<segment date=\"2024-05-01\" time=\"08:00:01\" lat=\"21.501\" lon=\"3.25\"/>"
                        "</segments></trip></trips></dts>\n";
const QByteArray kOrbix = "A,010524,080000.000,2130.0000,N,00315.0000,E,12.5,0.01,-0.02,0.03\n"
                          "A,010524,080001.000,2130.0600,N,00315.0000,E,12.5,0.01,-0.02,0.03\n";
const QByteArray kNexarHeader = "t0 = 1714550400\nunit: 0.001 s per step\n";
const QByteArray kNexar = kNexarHeader + "1,0,0,0,213000000,31500000,12\n2,1000,0,0,213003600,31500000,12\n";
// Bytes of no text format, as a card damaged by a power cut leaves them.
const char kGarbageBytes[] = "\x00\x9f\xff\xfe\x89PNG\r\n\x1a\x00\x13\x37\x80\x00garbage\x01\x02";
const QByteArray kGarbage(kGarbageBytes, sizeof kGarbageBytes - 1);

struct SideFile {
    QString path; // from the tree's root
    QByteArray content;
};

// What the recording probes and loaders saw, in call order.
QStringList calls;
int nBlocksAtLoader = -1;
int64_t probeAnswers[3] = {0, 0, 0};

template <int I> int64_t recording_probe(MainWindow *)
{
    calls << QString("probe%1").arg(I);
    return probeAnswers[I];
}

template <int I> void recording_loader(ReaderProgress &, int64_t argument, int n)
{
    calls << QString("load%1(%2,%3)").arg(I).arg(argument).arg(n);
    nBlocksAtLoader = nBlocks;
}

// The last resort's form of the same (it reads text streams and takes no argument).
template <int I> void recording_text_loader(ReaderProgress &progress, int n, const SubtitleExtractor &)
{
    recording_loader<I>(progress, 0, n);
}

// Gives block 1 two points of its own and nothing to the others.
void loader_filling_block1(ReaderProgress &, int64_t, int)
{
    calls << "fill1";
    blocks[1].nPoints = 2;
    blocks[1].lat[0] = blocks[1].lat[1] = 11.0;
}

// Records the points each block has while the loader runs.
QVector<int> pointsSeenByLoader;
void loader_seeing_points(ReaderProgress &, int64_t, int n)
{
    for (int i = 0; i < n; ++i)
        pointsSeenByLoader << blocks[i].nPoints;
}

} // namespace

Q_DECLARE_METATYPE(QVector<SideFile>)

class SideFileSearchTest : public QObject
{
    Q_OBJECT

private:
    // Blocks named after the videos in the tree's folder.
    void load_names(const TempTree &tree, const QString &folder, const QStringList &videos)
    {
        QVERIFY(load_video_names(tree.dir(folder), videos));
        nBlocks = 0;
    }

private slots:
    void init()
    {
        calls.clear();
        pointsSeenByLoader.clear();
        nBlocksAtLoader = -1;
        std::fill(std::begin(probeAnswers), std::end(probeAnswers), 0);
    }

    // Which findings the search makes and where it stops.
    void findings_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("loadFolder");
        QTest::addColumn<QString>("expected"); // the findings set, in field order
        QTest::addColumn<QString>("endFolder");
        QTest::newRow("nmea beside wins over gpx") << QStringList{"v/a.mp4", "v/a.nmea", "v/a.gpx"} << "v"
                                                   << "nmea"
                                                   << "v";
        QTest::newRow("A.txt in capitals counts") << QStringList{"v/x.mp4", "v/CLIPA.TXT"} << "v"
                                                  << "nmea"
                                                  << "v";
        QTest::newRow("upper-case .NMEA counts") << QStringList{"v/a.mp4", "v/A.NMEA"} << "v"
                                                 << "nmea"
                                                 << "v";
        QTest::newRow("data with dat stops") << QStringList{"v/a.mp4", "v/a.gpx", "v/data/x.dat", "gps/"} << "v"
                                             << "gpx data dat"
                                             << "v/data";
        QTest::newRow("data without dat goes on") << QStringList{"v/a.mp4", "v/data/", "v/data/x.dts"} << "v"
                                                  << "data dts"
                                                  << "v/data";
        QTest::newRow("dat beside videos is not dts") << QStringList{"v/a.mp4", "v/a.dat"} << "v"
                                                      << ""
                                                      << "v";
        QTest::newRow("changes build on each other")
            << QStringList{"c/b/v/a.mp4", "c/gps/", "GPS/", "INFO/", "103gps/", "203gps/"} << "c/b/v"
            << "gps GPS INFO numbered"
            << "103gps";
        QTest::newRow("data and dts in capitals") << QStringList{"v/a.mp4", "v/DATA/x.DTS"} << "v"
                                                  << "data dts"
                                                  << "v/DATA";
        QTest::newRow("folder changes in other letter case")
            << QStringList{"c/b/v/a.mp4", "c/Gps/", "c/info/", "c/103GPS/"} << "c/b/v"
            << "gps INFO numbered"
            << "c/103GPS";
        QTest::newRow("203gps when 103gps fails") << QStringList{"v/a.mp4", "203gps/"} << "v"
                                                  << "numbered"
                                                  << "203gps";
    }
    void findings()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, loadFolder);
        QFETCH(QString, expected);
        QFETCH(QString, endFolder);
        TempTree tree;
        QVERIFY(tree.make(entries));
        FolderListingScope scope;
        const SideFileFindings f = find_side_files(tree.dir(loadFolder));
        QStringList got;
        const std::pair<bool, const char *> flags[] = {
            {f.nmeaFiles, "nmea"},   {f.gpxFiles, "gpx"},     {f.dataEntered, "data"},
            {f.datFiles, "dat"},     {f.dtsFiles, "dts"},     {f.gpsUp, "gps"},
            {f.gpsUpCapital, "GPS"}, {f.infoEntered, "INFO"}, {f.numberedGps, "numbered"}};
        for (const auto &flag : flags)
            if (flag.first)
                got << flag.second;
        QCOMPARE(got.join(' '), expected);
        QCOMPARE(QDir::cleanPath(f.folder.absolutePath()), QDir::cleanPath(tree.path(endFolder)));
    }

    // The GPX and DTS readers are to get the folder their files were listed in, not the one
    // the later folder changes moved the search to.
    void gpx_and_dts_keep_their_listing_folders()
    {
        TempTree tree;
        QVERIFY(tree.make({"c/b/v/a.mp4", "c/b/v/a.gpx", "c/b/v/a.dts", "c/gps/"}));
        const SideFileFindings f = find_side_files(tree.dir("c/b/v"));
        QVERIFY(f.gpxFiles && f.dtsFiles && f.gpsUp);
        QCOMPARE(QDir::cleanPath(f.folder.absolutePath()), tree.path("c/gps"));
        QCOMPARE(QDir::cleanPath(f.gpxFolder.absolutePath()), tree.path("c/b/v"));
        QCOMPARE(QDir::cleanPath(f.dtsFolder.absolutePath()), tree.path("c/b/v"));
    }

    // NMEA side files in other letter case are read, nBlocks is set before the reader.
    void nmea_step_reads_side_files()
    {
        TempTree tree;
        QVERIFY(tree.make({"v/CLIP1.MP4", "v/CLIP2.MP4"}));
        QVERIFY(tree.write("v/clip1.nmea", kRmc));
        QVERIFY(tree.write("v/CLIP2.NMEA", kRmc));
        load_names(tree, "v", {"CLIP1.MP4", "CLIP2.MP4"});
        ScriptedProgress progress;
        FolderListingScope scope;
        load_gps_data_for_videos(nullptr, progress, tree.dir("v"), 2);
        QCOMPARE(nBlocks, 2);
        QCOMPARE(blocks[0].nPoints, 2);
        QCOMPARE(blocks[1].nPoints, 2);
        QCOMPARE(blocks[0].gpsFile.fileName(), QString("clip1.nmea"));
        QCOMPARE(progress.steps, (QVector<int>{0, 1}));
    }

    void cancel_cuts_the_load()
    {
        TempTree tree;
        QVERIFY(tree.make({"v/a.mp4", "v/b.mp4"}));
        QVERIFY(tree.write("v/a.nmea", kRmc));
        QVERIFY(tree.write("v/b.nmea", kRmc));
        load_names(tree, "v", {"a.mp4", "b.mp4"});
        ScriptedProgress progress(1);
        load_gps_data_for_videos(nullptr, progress, tree.dir("v"), 2);
        QCOMPARE(nBlocks, 1);
        QCOMPARE(blocks[0].nPoints, 2);
    }

    void no_videos_reads_nothing()
    {
        TempTree tree;
        QVERIFY(tree.make({"v/a.nmea"}));
        load_names(tree, "v", {});
        ScriptedProgress progress;
        load_gps_data_for_videos(nullptr, progress, tree.dir("v"), 0);
        QCOMPARE(nBlocks, 0);
        QVERIFY(progress.begun.isEmpty());
    }

    // The chain tries its probes in order, the first answer chooses the loader, and no later
    // probe runs; nBlocks is already n when the loader runs.
    void chain_order_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("calls");
        QTest::newRow("first answers") << QList<int>{1, 1, 0} << "probe0 load0(7,3)";
        QTest::newRow("second answers with its value") << QList<int>{0, 29, 1} << "probe0 probe1 load1(29,3)";
        QTest::newRow("none: last resort") << QList<int>{0, 0, 0} << "probe0 probe1 probe2 load9(0,3)";
    }
    void chain_order()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QString, calls);
        for (int i = 0; i < 3; ++i)
            probeAnswers[i] = answers[i];
        TempTree tree;
        load_names(tree, "", {"a.mp4", "b.mp4", "c.mp4"});
        nBlocks = 3;
        const ProbeChain chain{{{recording_probe<0>, recording_loader<0>, 7},
                                {recording_probe<1>, recording_loader<1>, kProbeAnswer},
                                {recording_probe<2>, recording_loader<2>, 5}},
                               recording_text_loader<9>};
        SilentProgress progress;
        run_probe_chain(chain, nullptr, progress, 3);
        QCOMPARE(::calls.join(' '), calls);
        QCOMPARE(nBlocksAtLoader, 3);
    }

    void type_dispatch_loads_listed_types_only()
    {
        const std::vector<CameraTypeRoute> routes{{{AZDOME_G63H, AZDOME_BT07}, recording_loader<0>},
                                                  {{INNOVV_K5, VIOFO_A229, TRANSCEND_DP250}, recording_loader<1>}};
        SilentProgress progress;
        load_by_camera_type(progress, VIOFO_A229, 2, routes);
        load_by_camera_type(progress, BOTSLAB_G980H, 2, routes);
        QCOMPARE(calls.join(' '), QString("load1(%1,2)").arg(VIOFO_A229));
    }

    // Side files missed one video: the chain runs; the loader sees the videos without points,
    // a video it fills takes the loader's points, the others keep their side-file points.
    void chain_keeps_side_file_points()
    {
        TempTree tree;
        QVERIFY(tree.make({"v/a.mp4", "v/b.mp4", "v/c.mp4"}));
        load_names(tree, "v", {"a.mp4", "b.mp4", "c.mp4"});
        nBlocks = 3;
        blocks[0].nPoints = 2;
        blocks[0].lat[0] = 48.0;
        blocks[0].hasAlt = true;
        blocks[1].nPoints = 1;
        blocks[1].lat[0] = 48.0;
        probeAnswers[0] = 1;
        SilentProgress progress;
        const ProbeChain seeing{{{recording_probe<0>, loader_seeing_points, 0}}, nullptr};
        run_probe_chain(seeing, nullptr, progress, 3);
        QCOMPARE(pointsSeenByLoader, (QVector<int>{0, 0, 0}));
        QCOMPARE(blocks[0].nPoints, 2);
        QCOMPARE(blocks[0].lat[0], 48.0);
        QVERIFY(blocks[0].hasAlt);

        const ProbeChain filling{{{recording_probe<0>, loader_filling_block1, 0}}, nullptr};
        run_probe_chain(filling, nullptr, progress, 3);
        QCOMPARE(blocks[0].nPoints, 2);
        QCOMPARE(blocks[1].nPoints, 2);
        QCOMPARE(blocks[1].lat[0], 11.0);
        QCOMPARE(blocks[2].nPoints, 0);
    }

    // NMEA files that fit no video under the reader's rules: the reader reports the miss and
    // the program's chain runs; no probe knows these empty videos and the last resort finds no
    // subtitle text in them, so the video whose side file was read keeps its points.
    void nmea_miss_keeps_points_through_program_chain()
    {
        TempTree tree;
        QVERIFY(tree.make({"v/a.mp4", "v/b.mp4"}));
        QVERIFY(tree.write("v/a.nmea", kRmc));
        load_names(tree, "v", {"a.mp4", "b.mp4"});
        SilentProgress progress;
        load_gps_data_for_videos(nullptr, progress, tree.dir("v"), 2);
        QCOMPARE(nBlocks, 2);
        QCOMPARE(blocks[0].nPoints, 2);
        QCOMPARE(blocks[1].nPoints, 0);
    }

    // The decision table hands each kind of side file to its own reader, with the folder
    // where those files were listed.
    void side_file_readers_data()
    {
        const QByteArray gpx = kGpx;
        const QByteArray dts = kDts;
        const QByteArray orbix = kOrbix;
        QTest::addColumn<QString>("sideFile");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<double>("firstLat");
        QTest::newRow("gpx beside") << "b/v/MOVI0042A.gpx" << gpx << QStringList{} << 21.5;
        QTest::newRow("gpx beside, gps folder entered") << "b/v/MOVI0042A.gpx" << gpx << QStringList{"gps/"} << 21.5;
        QTest::newRow("gpx beside, dat in data")
            << "b/v/MOVI0042A.gpx" << gpx << QStringList{"b/v/data/x.dat"} << 21.5;
        QTest::newRow("dts beside, gps folder entered") << "b/v/MOVI0042A.dts" << dts << QStringList{"gps/"} << 21.5;
        QTest::newRow("orbix log in ../../gps") << "gps/gps0042.log" << orbix << QStringList{} << 21.5;
        QTest::newRow("orbix log in data") << "b/v/data/gps0042.log" << orbix << QStringList{} << 21.5;
    }

    void side_file_readers()
    {
        QFETCH(QString, sideFile);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, folders);
        QFETCH(double, firstLat);
        TempTree tree;
        QVERIFY(tree.make(QStringList{"b/v/MOVI0042A.MOV"} + folders));
        QVERIFY(tree.write(sideFile, content));
        load_names(tree, "b/v", {"MOVI0042A.MOV"});
        SilentProgress progress;
        load_gps_data_for_videos(nullptr, progress, tree.dir("b/v"), 1);
        QCOMPARE(blocks[0].nPoints, 2);
        QVERIFY(qAbs(blocks[0].lat[0] - firstLat) < 1e-6);
    }

    // A side file found for a video that cannot be read (bytes of no text format, a file cut
    // short, a file of another kind) is named for the end of the load, whichever reader the
    // decision table chose, and also when the probe chain runs after the reader; a file that
    // two videos share is named once. An empty file and one that gives fixes are not named, and
    // every video keeps the points its file gives.
    void unreadable_side_files_are_named_data()
    {
        QTest::addColumn<QStringList>("videos"); // in "b/v"
        QTest::addColumn<QVector<SideFile>>("files");
        QTest::addColumn<QVector<int>>("points");
        QTest::addColumn<QStringList>("named");

        using Files = QVector<SideFile>;
        const QStringList one{"A.MOV"};
        const QStringList two{"A.MOV", "B.MOV"};
        QTest::newRow("GPX of garbage bytes")
            << one << Files{{"b/v/A.gpx", kGarbage}} << QVector<int>{0} << QStringList{"A.gpx"};
        QTest::newRow("GPX cut short, beside a good one")
            << two << Files{{"b/v/A.gpx", kGpx}, {"b/v/B.gpx", kGpx.left(kGpx.size() - 30)}} << QVector<int>{2, 0}
            << QStringList{"B.gpx"};
        QTest::newRow("GPX without a track point")
            << one << Files{{"b/v/A.gpx", "<?xml version=\"1.0\"?><gpx><wpt lat=\"1\" lon=\"2\"/></gpx>"}}
            << QVector<int>{0} << QStringList{"A.gpx"};
        QTest::newRow("a good GPX and an empty one are not named")
            << two << Files{{"b/v/A.gpx", kGpx}, {"b/v/B.gpx", ""}} << QVector<int>{2, 0} << QStringList{};
        QTest::newRow("DTS of garbage bytes")
            << one << Files{{"b/v/A.dts", kGarbage}} << QVector<int>{0} << QStringList{"A.dts"};
        QTest::newRow("DTS cut short, beside a good one")
            << two << Files{{"b/v/A.dts", kDts}, {"b/v/B.dts", kDts.left(kDts.size() - 30)}} << QVector<int>{2, 0}
            << QStringList{"B.dts"};
        QTest::newRow("DTS without a trip")
            << one << Files{{"b/v/A.dts", "<?xml version=\"1.0\"?><dts><trips/></dts>"}} << QVector<int>{0}
            << QStringList{"A.dts"};
        QTest::newRow("a good DTS and an empty one are not named")
            << two << Files{{"b/v/A.dts", kDts}, {"b/v/B.dts", ""}} << QVector<int>{2, 0} << QStringList{};
        QTest::newRow("orbix log of garbage bytes")
            << QStringList{"MOVI0042A.MOV"} << Files{{"b/v/data/gps0042.log", kGarbage}} << QVector<int>{0}
            << QStringList{"gps0042.log"};
        QTest::newRow("orbix log cut inside its first record")
            << QStringList{"MOVI0042A.MOV"} << Files{{"b/v/data/gps0042.log", kOrbix.left(30)}} << QVector<int>{0}
            << QStringList{"gps0042.log"};
        QTest::newRow("one damaged orbix log of two videos is named once")
            << QStringList{"MOVI0042A.MOV", "MOVI0042B.MOV"} << Files{{"b/v/data/gps0042.log", kGarbage}}
            << QVector<int>{0, 0} << QStringList{"gps0042.log"};
        QTest::newRow("a good orbix log and an empty one are not named")
            << QStringList{"MOVI0042A.MOV", "MOVI0043A.MOV"}
            << Files{{"b/v/data/gps0042.log", kOrbix}, {"b/v/data/gps0043.log", ""}} << QVector<int>{2, 0}
            << QStringList{};
        const QStringList three{"V0.MP4", "V1.MP4", "V2.MP4"};
        QTest::newRow("Nexar Beam logs of garbage bytes before and after a good one")
            << three << Files{{"b/v/V0.txt", kGarbage}, {"b/v/V1.txt", kNexar}, {"b/v/V2.txt", kGarbage}}
            << QVector<int>{0, 2, 0} << QStringList{"V0.txt", "V2.txt"};
        QTest::newRow("Nexar Beam log cut inside its header")
            << three << Files{{"b/v/V0.txt", kNexar}, {"b/v/V1.txt", "t0 = 17145"}, {"b/v/V2.txt", kNexar}}
            << QVector<int>{2, 0, 2} << QStringList{"V1.txt"};
        QTest::newRow("Nexar Beam log cut inside its first record")
            << three
            << Files{{"b/v/V0.txt", kNexar}, {"b/v/V1.txt", kNexarHeader + "1,0,0,0,2130"}, {"b/v/V2.txt", kNexar}}
            << QVector<int>{2, 0, 2} << QStringList{"V1.txt"};
        QTest::newRow("an NMEA log before a good Nexar Beam log and an empty one are not named")
            << three << Files{{"b/v/V0.txt", kRmc}, {"b/v/V1.txt", kNexar}, {"b/v/V2.txt", ""}}
            << QVector<int>{2, 2, 0} << QStringList{};
    }

    void unreadable_side_files_are_named()
    {
        QFETCH(QStringList, videos);
        QFETCH(QVector<SideFile>, files);
        QFETCH(QVector<int>, points);
        QFETCH(QStringList, named);
        TempTree tree;
        for (const QString &video : videos)
            QVERIFY(tree.make({"b/v/" + video}));
        for (const SideFile &f : files)
            QVERIFY(tree.write(f.path, f.content));
        load_names(tree, "b/v", videos);
        config.useCache = false;
        SilentProgress progress;
        // The videos are empty files: no camera's probe knows them, and no text stream is copied.
        const SubtitleExtractor noText = [](const QFileInfo &, int, QString *) { return false; };
        load_gps_data_for_videos(nullptr, progress, tree.dir("b/v"), videos.size(), nullptr, noText);
        QCOMPARE(nBlocks, videos.size());
        for (int i = 0; i < videos.size(); ++i)
            QCOMPARE(blocks[i].nPoints, points[i]);
        QCOMPARE(side_files_not_read(), named);
    }

    // Videos that carry their camera's text lines and no side file: the program's chain
    // recognises them by the middle video and its reader fills every video.
    void program_chain_reads_camera_lines_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("CarDV") << QByteArray("CarDV,");
        QTest::newRow("iON Adventure") << QByteArray("iON Adventure,");
    }

    void program_chain_reads_camera_lines()
    {
        QFETCH(QByteArray, prefix);
        TempTree tree;
        const QStringList names{"a.mp4", "b.mp4", "c.mp4"};
        for (int i = 0; i < names.size(); ++i) {
            const QByteArray line = prefix + "2019/05/04,12:34:5" + QByteArray::number(i)
                                    + ",37.123456,N,122.123456,W,45.6,123.4,56.7,0.01,-0.02,0.98";
            QVERIFY(tree.write("v/" + names[i], boxed_video({line})));
        }
        load_names(tree, "v", names);
        config.useCache = false;
        SilentProgress progress;
        load_gps_data_for_videos(nullptr, progress, tree.dir("v"), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(blocks[i].nPoints, 1);
            QCOMPARE(blocks[i].lat[0], 37.123456);
            QCOMPARE(blocks[i].lon[0], -122.123456);
        }
    }

    void numbered_gps_folder_reads_nmea_there()
    {
        TempTree tree;
        QVERIFY(tree.make({"v/a.mp4"}));
        QVERIFY(tree.write("103gps/a.nmea", kRmc));
        load_names(tree, "v", {"a.mp4"});
        SilentProgress progress;
        load_gps_data_for_videos(nullptr, progress, tree.dir("v"), 1);
        QCOMPARE(blocks[0].nPoints, 2);
    }
};

QTEST_GUILESS_MAIN(SideFileSearchTest)
#include "tst_side_file_search.moc"
