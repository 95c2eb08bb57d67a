// The route check that every load runs before the ordinary pairing, on folders of clips made
// with ffmpeg: what it copies out of the videos' text streams (nothing for videos without one,
// each video once for the fix-line camera), the routes chosen by names alone, which give
// the load back to the ordinary route when their reader finds no point, and the probe chain's
// finding handed on to the ordinary route, so that a load reads its probe video about once.

#include "binary_fixtures.h"
#include "camera_routes.h"
#include "channel_pairing.h"
#include "configuration.h"
#include "gps_source_step.h"
#include "marker_fixtures.h"
#include "process_io.h"
#include "reader_progress.h"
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

constexpr int kClipSeconds = 2;
constexpr int kFixes = 3;
const QDateTime kStart(QDate(2023, 7, 15), QTime(8, 30, 12), Qt::UTC);

QStringList fix_lines()
{
    QStringList lines;
    for (int k = 0; k < kFixes; ++k)
        lines << QString::asprintf("A,150723,0830%02d.500,4807.5000,N,01131.2500,E,40.0,0.10,-0.20,0.98", 12 + k);
    return lines;
}

// Records of a camera that keeps its track in "JUNK" records (a Nextbase 302G), appended in a box.
QByteArray junk_records()
{
    QByteArray records;
    for (int k = 0; k < kFixes; ++k)
        records += nextbase302g_record(kStart.addSecs(k), 4807.0f + 0.01f * k, 'N', 1131.5f, 'E', 40.0f);
    return box("free", records);
}

} // namespace

class CameraRoutesTest : public QObject
{
    Q_OBJECT

private:
    TempTree tree;
    QHash<QString, int> copies; // video name -> extractions asked for

    QFileInfoList files_of(const QString &folder) const
    {
        return tree.dir(folder).entryInfoList(QDir::Files, QDir::Name);
    }

    // The program's extractor, counting what it is asked for.
    SubtitleExtractor counting_extractor()
    {
        return [this](const QFileInfo &video, int stream, QString *path) {
            ++copies[video.fileName()];
            return extract_subtitles(video, stream, path);
        };
    }

    bool make_clips(const QString &folder, const QStringList &names, const QByteArray &appended = QByteArray())
    {
        for (const QString &name : names) {
            const QString path = tree.path(folder + "/" + name);
            if (!QFile::copy(tree.path("plain.mp4"), path))
                return false;
            if (!appended.isEmpty() && !append_to_file(path, appended))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(allocate_all_point_arrays() < 0);
        config.useCache = false;
        QVERIFY(tree.make({"plain/", "fixlines/", "rmcjunk/", "frontrearjunk/", "plaints/"}));
        QVERIFY(make_test_clip(tree.path("plain.mp4"), kClipSeconds));
        QVERIFY(make_clips("plain", {"CLIP0001.MP4", "CLIP0002.MP4", "CLIP0003.MP4"}));
        for (const QString &name : QStringList{"CLIP0001.MP4", "CLIP0002.MP4", "CLIP0003.MP4"})
            QVERIFY(make_subtitle_clip(tree.path("fixlines/" + name), kClipSeconds, fix_lines()));
        QVERIFY(make_clips("rmcjunk", {"20230715-0830_0001.MP4", "20230715-0831_0002.MP4"}, junk_records()));
        QVERIFY(make_clips("frontrearjunk", {"2023_0715_083012_001A.MP4", "2023_0715_083112_002A.MP4"},
                           junk_records()));
        QVERIFY(make_clips("frontrearjunk", {"2023_0715_083012_001B.MP4", "2023_0715_083112_002B.MP4"}));
        for (const QString &name : QStringList{"CLIP0001.TS", "CLIP0002.TS", "CLIP0003.TS"})
            QVERIFY(make_test_clip(tree.path("plaints/" + name), kClipSeconds, "testsrc", true, "mpegts"));
    }

    void init()
    {
        reset_movie_blocks(1.0);
        // The reset leaves the GPS file names of an earlier load (an earlier case's here).
        for (MovieBlock &b : blocks)
            b.gpsFile = QFileInfo();
        copies.clear();
    }

    void videosWithoutTextStreamAreNotCopiedOut();
    void fixLineVideosAreCopiedOutOnce();
    void textStreamIsToldFromTheBoxIndex_data();
    void textStreamIsToldFromTheBoxIndex();
    void extractOnceHandsTheCopyOn();
    void namedRouteWithoutPointsGivesTheLoadBack_data();
    void namedRouteWithoutPointsGivesTheLoadBack();
    void cancelledNamedRouteKeepsTheLoad();
    void ordinaryRouteReadsTheRouteChecksCopy();
    void loadReadsItsProbeVideoOnce_data();
    void loadReadsItsProbeVideoOnce();
};

// An ordinary load: no side file, no camera's names, one channel, no text stream.
void CameraRoutesTest::videosWithoutTextStreamAreNotCopiedOut()
{
    SilentProgress progress;
    int filled = -1;
    QVERIFY(!load_through_camera_route(
        nullptr, progress, files_of("plain"), tree.dir("plain"), [&](int n) { filled = n; }, counting_extractor()));
    QVERIFY2(copies.isEmpty(), qPrintable(QStringList(copies.keys()).join(", ")));
    QCOMPARE(filled, -1);
    QCOMPARE(nBlocks, 0);
    QVERIFY(blocks[0].movieFile.filePath().isEmpty());
}

// The route check looks at the probe video's text; its reader reads that same copy.
void CameraRoutesTest::fixLineVideosAreCopiedOutOnce()
{
    SilentProgress progress;
    int filled = -1;
    QVERIFY(load_through_camera_route(
        nullptr, progress, files_of("fixlines"), tree.dir("fixlines"), [&](int n) { filled = n; },
        counting_extractor()));
    QCOMPARE(filled, 3);
    QCOMPARE(nBlocks, 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(copies.value(blocks[i].movieFile.fileName()), 1);
        QCOMPARE(blocks[i].nPoints, kFixes);
        QCOMPARE(blocks[i].time[0], int32_t(kStart.toSecsSinceEpoch()));
    }
}

void CameraRoutesTest::textStreamIsToldFromTheBoxIndex_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<bool>("may");
    QTest::newRow("video and sound") << "plain.mp4" << false;
    QTest::newRow("and a mov_text stream") << "fixlines/CLIP0001.MP4" << true;
    QTest::newRow("JUNK records after the boxes") << "rmcjunk/20230715-0830_0001.MP4" << false;
    // Any other container (here a transport stream's sync bytes) cannot be told without ffmpeg.
    QTest::newRow("no box to begin with") << "stream.ts" << true;
}

void CameraRoutesTest::textStreamIsToldFromTheBoxIndex()
{
    QFETCH(QString, video);
    QFETCH(bool, may);
    QVERIFY(tree.write("stream.ts", QByteArray(188 * 4, 'G')));
    QCOMPARE(may_hold_subtitle_stream(QFileInfo(tree.path(video))), may);
}

void CameraRoutesTest::extractOnceHandsTheCopyOn()
{
    QStringList asked;
    // Two videos of one name in two folders land on one copy.
    const SubtitleExtractor once = extract_once([&](const QFileInfo &video, int stream, QString *path) {
        asked << QStringLiteral("%1:%2").arg(video.filePath()).arg(stream);
        *path = "/copies/" + video.fileName();
        return true;
    });
    QString path;
    for (const QString &video : QStringList{"a/X.MP4", "a/X.MP4", "b/X.MP4", "a/X.MP4"}) {
        QVERIFY(once(QFileInfo("/v/" + video), 2, &path));
        QCOMPARE(path, QStringLiteral("/copies/X.MP4"));
    }
    QVERIFY(once(QFileInfo("/v/a/X.MP4"), 3, &path));
    QCOMPARE(asked, QStringList({"/v/a/X.MP4:2", "/v/b/X.MP4:2", "/v/a/X.MP4:2", "/v/a/X.MP4:3"}));

    // Without a program no copy is kept: the next call asks again.
    int missing = 0;
    const SubtitleExtractor none = extract_once([&](const QFileInfo &, int, QString *) {
        ++missing;
        return false;
    });
    QVERIFY(!none(QFileInfo("/v/a/X.MP4"), 2, &path));
    QVERIFY(!none(QFileInfo("/v/a/X.MP4"), 2, &path));
    QCOMPARE(missing, 2);
}

// Another camera named like the RMC-sentence camera or the front-and-rear camera that keeps its
// track in JUNK records: the named route finds nothing, the ordinary route gets the load as it
// would have without the names and reads the track.
void CameraRoutesTest::namedRouteWithoutPointsGivesTheLoadBack_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("streamNotes"); // videos whose text stream could not be copied out
    QTest::addColumn<int>("fronts");
    QTest::newRow("YYYYMMDD-HHMM_NNNN names") << "rmcjunk" << 2 << 2;
    QTest::newRow("front and rear names") << "frontrearjunk" << 0 << 2;
}

void CameraRoutesTest::namedRouteWithoutPointsGivesTheLoadBack()
{
    QFETCH(QString, folder);
    QFETCH(int, streamNotes);
    QFETCH(int, fronts);
    const QFileInfoList files = files_of(folder);
    SilentProgress progress;
    for (int k = 0; k < streamNotes; ++k)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stream 2 of"));
    QVERIFY(!load_through_camera_route(
        nullptr, progress, files, tree.dir(folder), [](int) {}, counting_extractor()));
    QCOMPARE(nBlocks, 0);
    for (int i = 0; i < files.size(); ++i) {
        QVERIFY(blocks[i].movieFile.filePath().isEmpty());
        QVERIFY(blocks[i].movieFile2.filePath().isEmpty());
        QVERIFY(blocks[i].gpsFile.filePath().isEmpty());
        QCOMPARE(blocks[i].nPoints, 0);
    }

    // The ordinary route, as the load runs it next.
    const int n = pair_channels(files, tree.dir(folder));
    QCOMPARE(n, fronts);
    probe_index = n / 2;
    load_gps_data_for_videos(nullptr, progress, tree.dir(folder), n);
    for (int i = 0; i < n; ++i) {
        QCOMPARE(blocks[i].nPoints, kFixes);
        QCOMPARE(blocks[i].time[0], int32_t(kStart.toSecsSinceEpoch()));
    }
}

// A Cancel at the first video is no "found nothing": the load stays cut where it was.
void CameraRoutesTest::cancelledNamedRouteKeepsTheLoad()
{
    ScriptedProgress progress(0);
    QVERIFY(load_through_camera_route(
        nullptr, progress, files_of("rmcjunk"), tree.dir("rmcjunk"), [](int) {}, counting_extractor()));
    QCOMPARE(nBlocks, 0);
    QVERIFY(copies.isEmpty());
}

// Plain transport-stream clips: no box index tells whether such a video holds a text stream, so
// the route check has ffmpeg copy the probe video's out; the ordinary route's last-resort
// reader, handed the load's extractor as the program hands it, reads that copy and copies out
// only the other videos' streams. One ffmpeg run per video.
void CameraRoutesTest::ordinaryRouteReadsTheRouteChecksCopy()
{
    const QFileInfoList files = files_of("plaints");
    SilentProgress progress;
    const SubtitleExtractor extract = extract_once(counting_extractor());
    QVERIFY(!load_through_camera_route(
        nullptr, progress, files, tree.dir("plaints"), [](int) {}, extract));
    QCOMPARE(copies.size(), 1);
    const int n = pair_channels(files, tree.dir("plaints"));
    QCOMPARE(n, 3);
    probe_index = n / 2;
    load_gps_data_for_videos(nullptr, progress, tree.dir("plaints"), n, nullptr, extract);
    for (const QFileInfo &file : files)
        QCOMPARE(copies.value(file.fileName()), 1);
    QCOMPARE(nBlocks, 3);
    for (int i = 0; i < n; ++i)
        QCOMPARE(blocks[i].nPoints, 0);
}

void CameraRoutesTest::loadReadsItsProbeVideoOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    QTest::newRow("a transport stream under a VIOFO_A119G_V3_TS name") << "20230715083012_000001.TS" << 160;
    QTest::newRow("a transport stream no probe claims") << "CLIP0001.TS" << 0;
}

// A stream of about 2 MB, loaded alone as the program loads it: the route check asks the probe
// chain about it (a transport stream may hold a text stream), the ordinary route goes by that
// finding, and the probes' many searches and the camera's reader read the file about once.
// Only the program's own reads count, not those of the ffmpeg runs that look for a text stream.
void CameraRoutesTest::loadReadsItsProbeVideoOnce()
{
    QFETCH(QString, name);
    QFETCH(int, points);
    const QString folder = "reads-" + QFileInfo(name).completeBaseName();
    QVERIFY(tree.write(folder + "/" + name, ts_stream(VIOFO_A119G_V3_TS, ts_records(kStart, 160), 66)));
    const QFileInfo video(tree.path(folder + "/" + name));
    SilentProgress progress;
    const long long before = thread_bytes_read();
    read_gps_as_a_load_does(progress, {video}, video.absoluteDir(), extract_once(extract_subtitles));
    const double times = double(thread_bytes_read() - before) / double(video.size());
    QCOMPARE(nBlocks, 1);
    QCOMPARE(blocks[0].nPoints, points);
    QVERIFY2(times <= 1.5, qPrintable(QStringLiteral("read %1 times its size").arg(times)));
}

QTEST_MAIN(CameraRoutesTest)
#include "tst_camera_routes.moc"
