// Pairing front and rear videos into blocks, in folders of empty files named as the cameras
// name them.

#include "channel_pairing.h"
#include "folder_listing.h"
#include "loaded_videos.h"
#include "shared_tables.h"
#include "temp_tree.h"

#include <QtTest>

namespace {

// The list keeps the order of names and holds only what is named, so a test decides which files
// the pairing sees and in what order, whatever else lies on disk. An empty folder means the root
// of the tree.
QFileInfoList infos(const TempTree &tree, const QString &folder, const QStringList &names)
{
    QFileInfoList list;
    for (const QString &name : names)
        list << QFileInfo(tree.path(folder.isEmpty() ? name : folder + "/" + name));
    return list;
}

} // namespace

// Works from the single rules up to whole loads: first the checks on one name, then the name rules
// and folder rules that look for a rear on disk, then pair_channels, which uses them to fill the
// global blocks table. That table outlives each test, so init() clears it before every test
// function and every data row. Expected rears are full paths below a fresh TempTree, and an empty
// column stands for no rear.
class ChannelPairingTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, ahead of the first init(). If the call returns false, Qt Test runs none of the
    // test functions.
    void initTestCase() { QVERIFY(load_video_names(QDir(), {})); }
    void init()
    {
        reset_movie_blocks(1.0);
        // pairing_fills_blocks() later checks that this zero is still there after pair_channels.
        nBlocks = 0;
    }

    void rear_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rear");
        QTest::newRow("digit then R") << "20190603_140000_0001R.MP4" << true;
        QTest::newRow("FR is a front") << "2019_0603_140000_FR.MP4" << false;
        QTest::newRow("B") << "M0001B.MOV" << true;
        QTest::newRow("S") << "REC0001S.MOV" << true;
        QTest::newRow("C") << "FILE_C.mp4" << true;
        QTest::newRow("I after H is a front") << "CLIPHI.MP4" << false;
        QTest::newRow("I after other") << "CLIPAI.ts" << true;
        // The letter alone is not enough; something has to stand before it.
        QTest::newRow("just R") << "R.MP4" << false;
        QTest::newRow("avi never") << "clipR.avi" << false;
        // Extensions pass in all capitals or all small letters, as MP4 and ts do in the rows
        // above, but not in a mix of both.
        QTest::newRow("mixed-case extension") << "clipR.Mp4" << false;
        QTest::newRow("CAM2") << "20190603-1400_CAM2_0001.MP4" << true;
        QTest::newRow("front F") << "20190603_140000_NF.MP4" << false;
        // The name does contain "R.MP4", but the match has to reach the end of the name.
        QTest::newRow("R not at the end") << "clipR.MP4.nmea" << false;
    }
    void rear_names()
    {
        QFETCH(QString, name);
        QFETCH(bool, rear);
        QCOMPARE(is_rear_video_name(name), rear);
    }

    void dual_channel_markers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dual");
        QTest::newRow("F.MP4") << "20190603_140000_NF.MP4" << true;
        QTest::newRow("_CAM1_") << "20190603-1400_CAM1_0001.MP4" << true;
        QTest::newRow("FK.mp4") << "2019_0603_140000_FK.mp4" << true;
        QTest::newRow("plain") << "MOVI0001.MP4" << false;
        // Letter case counts for the marker itself: FK before a small-letter mp4 passes, a small f
        // does not.
        QTest::newRow("lower-case marker") << "clipf.mp4" << false;
    }
    void dual_channel_markers()
    {
        QFETCH(QString, name);
        QFETCH(bool, dual);
        QCOMPARE(is_dual_channel_name(name), dual);
    }

    // One front per row, the files in its folder, and the rear expected ("" for none).
    void name_rules_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("rear");
        QTest::newRow("rule 1: one CAM2 file")
            << QStringList{"20190603-1400_CAM1_0001.MP4", "20190603-1400_CAM2_0001.MP4"}
            << "20190603-1400_CAM1_0001.MP4"
            << "20190603-1400_CAM2_0001.MP4";
        // CAM2_0001 carries the same number as the front and is still not picked: with more than
        // one candidate the rule returns nothing instead of choosing.
        QTest::newRow("rule 1: two CAM2 files give none")
            << QStringList{"20190603-1400_CAM1_0001.MP4", "20190603-1400_CAM2_0001.MP4",
                           "20190603-1400_CAM2_0002.MP4"}
            << "20190603-1400_CAM1_0001.MP4"
            << "";
        QTest::newRow("rule 2 builds NR")
            << QStringList{"20190603_140000_NF.MP4", "20190603_140000_NR.MP4"} << "20190603_140000_NF.MP4"
            << "20190603_140000_NR.MP4";
        // The PR name that belongs to this front is not in the folder. The search ends there,
        // although a file ending in _R.MP4 with the same time lies beside it.
        QTest::newRow("rule 2 decides PF, never rule 6")
            << QStringList{"20190603_140000_PF.MP4", "20190603_140000_R.MP4"} << "20190603_140000_PF.MP4"
            << "";
        QTest::newRow("rule 2 PR") << QStringList{"20190603_140000_PF.MP4", "20190603_140000_PR.MP4"}
                                   << "20190603_140000_PF.MP4"
                                   << "20190603_140000_PR.MP4";
        // Here the rear's name cannot be built from the front's, as the times differ (140000 and
        // 140001), so it has to be found among the files of the folder.
        QTest::newRow("rule 6 finder, rear a second later")
            << QStringList{"20190603_140000_F.MP4", "20190603_140001_R.MP4"} << "20190603_140000_F.MP4"
            << "20190603_140001_R.MP4";
        QTest::newRow("rule 12 M..A.MOV") << QStringList{"M0001A.MOV", "M0001B.MOV"} << "M0001A.MOV"
                                          << "M0001B.MOV";
        QTest::newRow("rule 15 REC_..._F")
            << QStringList{"REC_20190603_140000_F.MP4", "REC_20190603_140000_R.MP4"} << "REC_20190603_140000_F.MP4"
            << "REC_20190603_140000_R.MP4";
        // The path that comes back carries the spelling on disk, nr.mp4, not the NR.MP4 made from
        // the front's name.
        QTest::newRow("rear in other letter case")
            << QStringList{"20190603_140000_NF.MP4", "20190603_140000_nr.mp4"} << "20190603_140000_NF.MP4"
            << "20190603_140000_nr.mp4";
        // Both spellings can lie side by side only on a file system that tells letter case apart.
        QTest::newRow("exact name preferred")
            << QStringList{"20190603_140000_NF.MP4", "20190603_140000_nr.MP4", "20190603_140000_NR.MP4"}
            << "20190603_140000_NF.MP4"
            << "20190603_140000_NR.MP4";
    }
    void name_rules()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, front);
        QFETCH(QString, rear);
        TempTree tree;
        QVERIFY(tree.make(files));
        const QString found = rear_by_name_rules(tree.path(), front);
        // No rear is compared as an empty string, not as tree.path() of an empty name.
        QCOMPARE(found, rear.isEmpty() ? QString() : tree.path(rear));
    }

    void folder_rules_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("rear");
        // The changed folder is the parent here: HD2_F becomes HD2_R, while day and the file name
        // stay as they are.
        QTest::newRow("HD2 below") << QStringList{"HD2_F/day/a.MP4", "HD2_R/day/a.MP4"} << "HD2_F/day"
                                   << "a.MP4"
                                   << "HD2_R/day/a.MP4";
        QTest::newRow("HD2 itself is not the rule") << QStringList{"HD2_F/a.MP4", "HD2_R/a.MP4"} << "HD2_F"
                                                    << "a.MP4"
                                                    << "";
        QTest::newRow("Movie_Front") << QStringList{"Movie_Front/1FR.MP4", "Movie_Rear/1RE.MP4"} << "Movie_Front"
                                     << "1FR.MP4"
                                     << "Movie_Rear/1RE.MP4";
        QTest::newRow("Protect_A_Front")
            << QStringList{"Protect_A_Front/x_A.MP4", "Protect_C_Rear/x_C.MP4"} << "Protect_A_Front"
            << "x_A.MP4"
            << "Protect_C_Rear/x_C.MP4";
        // Only the last component is swapped. Replacing every F in the path would look in Rx/R and
        // miss the file.
        QTest::newRow("F keeps other F components") << QStringList{"Fx/F/1F.MP4", "Fx/R/1R.MP4"} << "Fx/F"
                                                    << "1F.MP4"
                                                    << "Fx/R/1R.MP4";
        QTest::newRow("F second candidate .mov") << QStringList{"F/1F.MOV", "R/1R.mov"} << "F"
                                                 << "1F.MOV"
                                                 << "R/1R.mov";
        QTest::newRow("FRONT last existing stands") << QStringList{"FRONT/1A.MOV", "REAR/1B.MOV"} << "FRONT"
                                                    << "1A.MOV"
                                                    << "REAR/1B.MOV";
        QTest::newRow("Movie_Rear in small letters")
            << QStringList{"Movie_Front/1FR.MP4", "movie_rear/1RE.MP4"} << "Movie_Front"
            << "1FR.MP4"
            << "movie_rear/1RE.MP4";
        // Each folder on the way to the rear is matched without regard to case, hd2_r as well as
        // Day, and the result keeps the spelling on disk.
        QTest::newRow("HD2 rear folders in other letter case")
            << QStringList{"HD2_F/day/a.MP4", "hd2_r/Day/a.MP4"} << "HD2_F/day"
            << "a.MP4"
            << "hd2_r/Day/a.MP4";
        QTest::newRow("FRONT with rear") << QStringList{"FRONT/1A.MP4", "Rear/1B.MP4"} << "FRONT"
                                         << "1A.MP4"
                                         << "Rear/1B.MP4";
        // The front folder's own name is matched with its letter case, so "front" selects no rule,
        // although letter case is ignored when looking for the rear.
        QTest::newRow("no rule") << QStringList{"front/1F.MP4", "R/1R.MP4"} << "front"
                                 << "1F.MP4"
                                 << "";
    }
    void folder_rules()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, folder);
        QFETCH(QString, front);
        QFETCH(QString, rear);
        TempTree tree;
        QVERIFY(tree.make(files));
        // The rule depends on the folder alone and is then applied to a front's name, so one rule
        // can serve all fronts of a folder.
        const FolderRule rule = folder_rule_for(tree.dir(folder));
        const QString found = rear_by_folder_rule(rule, front);
        QCOMPARE(found, rear.isEmpty() ? QString() : tree.path(rear));
    }

    // Fronts keep list order; picked rears get no block and come back by the rules; a folder
    // rule's rear replaces the name rule's.
    void pairing_fills_blocks()
    {
        TempTree tree;
        QVERIFY(tree.make({"F/20190603_140100_NF.MP4", "F/20190603_140000_NF.MP4", "F/20190603_140000_NR.MP4",
                           "F/20190603_140100_NR.MP4", "R/20190603_140000_NR.MP4"}));
        FolderListingScope scope;
        // The later clip comes first, to show that blocks are not sorted by time. The 140100 rear
        // is left out of the list but exists on disk, so block 0 can only get it through the name
        // rules.
        const QFileInfoList list = infos(
            tree, "F", {"20190603_140100_NF.MP4", "20190603_140000_NR.MP4", "20190603_140000_NF.MP4"});
        const int n = pair_channels(list, tree.dir("F"));
        QCOMPARE(n, 2);
        QCOMPARE(blocks[0].movieFile.fileName(), QString("20190603_140100_NF.MP4"));
        QCOMPARE(blocks[0].movieFile2.filePath(), tree.path("F/20190603_140100_NR.MP4"));
        QCOMPARE(blocks[1].movieFile.fileName(), QString("20190603_140000_NF.MP4"));
        // The F rule's candidate (the name in R with "F.mp4" made "R.mp4", found whatever its
        // letter case) exists for block 1 only and replaces the name rule's rear.
        QCOMPARE(blocks[1].movieFile2.filePath(), tree.path("R/20190603_140000_NR.MP4"));
        // Three files went in and two were fronts; the dropped rear leaves no block behind.
        QVERIFY(blocks[2].movieFile.filePath().isEmpty());
        QCOMPARE(nBlocks, 0); // the GPS step sets it
    }

    void no_marker_on_first_front_skips_name_rules()
    {
        TempTree tree;
        QVERIFY(tree.make({"MOVI0001.MP4", "20190603_140000_NF.MP4", "20190603_140000_NR.MP4"}));
        // MOVI0001.MP4 comes first and has no dual-channel marker, which turns the name rules off
        // for the whole list. The second front therefore stays without a rear even though its NR
        // file lies beside it.
        const int n = pair_channels(infos(tree, "", {"MOVI0001.MP4", "20190603_140000_NF.MP4"}), tree.dir());
        QCOMPARE(n, 2);
        QVERIFY(blocks[1].movieFile2.filePath().isEmpty());
    }

    void only_rears_give_no_block()
    {
        TempTree tree;
        QVERIFY(tree.make({"aR.MP4"}));
        // A rear without any front is dropped, not promoted to a front.
        QCOMPARE(pair_channels(infos(tree, "", {"aR.MP4"}), tree.dir()), 0);
    }

    // "._NAME.MP4" files that macOS leaves on cards are never videos, whichever door listed them.
    void hidden_names_get_no_block()
    {
        TempTree tree;
        QVERIFY(tree.make({"._a.MP4", "a.MP4", ".b.mp4"}));
        // The leading dot is what counts: .b.mp4 lacks the underscore and is left out too.
        QCOMPARE(pair_channels(infos(tree, "", {"._a.MP4", "a.MP4", ".b.mp4"}), tree.dir()), 1);
        QCOMPARE(blocks[0].movieFile.fileName(), QString("a.MP4"));
    }

    void at_most_1200_blocks()
    {
        QFileInfoList list;
        // Numbers are padded to four digits, clip0000 to clip1200, one name more than there are
        // blocks. The files need not exist. The first 1200 are kept in list order, so the last
        // block holds clip1199 and clip1200 is the one dropped.
        for (int i = 0; i < kMaxBlocks + 1; ++i)
            list << QFileInfo(QString("/nowhere/clip%1.MP4").arg(i, 4, 10, QChar('0')));
        QCOMPARE(pair_channels(list, QDir("/nowhere")), kMaxBlocks);
        QCOMPARE(blocks[kMaxBlocks - 1].movieFile.fileName(), QString("clip1199.MP4"));
    }

    // The fronts past the limit are counted for the load's warning; rears and hidden names
    // never had a block to lose.
    void fronts_beyond_the_limit_are_counted_data()
    {
        QTest::addColumn<int>("fronts");
        QTest::addColumn<bool>("withRears");
        QTest::addColumn<int>("beyond");
        // 2000 fronts less 1200 blocks leave 800.
        QTest::newRow("2000 clips") << 2000 << false << 800;
        QTest::newRow("1201 clips") << 1201 << false << 1;
        QTest::newRow("1200 clips") << 1200 << false << 0;
        QTest::newRow("1201 fronts with their rears") << 1201 << true << 1;
        // 1400 videos are more than the limit, but only the 700 fronts need blocks, so nothing is
        // lost.
        QTest::newRow("700 fronts with their rears") << 700 << true << 0;
    }
    void fronts_beyond_the_limit_are_counted()
    {
        QFETCH(int, fronts);
        QFETCH(bool, withRears);
        QFETCH(int, beyond);
        // Were the hidden name counted as a front, the row with exactly 1200 clips would give 1
        // instead of 0.
        QFileInfoList list{QFileInfo("/nowhere/._hidden.MP4")};
        for (int i = 0; i < fronts; ++i) {
            list << QFileInfo(QString("/nowhere/clip%1F.MP4").arg(i, 4, 10, QChar('0')));
            if (withRears)
                list << QFileInfo(QString("/nowhere/clip%1R.MP4").arg(i, 4, 10, QChar('0')));
        }
        QCOMPARE(fronts_beyond_limit(list), beyond);
    }
};

// The pairing needs no window system, so the tests run on a QCoreApplication.
QTEST_GUILESS_MAIN(ChannelPairingTest)
#include "tst_channel_pairing.moc"
