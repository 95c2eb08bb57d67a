// The analysis of a load's videos: ffmpeg once per batch of 200, videos with a ".cacheF" left
// out, and no ".cacheF" for a video whose length stayed unknown. A stand-in ffmpeg (a shell
// script written by the test) describes every input it is given and logs each run's count. And
// the warning at the end of a load, with the videos and side files it names.

#include "cache_folder.h"
#include "configuration.h"
#include "gps_cache.h"
#include "loaded_videos.h"
#include "nmea_fixtures.h"
#include "nmea_reader.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "temp_tree.h"
#include "video_analysis.h"

#include <QtTest>

namespace {

// Describes each "-i" input as a four-second 160x120 video at 10 fps, except inputs whose
// name holds "bad", which get no duration; appends the number of inputs to the log.
const char *const kFakeFfmpeg = R"(#!/bin/sh
n=0
prev=
for a in "$@"; do
  if [ "$prev" = "-i" ]; then
    echo "Input #$n, mov,mp4,m4a,3gp,3g2,mj2, from '$a':" >&2
    case "$a" in
      *bad*) ;;
      *) echo "  Duration: 00:00:04.00, start: 0.000000, bitrate: 10 kb/s" >&2 ;;
    esac
    echo "    Stream #$n:0: Video: h264, yuv420p, 160x120, 10 fps, 10 tbr" >&2
    n=$((n+1))
  fi
  prev=$a
done
echo $n >> "$(dirname "$0")/runs.log"
exit 1
)";

} // namespace

class VideoAnalysisTest : public QObject
{
    Q_OBJECT

private:
    TempTree tree;
    QString ffmpeg;

    // One entry per ffmpeg run, holding its number of inputs as text. A log that cannot be opened
    // gives an empty list, and that is how "no run" looks, because the script creates the file on
    // its first run.
    QStringList runs() const
    {
        QFile log(tree.path("bin/runs.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Makes the files under "v" and loads them by name. The numbers are padded to four digits
    // (clip0000.mp4), so name order and number order agree. A badName takes the place of the last
    // video, index count - 1. QVERIFY returns from this helper only: after a failed load the test
    // is marked as failed, but the caller still runs on.
    void load(int count, const QString &badName = QString())
    {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << (i == count - 1 && !badName.isEmpty() ? badName
                                                           : QString("clip%1.mp4").arg(i, 4, 10, QChar('0')));
        // replaceInStrings() changes the list it is called on, so the "v/" prefix goes into a
        // copy; the load below gets the folder separately and takes the bare names.
        QVERIFY(tree.make(QStringList(names).replaceInStrings(QRegularExpression("^"), "v/")));
        QVERIFY(load_video_names(tree.dir("v"), names));
    }

private slots:
    void initTestCase()
    {
        config.useCache = true;
        ffmpeg = tree.path("bin/ffmpeg");
        QVERIFY(tree.write("bin/ffmpeg", kFakeFfmpeg));
        // The script is started as a program, so the file needs the execute permission.
        QVERIFY(QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void init()
    {
        // The script appends to its log, so lines of an earlier row would be counted as runs of
        // this one.
        QFile::remove(tree.path("bin/runs.log"));
        // Rows reuse the same clip names, and a ".cacheF" left by an earlier row would keep its
        // video out of the runs expected here.
        QDir(tree.path("cache")).removeRecursively();
        QDir().mkpath(tree.path("cache"));
        cacheFolder = tree.path("cache");
    }

    // The steps column is the number of videos plus one in each row, cached videos included:
    // progress counts videos handled, not ffmpeg inputs.
    void batches_data()
    {
        QTest::addColumn<int>("videos");
        QTest::addColumn<int>("cached"); // videos whose ".cacheF" exists before
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<int>("steps");
        QTest::newRow("200: one run") << 200 << 0 << QStringList{"200"} << 201;
        QTest::newRow("201: a second run") << 201 << 0 << QStringList{"200", "1"} << 202;
        // Batches are cut by position before cached videos drop out. Video 0 is cached, so the
        // batch of videos 0 to 199 has 199 inputs and video 200 still gets a run of its own;
        // filling up the first batch would give a single run of 200.
        QTest::newRow("cached left out") << 201 << 1 << QStringList{"199", "1"} << 202;
        // A batch with nothing left to ask starts no process, yet progress still reaches 4.
        QTest::newRow("all cached: no run") << 3 << 3 << QStringList{} << 4;
    }
    void batches()
    {
        QFETCH(int, videos);
        QFETCH(int, cached);
        QFETCH(QStringList, runs);
        QFETCH(int, steps);
        load(videos);
        for (int i = 0; i < cached; ++i) {
            // 7.5 differs from the 4 seconds the script reports, and the block goes back to -1,
            // unknown, after saving. A 7.5 after the analysis can therefore only come from the
            // ".cacheF".
            blocks[i].duration = 7.5f;
            QCOMPARE(save_video_info_cache(i), kCacheDone);
            blocks[i].duration = -1.0f;
        }
        int stepCount = 0;
        analyze_loaded_videos(ffmpeg, [&](int) { ++stepCount; });
        // The fetched list runs hides the method of the same name, hence this->.
        QCOMPARE(this->runs(), runs);
        QCOMPARE(stepCount, steps);
        for (int i = 0; i < videos; ++i) {
            QCOMPARE(blocks[i].duration, i < cached ? 7.5f : 4.0f);
            // The cache was saved before a frame size was known, so a cached video keeps width 0.
            // A width of 160 would mean it had gone through ffmpeg after all.
            QCOMPARE(blocks[i].frameWidth, i < cached ? 0 : 160);
            QVERIFY(QFile::exists(cache_file_name(kVideoInfoCacheKind, blocks[i].movieFile)));
        }
        QVERIFY(videos_without_duration().isEmpty());
    }

    // The script prints a stream line but no duration for "bad.mp4", so block 2 stays at -1 while
    // its neighbours in the same run are read and cached. A ".cacheF" for it would leave it out of
    // later runs with its length still unknown.
    void unknown_length_is_named_and_not_cached()
    {
        load(3, "bad.mp4");
        analyze_loaded_videos(ffmpeg, nullptr);
        QCOMPARE(blocks[2].duration, -1.0f);
        QCOMPARE(videos_without_duration(), QStringList{"bad.mp4"});
        QVERIFY(QFile::exists(cache_file_name(kVideoInfoCacheKind, blocks[0].movieFile)));
        QVERIFY(!QFile::exists(cache_file_name(kVideoInfoCacheKind, blocks[2].movieFile)));
    }

    // 201 videos would need two runs. The stop request is granted as soon as it is asked, so the
    // log ends after the first run, no step is reported any more, and even the finished run's
    // videos get no ".cacheF".
    void stopping_ends_after_the_run()
    {
        load(201);
        int stepsAfterStop = 0;
        bool stopped = false;
        // The stop callback assigns on purpose: it answers true and sets the flag at once. Adding
        // the bool counts only the steps reported after that.
        analyze_loaded_videos(
            ffmpeg, [&](int) { stepsAfterStop += stopped; }, [&] { return stopped = true; });
        QCOMPARE(runs(), QStringList{"200"});
        QCOMPARE(stepsAfterStop, 0);
        QVERIFY(!QFile::exists(cache_file_name(kVideoInfoCacheKind, blocks[0].movieFile)));
    }

    // Cancel ends the analysis where it is; what was analysed keeps its values and its
    // ".cacheF".
    void cancel_keeps_what_was_analysed()
    {
        load(401);
        int lastStep = -1;
        // The condition reads what the progress callback recorded, so cancelling falls into the
        // second batch (videos 200 to 399). qMax keeps the highest step seen, whatever order the
        // steps come in.
        analyze_loaded_videos(
            ffmpeg, [&](int i) { lastStep = qMax(lastStep, i); }, nullptr, [&] { return lastStep >= 250; });
        // Steps up to 250 were reported, but the second batch left no line in the log and no
        // values. The first 200 videos are complete, so 401 - 200 = 201 remain without a duration.
        QCOMPARE(runs(), QStringList{"200"});
        QCOMPARE(lastStep, 250);
        QCOMPARE(blocks[199].duration, 4.0f);
        QVERIFY(QFile::exists(cache_file_name(kVideoInfoCacheKind, blocks[199].movieFile)));
        QCOMPARE(blocks[200].duration, -1.0f);
        QVERIFY(!QFile::exists(cache_file_name(kVideoInfoCacheKind, blocks[200].movieFile)));
        QCOMPARE(videos_without_duration().size(), 201);
    }

    // The text is a heading, up to twenty names, and one line for the rest. 20 names give 21
    // lines; 21 names give 1 + 20 + 1 = 22, and so do 300.
    void warning_names_at_most_twenty_videos_data()
    {
        QTest::addColumn<int>("unknown");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("last");
        QTest::newRow("one") << 1 << 2 << "v0.mp4";
        QTest::newRow("twenty") << 20 << 21 << "v19.mp4";
        QTest::newRow("twenty-one") << 21 << 22 << "and 1 more";
        QTest::newRow("three hundred") << 300 << 22 << "and 280 more";
    }
    void warning_names_at_most_twenty_videos()
    {
        QFETCH(int, unknown);
        QFETCH(int, lines);
        QFETCH(QString, last);
        QStringList names;
        for (int i = 0; i < unknown; ++i)
            names << QString("v%1.mp4").arg(i);
        const QStringList text = videos_without_duration_text(names).split('\n');
        QCOMPARE(text.first(), QString("The length of these videos could not be read:"));
        QCOMPARE(text.size(), lines);
        QCOMPARE(text.last(), last);
    }

    // Files a load could not open by name and videos without a length share one warning, which
    // names at most twenty files in all.
    void one_warning_for_every_file_left_out_data()
    {
        QTest::addColumn<int>("undecodable");
        QTest::addColumn<int>("unknown");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one name") << 1 << 0
                                  << QStringList{"1 file could not be opened because of the characters in its name:",
                                                 "n0.mp4"};
        QTest::newRow("names and lengths")
            << 2 << 1
            << QStringList{"2 files could not be opened because of the characters in their names:",
                           "n0.mp4",
                           "n1.mp4",
                           "",
                           "The length of these videos could not be read:",
                           "v0.mp4"};
        // The 22 unopened files use up all twenty names, so the second list still gets its heading
        // but names nothing and only counts its 3 videos.
        QStringList many{"22 files could not be opened because of the characters in their names:"};
        for (int i = 0; i < 20; ++i)
            many << QString("n%1.mp4").arg(i);
        many << "and 2 more"
             << ""
             << "The length of these videos could not be read:"
             << "and 3 more";
        QTest::newRow("twenty names in all") << 22 << 3 << many;
        // Splitting an empty text yields one empty string, not an empty list.
        QTest::newRow("nothing left out") << 0 << 0 << QStringList{""};
    }
    void one_warning_for_every_file_left_out()
    {
        QFETCH(int, undecodable);
        QFETCH(int, unknown);
        QFETCH(QStringList, lines);
        QStringList names, lengths;
        for (int i = 0; i < undecodable; ++i)
            names << QString("n%1.mp4").arg(i);
        for (int i = 0; i < unknown; ++i)
            lengths << QString("v%1.mp4").arg(i);
        QCOMPARE(videos_left_out_text(names, lengths).split('\n'), lines);
    }

    // Videos past the limit of a load are counted and tracks cut at the point limit named in
    // the same warning, after the files left out; the twenty names are shared by all lists.
    void warning_tells_the_limits_data()
    {
        QTest::addColumn<int>("beyond");
        QTest::addColumn<int>("undecodable");
        QTest::addColumn<int>("unknown");
        QTest::addColumn<int>("sideFiles");
        QTest::addColumn<int>("cut");
        QTest::addColumn<QStringList>("lines");
        const QString beyond800 =
            "800 videos were left out: a load takes at most 1200 videos, the first 1200 in load order.";
        const QString cutHeading = "The GPS track of these videos was cut at 4000 points, the most one "
                                   "video holds; later points were left out:";
        const QString sideFileHeading = "These GPS side files could not be read:";
        QTest::newRow("800 past the limit") << 800 << 0 << 0 << 0 << 0 << QStringList{beyond800};
        QTest::newRow("one past the limit")
            << 1 << 0 << 0 << 0 << 0
            << QStringList{"1 video was left out: a load takes at most 1200 videos, the first 1200 in load order."};
        QTest::newRow("a track cut") << 0 << 0 << 0 << 0 << 1 << QStringList{cutHeading, "c0.mp4"};
        QTest::newRow("side files not read")
            << 0 << 0 << 0 << 2 << 0 << QStringList{sideFileHeading, "s0.nmea", "s1.nmea"};
        // Videos past the limit are only counted and use none of the twenty names. The lists take
        // 15 + 3 + 1 = 19 of them, which leaves one for the cut tracks: c0.mp4 is named and 3 more
        // are counted.
        QStringList all{beyond800, "", "15 files could not be opened because of the characters in their names:"};
        for (int i = 0; i < 15; ++i)
            all << QString("n%1.mp4").arg(i);
        all << ""
            << "The length of these videos could not be read:"
            << "v0.mp4"
            << "v1.mp4"
            << "v2.mp4";
        all << "" << sideFileHeading << "s0.nmea";
        all << "" << cutHeading << "c0.mp4"
            << "and 3 more";
        QTest::newRow("everything, twenty names in all") << 800 << 15 << 3 << 1 << 4 << all;
    }
    void warning_tells_the_limits()
    {
        QFETCH(int, beyond);
        QFETCH(int, undecodable);
        QFETCH(int, unknown);
        QFETCH(int, sideFiles);
        QFETCH(int, cut);
        QFETCH(QStringList, lines);
        LoadLeftOut leftOut;
        leftOut.beyondBlockLimit = beyond;
        for (int i = 0; i < undecodable; ++i)
            leftOut.undecodable << QString("n%1.mp4").arg(i);
        for (int i = 0; i < unknown; ++i)
            leftOut.withoutDuration << QString("v%1.mp4").arg(i);
        for (int i = 0; i < sideFiles; ++i)
            leftOut.sideFilesNotRead << QString("s%1.nmea").arg(i);
        for (int i = 0; i < cut; ++i)
            leftOut.atPointLimit << QString("c%1.mp4").arg(i);
        QCOMPARE(load_left_out_text(leftOut).split('\n'), lines);
    }

    // All three blocks hold kMaxPoints points, but only those marked as cut are named, so a full
    // track alone is no reason for a warning. With nBlocks at 2 the mark on block 2 no longer
    // counts.
    void cut_tracks_are_named()
    {
        nBlocks = 3;
        const bool cut[] = {true, false, true};
        for (int i = 0; i < 3; ++i) {
            blocks[i].movieFile = QFileInfo(QString("/v/t%1.mp4").arg(i));
            blocks[i].nPoints = kMaxPoints;
            blocks[i].cutAtMaxPoints = cut[i];
        }
        QCOMPARE(videos_at_point_limit(), (QStringList{"t0.mp4", "t2.mp4"}));
        nBlocks = 2;
        QCOMPARE(videos_at_point_limit(), QStringList{"t0.mp4"});
        for (MovieBlock &b : blocks)
            b.cutAtMaxPoints = false;
    }

    // An NMEA log of exactly as many fixes as a video holds loads whole and is not named; one
    // fix more is left out, and the video is named.
    void tracks_at_the_point_limit_data()
    {
        QTest::addColumn<int>("fixes");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("one below the limit") << kMaxPoints - 1 << QStringList();
        QTest::newRow("exactly the limit") << kMaxPoints << QStringList();
        QTest::newRow("one over the limit") << kMaxPoints + 1 << QStringList{"V0.MP4"};
    }
    // The fixes lie one second apart and each is one RMC sentence, so the number of log lines is
    // the number of points offered to the loader.
    void tracks_at_the_point_limit()
    {
        QFETCH(int, fixes);
        QFETCH(QStringList, named);
        const QDateTime start(QDate(2024, 3, 23), QTime(12, 0, 0), Qt::UTC);
        QByteArray log;
        for (int i = 0; i < fixes; ++i) {
            const QDateTime t = start.addSecs(i);
            log += nmea_sentence(rmc_body_at(t)) + "\n";
        }
        // Hides the member tree, so each row has a folder holding no other log than its own.
        TempTree tree;
        QVERIFY(tree.write("V0.nmea", log));
        QVERIFY(load_video_names(tree.dir(), {"V0.MP4"}));
        ScriptedProgress progress;
        QCOMPARE(load_gps_data_nmea(progress, tree.dir(), 1), 0);
        QCOMPARE(blocks[0].nPoints, qMin(fixes, kMaxPoints));
        QCOMPARE(videos_at_point_limit(), named);
    }

    // An empty unreadableSideFile means there is nothing to report for that block. The list gives
    // the side file's own name without its folder, not the video's, and stops at nBlocks.
    void side_files_not_read_are_named()
    {
        nBlocks = 3;
        const QString sideFiles[] = {"/v/t0.nmea", "", "/v/t2.log"};
        for (int i = 0; i < 3; ++i) {
            blocks[i].movieFile = QFileInfo(QString("/v/t%1.mp4").arg(i));
            blocks[i].unreadableSideFile = sideFiles[i];
        }
        QCOMPARE(side_files_not_read(), (QStringList{"t0.nmea", "t2.log"}));
        nBlocks = 2;
        QCOMPARE(side_files_not_read(), QStringList{"t0.nmea"});
        for (MovieBlock &b : blocks)
            b.unreadableSideFile.clear();
    }
};

QTEST_GUILESS_MAIN(VideoAnalysisTest)
#include "tst_video_analysis.moc"
