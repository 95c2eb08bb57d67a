// The video the camera probes examine: the middle one when it can be read, else the readable
// one nearest the middle; and a trip read by the embedded-NMEA tag reader keeps its good
// clips' points when the clip the probes would have looked at is cut short (its box index
// written last or first), empty, all zeros, random bytes or a clip without GPS.

#include "binary_fixtures.h"
#include "loaded_videos.h"
#include "probe_video.h"
#include "reader_test_videos.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "side_file_search.h"
#include "temp_tree.h"
#include "test_clips.h"

#include <QtTest>

#include <random>

#include <sys/stat.h>

namespace {

// "$<body>*<checksum>".
QByteArray sentence(const QByteArray &body)
{
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper();
}

QByteArray random_bytes(int size)
{
    std::mt19937 rng(50);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(rng());
    return bytes;
}

constexpr int kFixesPerClip = 5;

} // namespace

class ProbeVideoTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void probeVideo_data();
    void probeVideo();
    void goodClipsKeepTheirPoints_data();
    void goodClipsKeepTheirPoints();

private:
    // Clip `clip` of a trip as a camera of the tag reader's kind writes it: the video (with
    // "moov" last, or first when indexFirst), then one "free" box per second holding an RMC
    // sentence and a "gps " table listing them. Its fixes are at 10:30:(clip * 5 + k).
    QByteArray rmc_clip(int clip, bool indexFirst = false) const;
    // The bytes of a video of the kind: "good" (clip `clip`), "cut" (its first half, as a
    // power loss leaves it), "first" and "first cut" (the same with the box index first),
    // "no gps" (the video alone), "empty", "zeros", "random", "boxes" (boxes without a box
    // index), "avi" (bytes of another container).
    QByteArray video_of(const QString &kind, int clip) const;

    QByteArray plainClip_;
    QByteArray indexFirstClip_;
};

void ProbeVideoTest::initTestCase()
{
    TempTree tree;
    const QString path = tree.path("clip.mp4");
    if (!make_test_clip(path, 1, QStringLiteral("testsrc"), false))
        QSKIP("ffmpeg is not installed or cannot make a clip");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    plainClip_ = file.readAll();
    QVERIFY(plainClip_.size() > 1000);
    file.close();
    QVERIFY(move_box_index_first(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    indexFirstClip_ = file.readAll();
    QCOMPARE(indexFirstClip_.mid(4, 4), QByteArray("ftyp"));
    QVERIFY(indexFirstClip_.indexOf("moov") < indexFirstClip_.indexOf("mdat"));
}

QByteArray ProbeVideoTest::rmc_clip(int clip, bool indexFirst) const
{
    QByteArray bytes = indexFirst ? indexFirstClip_ : plainClip_;
    QVector<uint32_t> offsets, sizes;
    for (int k = 0; k < kFixesPerClip; ++k) {
        const int second = clip * kFixesPerClip + k;
        const QByteArray hhmmss = QByteArray("1030") + QByteArray::number(second).rightJustified(2, '0') + ".00";
        const QByteArray text = sentence("GPRMC," + hhmmss + ",A,4807.038,N,01131.000,E,022.4,084.4,230324,003.1,W");
        offsets.append(uint32_t(bytes.size()));
        const QByteArray record = free_gps_box(be32(0) + be32(0) + text + "\r\n");
        sizes.append(uint32_t(record.size()));
        bytes += record;
    }
    return bytes + full_box("gps ", offset_table_payload(offsets, sizes));
}

QByteArray ProbeVideoTest::video_of(const QString &kind, int clip) const
{
    if (kind == "good")
        return rmc_clip(clip);
    if (kind == "cut" || kind == "first cut") {
        const QByteArray whole = rmc_clip(clip, kind == "first cut");
        return whole.left(whole.size() / 2);
    }
    if (kind == "first")
        return rmc_clip(clip, true);
    if (kind == "no gps")
        return plainClip_;
    if (kind == "empty")
        return QByteArray("");
    if (kind == "zeros")
        return QByteArray(4000, '\0');
    if (kind == "random")
        return random_bytes(4000);
    if (kind == "boxes")
        return box("ftyp", "isom") + box("free", QByteArray(100, 'x')) + box("mdat", QByteArray(100, 'y'));
    if (kind == "avi")
        return "RIFF" + le32(100) + "AVI LIST" + QByteArray(92, '\0');
    return QByteArray();
}

void ProbeVideoTest::probeVideo_data()
{
    // Each video a kind as video_of makes it, or "missing" (no file) or "pipe" (a named pipe);
    // "avi" is named ".AVI", every other ".MP4".
    QTest::addColumn<QStringList>("videos");
    QTest::addColumn<int>("expected");
    QTest::newRow("one good video") << QStringList{"good"} << 0;
    QTest::newRow("the middle readable") << QStringList{"cut", "good", "empty"} << 1;
    QTest::newRow("two, the middle (last) cut short") << QStringList{"good", "cut"} << 0;
    QTest::newRow("middle empty: the later one first") << QStringList{"good", "empty", "good"} << 2;
    QTest::newRow("middle and later unreadable: the earlier") << QStringList{"good", "zeros", "random"} << 0;
    QTest::newRow("distance two, later before earlier")
        << QStringList{"good", "zeros", "cut", "random", "good"} << 4;
    QTest::newRow("distance two, the earlier") << QStringList{"good", "zeros", "cut", "random", "missing"} << 0;
    QTest::newRow("boxes without a box index at the middle") << QStringList{"good", "boxes", "good"} << 2;
    QTest::newRow("missing at the middle") << QStringList{"good", "missing", "good"} << 2;
    QTest::newRow("a named pipe at the middle") << QStringList{"good", "pipe", "good"} << 2;
    QTest::newRow("another container needs no box index") << QStringList{"good", "avi", "good"} << 1;
    QTest::newRow("none readable: the middle") << QStringList{"cut", "empty", "zeros", "random"} << 2;
    // Its box index is whole, but its movie data runs past the end of the file.
    QTest::newRow("cut short with its box index first at the middle")
        << QStringList{"first", "first cut", "first"} << 2;
    QTest::newRow("a whole clip with its box index first") << QStringList{"first"} << 0;
}

void ProbeVideoTest::probeVideo()
{
    QFETCH(QStringList, videos);
    QFETCH(int, expected);
    TempTree tree;
    QStringList names;
    for (int i = 0; i < videos.size(); ++i) {
        const QString &kind = videos[i];
        names << QStringLiteral("V%1.%2").arg(i).arg(kind == "avi" ? "AVI" : "MP4");
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(tree.path(names.last())).constData(), 0600), 0);
        else if (kind != "missing")
            QVERIFY(tree.write(names.last(), video_of(kind, i)));
    }
    QVERIFY(load_video_names(tree.dir(), names));
    QCOMPARE(readable_probe_index(videos.size()), expected);
}

void ProbeVideoTest::goodClipsKeepTheirPoints_data()
{
    QTest::addColumn<QStringList>("videos");
    QTest::addColumn<bool>("read"); // the good clips get their points
    QTest::newRow("two clips, the last cut short") << QStringList{"good", "cut"} << true;
    QTest::newRow("an empty video at the middle") << QStringList{"good", "empty", "good"} << true;
    QTest::newRow("an all-zero video at the middle") << QStringList{"good", "zeros", "good"} << true;
    QTest::newRow("a random video at the middle") << QStringList{"good", "random", "good"} << true;
    QTest::newRow("two clips, the last cut short with its box index first")
        << QStringList{"first", "first cut"} << true;
    QTest::newRow("three clips with the middle one cut") << QStringList{"first", "first cut", "first"} << true;
    // Readable, but no probe knows it: the clips beside it are probed before the last resort.
    QTest::newRow("a clip without GPS at the middle") << QStringList{"good", "no gps", "good"} << true;
    QTest::newRow("two clips without GPS, the later one probed next")
        << QStringList{"good", "no gps", "no gps"} << true;
    // At most two more videos are probed: a folder of videos without GPS stays quick to load.
    QTest::newRow("GPS only two from the middle: not probed")
        << QStringList{"no gps", "no gps", "no gps", "no gps", "good"} << false;
}

void ProbeVideoTest::goodClipsKeepTheirPoints()
{
    QFETCH(QStringList, videos);
    QFETCH(bool, read);
    ReaderTestVideos reader;
    QVERIFY(reader.reset());
    QList<QByteArray> bytes;
    for (int i = 0; i < videos.size(); ++i)
        bytes << video_of(videos[i], i);
    QVERIFY(reader.load(bytes));
    const int n = videos.size();
    // As the main window hands the load over: the middle video named as the probe video.
    probe_index = n / 2;
    ScriptedProgress progress;
    load_gps_data_for_videos(nullptr, progress, blocks[0].movieFile.absoluteDir(), n);
    for (int i = 0; i < n; ++i) {
        const bool good = read && (videos[i] == "good" || videos[i] == "first");
        QVERIFY2(blocks[i].nPoints == (good ? kFixesPerClip : 0),
                 qPrintable(QStringLiteral("video %1 (%2): %3 points").arg(i).arg(videos[i]).arg(blocks[i].nPoints)));
        if (good)
            QCOMPARE(
                blocks[i].time[0],
                int32_t(QDateTime(QDate(2024, 3, 23), QTime(10, 30, i * kFixesPerClip), Qt::UTC).toSecsSinceEpoch()));
    }
}

QTEST_GUILESS_MAIN(ProbeVideoTest)
#include "tst_probe_video.moc"
