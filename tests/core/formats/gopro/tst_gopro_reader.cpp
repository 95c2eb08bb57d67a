// GoPro videos made by the tests: the index of the "meta"/"gpmd" track (chunk maps of several
// entries, 32- and 64-bit chunk offsets, a 64-bit "mdat", files past 4 GiB, damaged trees),
// the per-second GPS track taken from its GPMF payloads, and the reader that anchors the track
// to the file's date with geoid-corrected heights, alone and through the probe chain.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "geoid.h"
#include "gopro_fixtures.h"
#include "gopro_gps.h"
#include "hero_reader.h"
#include "loaded_videos.h"
#include "mp4_source.h"
#include "probe_chain.h"
#include "process_io.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "temp_tree.h"
#include "test_paths.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Payloads of one GPS5 stream each: payload i holds samplesEach fixes of the pattern from
// fix i * samplesEach.
QVector<QByteArray> gps5_payloads(int count, int samplesEach)
{
    QVector<QByteArray> payloads;
    for (int i = 0; i < count; ++i)
        payloads.append(gopro_payload(gps5_stream(gps_fixes(samplesEach, i * samplesEach))));
    return payloads;
}

int32_t utc(int y, int mo, int d, int h, int mi, int s)
{
    return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

} // namespace

Q_DECLARE_METATYPE(GpmdLayout)
using Payloads = QVector<QByteArray>;
Q_DECLARE_METATYPE(Payloads)

class TestGoProReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void indexReadsEveryPayload_data();
    void indexReadsEveryPayload();
    void offsetsFollowTheChunkMap();
    void payloadTimes();
    void otherTracksGiveNoPayloads_data();
    void otherTracksGiveNoPayloads();
    void payloadsOutsideTheFileAreRefused();
    void oneSizeForAllIsBoundedByTheFile_data();
    void oneSizeForAllIsBoundedByTheFile();
    void onePositionedReadPerPayload();
    void damagedTreesEndTheWalk();
    void everyTruncationIsSafe();
    void oneSamplePerSecond_data();
    void oneSamplePerSecond();
    void streamPreferenceAndValues();
    void karmaStreamReadByItsOwnPositions();
    void samplesWithoutFixAreDropped_data();
    void samplesWithoutFixAreDropped();
    void unusableStreamsGiveNoPoint();
    void onlyTheFirstMetadataTrackIsRead();
    void trackStopsAtMaxPoints_data();
    void trackStopsAtMaxPoints();
    void payloadsReadAreBoundedByTheDuration();
    void payloadsReadAreBoundedByTheVideo_data();
    void payloadsReadAreBoundedByTheVideo();
    void walkEndsWhenToldToStop();
    void readerAnchorsTrackToFileDate();
    void cancelIsHeardWhileAVideoIsRead();
    void readerLoadsThroughTheChain();

private:
    QString write(const QString &name, const GoProFile &file)
    {
        const QString path = tree_->path("v/" + name);
        return file.write(path) ? path : QString();
    }

    std::unique_ptr<TempTree> tree_;
};

void TestGoProReader::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/", "v/"}));
    cacheFolder = tree_->path("cache");
    config.useCache = false;
    // The walk fills block 0 as a reader does.
    QCOMPARE(allocate_all_point_arrays(), -1);
}

void TestGoProReader::indexReadsEveryPayload_data()
{
    QTest::addColumn<GpmdLayout>("layout");
    QTest::addColumn<int>("payloads");

    GpmdLayout plain;
    QTest::newRow("one payload per chunk") << plain << 5;
    GpmdLayout runs;
    runs.samplesPerChunk = {3, 3, 2, 1, 1, 4};
    QTest::newRow("several chunk-map entries") << runs << 14;
    GpmdLayout wide = runs;
    wide.co64 = true;
    wide.largeMdat = true;
    QTest::newRow("co64 and a 64-bit mdat size") << wide << 14;
    GpmdLayout far = wide;
    far.holeBytes = 5LL * 1024 * 1024 * 1024;
    QTest::newRow("payloads beyond 4 GiB") << far << 14;
}

void TestGoProReader::indexReadsEveryPayload()
{
    QFETCH(GpmdLayout, layout);
    QFETCH(int, payloads);
    // Payloads of different sizes (1 .. n samples), so a payload read at a wrong offset or
    // with a wrong size cannot pass.
    QVector<QByteArray> sent;
    for (int i = 0; i < payloads; ++i)
        sent.append(gopro_payload(gps5_stream(gps_fixes(i + 1, i * 100))));
    const QString path = write("GX010001.MP4", gopro_file(sent, layout));
    QVERIFY(!path.isEmpty());
    std::unique_ptr<Mp4Source> source = open_mp4_source(path, mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    QVERIFY(source);
    QCOMPARE(int(mp4_payload_count(source.get())), payloads);
    std::vector<uint8_t> buffer;
    for (int i = 0; i < payloads; ++i) {
        QCOMPARE(int(mp4_payload_size(source.get(), uint32_t(i))), sent[i].size());
        QVERIFY(mp4_get_payload(source.get(), buffer, uint32_t(i)));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer.data()), int(buffer.size())), sent[i]);
    }
    QVERIFY(!mp4_get_payload(source.get(), buffer, uint32_t(payloads)));
    QCOMPARE(mp4_payload_size(source.get(), uint32_t(payloads)), 0u);
    mp4_close_source(source);
    QVERIFY(!source);
    QCOMPARE(mp4_payload_count(nullptr), 0u);
}

void TestGoProReader::offsetsFollowTheChunkMap()
{
    // Four samples a chunk, eight samples of 100 bytes, two chunks: each chunk's samples lie
    // end to end from its offset.
    const QVector<QByteArray> sent(8, QByteArray(100, 'p'));
    GpmdLayout layout;
    layout.samplesPerChunk = {4, 4};
    layout.gapBetweenChunks = 3600;
    const GoProFile file = gopro_file(sent, layout);
    const QString path = write("a.mp4", file);
    std::unique_ptr<Mp4Source> source = open_mp4_source(path, mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    QVERIFY(source);
    const uint64_t c0 = uint64_t(file.pieces[1].offset);
    const uint64_t c1 = c0 + 400 + 3600;
    QCOMPARE(source->offsets,
             (std::vector<uint64_t>{c0, c0 + 100, c0 + 200, c0 + 300, c1, c1 + 100, c1 + 200, c1 + 300}));

    // A chunk map that places more samples than the chunks hold (five sizes, two chunks of
    // two): the index ends with the chunk table.
    layout.samplesPerChunk = {2, 2};
    const QString more = write("b.mp4", gopro_file(QVector<QByteArray>(5, QByteArray(100, 'q')), layout));
    source = open_mp4_source(more, mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    QVERIFY(source);
    QCOMPARE(source->sizes.size(), size_t(5));
    QCOMPARE(mp4_payload_count(source.get()), 4u);
}

void TestGoProReader::payloadTimes()
{
    // 60 payloads of 1001 ticks at 60000 ticks a second.
    GpmdLayout layout;
    layout.timescale = 60000;
    layout.sampleDelta = 1001;
    const QString path = write("a.mp4", gopro_file(QVector<QByteArray>(60, QByteArray(8, 'x')), layout));
    std::unique_ptr<Mp4Source> source = open_mp4_source(path, mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    QVERIFY(source);
    QVERIFY(std::fabs(mp4_duration(source.get()) - 1.001f) < 1e-6f);
    float start = -1.0f, end = -1.0f;
    QCOMPARE(mp4_payload_time(source.get(), 0, &start, &end), 0);
    QCOMPARE(start, 0.0f);
    QVERIFY(std::fabs(end - 1001.0f / 60000.0f) < 1e-7f);
    QCOMPARE(mp4_payload_time(source.get(), 59, &start, &end), 0);
    QVERIFY(std::fabs(start - 59 * 1001.0f / 60000.0f) < 1e-6f);
    QCOMPARE(mp4_payload_time(source.get(), 0, nullptr, &end), 1);
    QCOMPARE(mp4_payload_time(nullptr, 0, &start, &end), 0);
}

void TestGoProReader::otherTracksGiveNoPayloads_data()
{
    QTest::addColumn<QByteArray>("handler");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("meta track of another format") << QByteArray("meta") << QByteArray("fdsc");
    QTest::newRow("gpmd under another handler") << QByteArray("text") << QByteArray("gpmd");
}

void TestGoProReader::otherTracksGiveNoPayloads()
{
    QFETCH(QByteArray, handler);
    QFETCH(QByteArray, format);
    GpmdLayout layout;
    layout.handlerType = handler;
    layout.sampleFormat = format;
    const QString path = write("a.mp4", gopro_file(gps5_payloads(3, 1), layout));
    std::unique_ptr<Mp4Source> source = open_mp4_source(path, mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    QVERIFY(source);
    QCOMPARE(mp4_payload_count(source.get()), 0u);
    QCOMPARE(mp4_duration(source.get()), 0.0f);
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(path, track), 0);
    QCOMPARE(track.nPoints, 0);
    QVERIFY(!open_mp4_source(tree_->path("v/missing.mp4"), mp4_fourcc("meta"), mp4_fourcc("gpmd")));
    QCOMPARE(load_gopro_gps(tree_->path("v/missing.mp4"), track), 0);
    QCOMPARE(track.nPoints, 0);
}

void TestGoProReader::payloadsOutsideTheFileAreRefused()
{
    // The last payload's size says it runs past the end of the file.
    const QVector<QByteArray> sent = gps5_payloads(2, 1);
    GoProFile file = gopro_file(sent, GpmdLayout());
    QByteArray bytes = file.bytes();
    // The metadata track's tables come after the video track's.
    const int stsz = bytes.lastIndexOf("stsz");
    bytes.replace(stsz + 20, 4, be32(0x7FFFFFF0));
    QVERIFY(tree_->write("v/a.mp4", bytes));
    std::unique_ptr<Mp4Source> source = open_mp4_source(tree_->path("v/a.mp4"), mp4_fourcc("meta"),
                                                        mp4_fourcc("gpmd"));
    QVERIFY(source);
    QCOMPARE(mp4_payload_count(source.get()), 2u);
    std::vector<uint8_t> buffer;
    QVERIFY(mp4_get_payload(source.get(), buffer, 0));
    QVERIFY(!mp4_get_payload(source.get(), buffer, 1));
    QVERIFY(buffer.size() < 1000); // nothing was allocated for it

    // A table whose count claims more than its box holds is not read.
    bytes = file.bytes();
    const int stco = bytes.lastIndexOf("stco");
    bytes.replace(stco + 8, 4, be32(0x40000000));
    QVERIFY(tree_->write("v/b.mp4", bytes));
    source = open_mp4_source(tree_->path("v/b.mp4"), mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    QVERIFY(source);
    QCOMPARE(mp4_payload_count(source.get()), 0u);
}

void TestGoProReader::oneSizeForAllIsBoundedByTheFile_data()
{
    QTest::addColumn<uint32_t>("sampleSize");
    QTest::addColumn<uint32_t>("samples");
    QTest::addColumn<uint32_t>("perChunk");
    QTest::addColumn<int>("payloads");

    // A million one-byte samples fit in a file of a megabyte, yet none can hold a GPS item.
    QTest::newRow("a million one-byte samples") << 1u << 1000000u << 1000000u << 0;
    QTest::newRow("one byte short of a GPS item") << kSmallestGpsPayload - 1 << 1000u << 1000u << 0;
    // Samples that could hold one, more than the chunk table has room for: as many as it has.
    QTest::newRow("more samples than the chunks hold") << 100u << 10000u << 3u << 3;
}

void TestGoProReader::oneSizeForAllIsBoundedByTheFile()
{
    QFETCH(uint32_t, sampleSize);
    QFETCH(uint32_t, samples);
    QFETCH(uint32_t, perChunk);
    QFETCH(int, payloads);
    // One chunk; "stsz" says one size for all samples, "stsc" how many the chunk holds.
    GpmdLayout layout;
    layout.holeBytes = 1000000;
    layout.samplesPerChunk = {1};
    QByteArray bytes = gopro_file(gps5_payloads(1, 18), layout).bytes();
    const int stsz = bytes.lastIndexOf("stsz");
    bytes.replace(stsz + 8, 8, be32(sampleSize) + be32(samples));
    const int stsc = bytes.lastIndexOf("stsc");
    bytes.replace(stsc + 16, 4, be32(perChunk));
    QVERIFY(tree_->write("v/a.mp4", bytes));
    std::unique_ptr<Mp4Source> source = open_mp4_source(tree_->path("v/a.mp4"), mp4_fourcc("meta"),
                                                        mp4_fourcc("gpmd"));
    QVERIFY(source);
    QCOMPARE(int(mp4_payload_count(source.get())), payloads);
    // No size is kept for a sample the index cannot place.
    QCOMPARE(int(source->sizes.size()), payloads);
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(tree_->path("v/a.mp4"), track), 0);
    QCOMPARE(track.nPoints, 0);
}

void TestGoProReader::onePositionedReadPerPayload()
{
    // Ten payloads after a megabyte of video, "moov" at the end: the walk reads the start of
    // the file and "moov" once each, then every payload costs one read.
    const int payloads = 10;
    GpmdLayout layout;
    layout.holeBytes = 1000000;
    const QString path = write("GX010001.MP4", gopro_file(gps5_payloads(payloads, 18), layout));
    if (read_calls() < 0)
        QSKIP("The read calls of a process are not known on this system");
    // Reading the counter is a read call of its own.
    long long before = read_calls();
    const long long counting = read_calls() - before;
    before = read_calls();
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(path, track), 0);
    const long long calls = read_calls() - before - counting;
    QCOMPARE(track.nPoints, payloads);
    QVERIFY2(calls <= payloads + 2, qPrintable(QString::number(calls)));
}

void TestGoProReader::damagedTreesEndTheWalk()
{
    const QVector<QByteArray> sent = gps5_payloads(2, 1);
    const QByteArray good = gopro_file(sent, GpmdLayout()).bytes();
    const int moov = good.indexOf("moov") - 4;
    const QByteArray head = good.left(moov);
    const QByteArray rest = good.mid(moov);
    const auto payloads_of = [&](const QByteArray &bytes) {
        if (!tree_->write("v/d.mp4", bytes))
            return -1;
        std::unique_ptr<Mp4Source> source = open_mp4_source(tree_->path("v/d.mp4"), mp4_fourcc("meta"),
                                                            mp4_fourcc("gpmd"));
        return source ? int(mp4_payload_count(source.get())) : -1;
    };
    QCOMPARE(payloads_of(good), 2);
    // A small box, then eight bytes that are no box header: the walk steps over them and
    // still finds "moov".
    QCOMPARE(payloads_of(head + box("free", "abc") + be32(77) + QByteArray("\x01\x02\x03\x04", 4) + rest), 2);
    // A box of size 0 or of a size below its header ends the walk before "moov".
    QCOMPARE(payloads_of(head + be32(0) + "free" + rest), 0);
    QCOMPARE(payloads_of(head + be32(5) + "free" + rest), 0);
    QCOMPARE(payloads_of(head + be32(1) + "free" + be64(12) + rest), 0);
    // A 64-bit size steps over the box whole.
    QCOMPARE(payloads_of(head + be32(1) + "free" + be64(40) + QByteArray(24, 'z') + rest), 2);
    // Boxes nested deeper than the walk keeps track of.
    QByteArray deep = box("stbl");
    for (int k = 0; k < 25; ++k)
        deep = box("trak", deep);
    QCOMPARE(payloads_of(head + deep + rest), 0);
    QCOMPARE(payloads_of(head + box("moov", deep) + rest), 0);
}

void TestGoProReader::everyTruncationIsSafe()
{
    GpmdLayout layout;
    layout.samplesPerChunk = {2, 1};
    const QByteArray good = gopro_file(gps5_payloads(3, 2), layout).bytes();
    MovieBlock &track = blocks[0];
    const QString path = tree_->path("v/t.mp4");
    QVERIFY(tree_->write("v/t.mp4", good));
    QCOMPARE(load_gopro_gps(path, track), 0);
    QCOMPARE(track.nPoints, 3); // two samples in each second
    for (int n = good.size() - 1; n >= 0; --n) {
        QVERIFY(QFile::resize(path, n));
        load_gopro_gps(path, track);
        // Only the "moov" at the end holds the tables: cut anywhere, no payload is indexed.
        QVERIFY2(track.nPoints == 0, qPrintable(QString::number(n)));
    }
}

void TestGoProReader::oneSamplePerSecond_data()
{
    QTest::addColumn<int>("payloads");
    QTest::addColumn<int>("samplesEach");
    QTest::addColumn<uint32_t>("delta"); // ticks of 1000 a second
    QTest::addColumn<QVector<uint32_t>>("times");
    QTest::addColumn<QVector<int>>("fixes"); // the fix each kept sample came from

    QTest::newRow("18 a second: the first of each payload")
        << 10 << 18 << 1000u << QVector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}
        << QVector<int>{0, 18, 36, 54, 72, 90, 108, 126, 144, 162};
    // Payloads of 1.5 s: sample 12 of the first payload opens second 1; the next payload's
    // first sample is still in second 1, its sample 6 opens second 2.
    QTest::newRow("payloads of a second and a half")
        << 2 << 18 << 1500u << QVector<uint32_t>{0, 1, 2} << QVector<int>{0, 12, 24};
    QTest::newRow("one sample a payload of two seconds")
        << 3 << 1 << 2000u << QVector<uint32_t>{0, 2, 4} << QVector<int>{0, 1, 2};
}

void TestGoProReader::oneSamplePerSecond()
{
    QFETCH(int, payloads);
    QFETCH(int, samplesEach);
    QFETCH(uint32_t, delta);
    QFETCH(QVector<uint32_t>, times);
    QFETCH(QVector<int>, fixes);
    GpmdLayout layout;
    layout.sampleDelta = delta;
    const QString path = write("a.mp4", gopro_file(gps5_payloads(payloads, samplesEach), layout));
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(path, track), 0);
    QCOMPARE(track.nPoints, times.size());
    const QVector<GpsFix> all = gps_fixes(payloads * samplesEach);
    for (int k = 0; k < times.size(); ++k) {
        QCOMPARE(uint32_t(track.time[k]), times[k]);
        const GpsFix &f = all[fixes[k]];
        QVERIFY2(std::fabs(track.lat[k] - f.lat) < 1e-7, qPrintable(QString::number(k)));
        QVERIFY(std::fabs(track.lon[k] - f.lon) < 1e-7);
        QVERIFY(std::fabs(track.alt[k] - f.alt) < 1e-3);
        QVERIFY(std::fabs(track.speed[k] - float(f.speed3d * 3.6)) < 1e-3f);
    }
}

void TestGoProReader::streamPreferenceAndValues()
{
    const GpsFix fast{51.5, -0.12, 35.25, 9.0, 10.0};
    const GpsFix other{10.0, 20.0, 30.0, 40.0, 50.0};
    // GPS9 comes first in the payload, yet GPS5 is taken; GPS9 alone is taken next; a Karma
    // drone's GPRI last.
    const QVector<QByteArray> payloads{gopro_payload(gps9_stream({other}) + gps5_stream({fast})),
                                       gopro_payload(gps9_stream({fast})),
                                       gopro_payload(gpri_stream({fast}) + gpmf_nest("STRM", QByteArray()))};
    const QString path = write("a.mp4", gopro_file(payloads, GpmdLayout()));
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(path, track), 0);
    QCOMPARE(track.nPoints, 3);
    for (uint32_t k = 0; k < 3; ++k) {
        QCOMPARE(track.time[k], int32_t(k));
        QVERIFY(std::fabs(track.lat[k] - 51.5) < 1e-9);
        QVERIFY(std::fabs(track.lon[k] + 0.12) < 1e-9);
        QVERIFY(std::fabs(track.alt[k] - 35.25) < 1e-9);
        QCOMPARE(track.speed[k], 36.0f); // 10 m/s
    }
}

void TestGoProReader::karmaStreamReadByItsOwnPositions()
{
    // A Karma drone's GPRI: element 0 is a time (145.9 s), then latitude, longitude, altitude;
    // its speed is element 6.
    const GpsFix drone{33.1, -117.3, 412.75, 0.0, 7.5};
    const QString path = write("a.mp4",
                               gopro_file({gopro_payload(gpri_stream({drone, drone}), "Karma")}, GpmdLayout()));
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(path, track), 0);
    QCOMPARE(track.nPoints, 1);
    QVERIFY2(std::fabs(track.lat[0] - 33.1) < 1e-9, qPrintable(QString::number(track.lat[0])));
    QVERIFY2(std::fabs(track.lon[0] + 117.3) < 1e-9, qPrintable(QString::number(track.lon[0])));
    QVERIFY2(std::fabs(track.alt[0] - 412.75) < 1e-9, qPrintable(QString::number(track.alt[0])));
    QCOMPARE(track.speed[0], 27.0f);
}

void TestGoProReader::samplesWithoutFixAreDropped_data()
{
    QTest::addColumn<Payloads>("payloads");
    QTest::addColumn<QVector<uint32_t>>("times");
    QTest::addColumn<double>("firstLat");

    // Seven good payloads of 18 fixes each, from the fourth second on.
    Payloads good;
    for (int i = 3; i < 10; ++i)
        good.append(gopro_payload(gps5_stream(gps_fixes(18, 18 * i))));
    const QVector<uint32_t> seven{3, 4, 5, 6, 7, 8, 9};
    const double fix54 = gps_fixes(1, 54)[0].lat;
    const auto before = [&](const QByteArray &noFix) { return Payloads(3, noFix) + good; };

    QTest::newRow("zeros under GPSF 0 before the lock")
        << before(gopro_payload(gps5_stream(no_fixes(18), 0, 9999))) << seven << fix54;
    QTest::newRow("positions under GPSF 0")
        << before(gopro_payload(gps5_stream(gps_fixes(18), 0, 9999))) << seven << fix54;
    {
        // A 2D lock is a fix: the first three seconds count as well.
        Payloads twoD;
        for (int i = 0; i < 3; ++i)
            twoD.append(gopro_payload(gps5_stream(gps_fixes(18, 18 * i), 2)));
        QTest::newRow("positions under GPSF 2, a 2D lock")
            << twoD + good << QVector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << gps_fixes(1, 0)[0].lat;
    }
    QTest::newRow("0,0 under a 3D lock") << before(gopro_payload(gps5_stream(no_fixes(18)))) << seven << fix54;
    QTest::newRow("0,0 in a stream without GPSF")
        << before(gopro_payload(gps9_stream(no_fixes(10)))) << seven << fix54;
    // Within one second: the first sample with a position opens it.
    QTest::newRow("a lock in the middle of a second")
        << Payloads{gopro_payload(gps5_stream(no_fixes(5) + gps_fixes(13, 5)))} << QVector<uint32_t>{0}
        << gps_fixes(1, 5)[0].lat;
}

void TestGoProReader::samplesWithoutFixAreDropped()
{
    QFETCH(Payloads, payloads);
    QFETCH(QVector<uint32_t>, times);
    QFETCH(double, firstLat);
    const QString path = write("a.mp4", gopro_file(payloads, GpmdLayout()));
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(path, track), 0);
    QCOMPARE(track.nPoints, times.size());
    for (int k = 0; k < times.size(); ++k) {
        QCOMPARE(uint32_t(track.time[k]), times[k]);
        QVERIFY(track.lat[k] != 0.0 && track.alt[k] != 0.0);
    }
    QVERIFY2(std::fabs(track.lat[0] - firstLat) < 1e-9, qPrintable(QString::number(track.lat[0], 'f', 7)));
}

void TestGoProReader::unusableStreamsGiveNoPoint()
{
    // Payload 0: four elements a sample. 1: a SCAL of three values. 2: not GPMF at all.
    // 3: no GPS stream. 4: a GPS5 of no sample. 5: a good one.
    const QByteArray scal5 = gpmf_item("SCAL", 'l', 4, 5, gpmf_longs({10000000, 10000000, 1000, 1000, 100}));
    const QVector<QByteArray> payloads{
        gopro_payload(gpmf_nest("STRM", gpmf_item("GPS5", 'l', 16, 1, gpmf_longs({1, 2, 3, 4})))),
        gopro_payload(gpmf_nest("STRM", gpmf_item("SCAL", 'l', 4, 3, gpmf_longs({1, 1, 1}))
                                            + gpmf_item("GPS5", 'l', 20, 1, gpmf_longs({1, 2, 3, 4, 5})))),
        QByteArray(64, '\xFF'),
        gopro_payload(gpmf_nest("STRM", gpmf_item("ACCL", 's', 6, 1, QByteArray(6, '\0')))),
        gopro_payload(gpmf_nest("STRM", scal5 + gpmf_item("GPS5", 'l', 20, 0, QByteArray()))),
        gopro_payload(gps5_stream(gps_fixes(1, 7)))};
    const QString path = write("a.mp4", gopro_file(payloads, GpmdLayout()));
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(path, track), 0);
    QCOMPARE(track.nPoints, 1);
    QCOMPARE(track.time[0], 5);
    QVERIFY(std::fabs(track.lat[0] - 45.007) < 1e-9);
}

// A GoPro file of two metadata tracks (both listing the same payloads, 18 samples each a second):
// the first one alone is indexed, so ten seconds of telemetry give ten points over ten seconds,
// not twenty stretched over twenty.
void TestGoProReader::onlyTheFirstMetadataTrackIsRead()
{
    GpmdLayout layout;
    layout.metadataTracks = 2;
    const QString path = write("GX010001.MP4", gopro_file(gps5_payloads(10, 18), layout));
    std::unique_ptr<Mp4Source> source = open_mp4_source(path, mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    QVERIFY(source);
    QCOMPARE(mp4_duration(source.get()), 10.0f);
    QCOMPARE(mp4_payload_count(source.get()), 10u);
    QCOMPARE(source->tracks.size(), size_t(3));
    mp4_close_source(source);
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(path, track), 0);
    QCOMPARE(track.nPoints, 10);
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(track.time[k], k);
        QVERIFY(std::fabs(track.lat[k] - gps_fixes(1, 18 * k)[0].lat) < 1e-7);
    }
}

// A track of exactly as many seconds as a block holds is whole; one more second is cut, and the
// walk says so.
void TestGoProReader::trackStopsAtMaxPoints_data()
{
    QTest::addColumn<int>("payloads");
    QTest::addColumn<bool>("cut");
    QTest::newRow("exactly the limit") << kMaxPoints << false;
    QTest::newRow("one second more") << kMaxPoints + 1 << true;
    QTest::newRow("a hundred more") << kMaxPoints + 100 << true;
}

void TestGoProReader::trackStopsAtMaxPoints()
{
    QFETCH(int, payloads);
    QFETCH(bool, cut);
    const QString path = write("a.mp4", gopro_file(gps5_payloads(payloads, 1), GpmdLayout()));
    MovieBlock &track = blocks[0];
    track.cutAtMaxPoints = !cut;
    QCOMPARE(load_gopro_gps(path, track), 0);
    QCOMPARE(track.nPoints, kMaxPoints);
    QCOMPARE(track.time[kMaxPoints - 1], kMaxPoints - 1);
    QCOMPARE(track.cutAtMaxPoints, cut);
}

// A sample table of 20,000 payloads in a track of ten seconds: the camera writes one a second,
// so the walk reads a few times the duration's seconds and no more. Counted in read calls.
void TestGoProReader::payloadsReadAreBoundedByTheDuration()
{
    const int payloads = 20000;
    GpmdLayout layout;
    layout.timescale = 100000;
    layout.sampleDelta = 50; // 20,000 payloads in 10 s
    layout.gapBetweenChunks = 0;
    const QString path = write("GX010001.MP4", gopro_file(gps5_payloads(payloads, 1), layout));
    std::unique_ptr<Mp4Source> source = open_mp4_source(path, mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    QVERIFY(source);
    QCOMPARE(int(mp4_payload_count(source.get())), payloads);
    QCOMPARE(mp4_duration(source.get()), 10.0f);
    mp4_close_source(source);
    if (read_calls() < 0)
        QSKIP("The read calls of a process are not known on this system");
    long long before = read_calls();
    const long long counting = read_calls() - before;
    before = read_calls();
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(path, track), 0);
    const long long calls = read_calls() - before - counting;
    const uint32_t limit = gopro_payload_limit(10.0, QFileInfo(path).size());
    QCOMPARE(limit, 10 * kGoProPayloadsPerSecond + kGoProExtraPayloads);
    // The file's start and its "moov" of 20,000 entries in a few reads, then one read a payload.
    QVERIFY2(calls <= limit + 4, qPrintable(QString::number(calls)));
    QCOMPARE(track.nPoints, 1);
}

// A metadata track whose own tables stretch 2,000 small payloads over 2,000 seconds: the walk
// reads as many as the video's duration calls for (its movie header's, else its video track's),
// and never more than the file has room for. Counted in points, one a payload read.
void TestGoProReader::payloadsReadAreBoundedByTheVideo_data()
{
    QTest::addColumn<int64_t>("movieTicks");  // of 1000 a second
    QTest::addColumn<uint32_t>("videoTicks"); // of 90000 a second
    QTest::addColumn<bool>("onePayloadStored");
    QTest::addColumn<double>("seconds"); // the video's, as the walk takes it

    QTest::newRow("the movie lasts 10 s") << int64_t(10000) << 0u << false << 10.0;
    QTest::newRow("no movie duration, the video track lasts 10 s") << int64_t(0) << 900000u << false << 10.0;
    QTest::newRow("the movie says a day, its 2,000 payloads are one payload")
        << int64_t(86400000) << 0u << true << 86400.0;
}

void TestGoProReader::payloadsReadAreBoundedByTheVideo()
{
    QFETCH(int64_t, movieTicks);
    QFETCH(uint32_t, videoTicks);
    QFETCH(bool, onePayloadStored);
    QFETCH(double, seconds);
    const int payloads = 2000;
    GpmdLayout layout;
    layout.movieTicks = movieTicks;
    layout.videoTicks = videoTicks;
    layout.onePayloadStored = onePayloadStored;
    const QString path = write(
        "GX010001.MP4", gopro_file(QVector<QByteArray>(payloads, gopro_payload(gps5_stream(gps_fixes(1)))), layout));
    std::unique_ptr<Mp4Source> source = open_mp4_source(path, mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    QVERIFY(source);
    QCOMPARE(int(mp4_payload_count(source.get())), payloads);
    QCOMPARE(mp4_duration(source.get()), float(payloads));
    QCOMPARE(mp4_video_seconds(source.get()), seconds);
    mp4_close_source(source);

    const int64_t size = QFileInfo(path).size();
    const int limit = int(gopro_payload_limit(seconds, size));
    QVERIFY2(limit < payloads / 4, qPrintable(QString::number(limit)));
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(path, track), 0);
    // One point a payload read: payload i falls in second i.
    QCOMPARE(track.nPoints, limit);
    QCOMPARE(track.time[limit - 1], limit - 1);
}

void TestGoProReader::walkEndsWhenToldToStop()
{
    const QString path = write("GX010001.MP4", gopro_file(gps5_payloads(1000, 1), GpmdLayout()));
    int polls = 0;
    MovieBlock &track = blocks[0];
    QCOMPARE(load_gopro_gps(path, track, [&] { return ++polls < 2; }), kGoProWalkCancelled);
    QCOMPARE(polls, 2);
    // One sample a second, payload i at second i: the walk stopped before the second poll's
    // payload.
    QCOMPARE(track.nPoints, int(2 * kGoProPayloadsPerPoll));
    // Asked on and on, it reads the whole track.
    polls = 0;
    QCOMPARE(load_gopro_gps(path, track, [&] { return ++polls > 0; }), 0);
    QCOMPARE(track.nPoints, 1000);
    QCOMPARE(polls, int(999 / kGoProPayloadsPerPoll));
}

void TestGoProReader::readerAnchorsTrackToFileDate()
{
    init_geoid(QStringLiteral(KORVANE_RESOURCES_DIR));
    QVERIFY(geoidAvailable);
    // 60 fixes at an NGA check point of EGM96 (geoid height -31.628 m), one a second, in a
    // file last modified at 12:01:00; and a video without telemetry.
    QVector<QByteArray> payloads;
    for (int k = 0; k < 60; ++k)
        payloads.append(gopro_payload(gps5_stream({GpsFix{38.6281550, 269.7791550 - 360.0, 200.0 + k, 5.0, 5.0}})));
    const QString path = write("GX010001.MP4", gopro_file(payloads, GpmdLayout()));
    QVERIFY(set_file_time(path, QDateTime(QDate(2024, 6, 1), QTime(12, 1, 0), Qt::UTC)));
    QVERIFY(tree_->write("v/GX020001.MP4", box("ftyp", "mp41") + box("moov", box("mvhd", QByteArray(100, '\0')))));
    QVERIFY(load_video_names(tree_->dir("v"), {"GX010001.MP4", "GX020001.MP4"}));

    ScriptedProgress progress;
    load_gps_data_hero(progress, 2);
    QCOMPARE(progress.steps, (QVector<int>{0, 1}));
    QCOMPARE(nBlocks, 2);
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, 60);
    QVERIFY(b.hasAlt && !b.hasSats && !b.hasHdop && !b.hasGforce);
    QCOMPARE(b.time[0], utc(2024, 6, 1, 12, 0, 1));
    QCOMPARE(b.time[59], utc(2024, 6, 1, 12, 1, 0));
    for (int k = 0; k < 60; ++k) {
        QVERIFY(std::fabs(b.geoidCorrection[k] - 31.628) < 0.01);
        QCOMPARE(b.alt[k], 200.0 + k + b.geoidCorrection[k]);
        QCOMPARE(b.speed[k], 18.0f);
    }
    QVERIFY(blocks[1].hasAlt);
    QCOMPARE(blocks[1].nPoints, 0);

    // Without the geoid grid the heights stay above the ellipsoid.
    init_geoid(tree_->path("cache"));
    QVERIFY(load_video_names(tree_->dir("v"), {"GX010001.MP4"}));
    load_gps_data_hero(progress, 1);
    QCOMPARE(blocks[0].geoidCorrection[3], 0.0);
    QCOMPARE(blocks[0].alt[3], 203.0);
    init_geoid(QStringLiteral(KORVANE_RESOURCES_DIR));
}

// A video of many payloads takes a while: the reader asks whether to go on while it reads one,
// and a Cancel then drops that video and ends the load; a Cancel at a video's step ends the
// load before it.
void TestGoProReader::cancelIsHeardWhileAVideoIsRead()
{
    write("GX010001.MP4", gopro_file(gps5_payloads(10, 1), GpmdLayout()));
    write("GX020001.MP4", gopro_file(gps5_payloads(1000, 1), GpmdLayout()));
    write("GX030001.MP4", gopro_file(gps5_payloads(10, 1), GpmdLayout()));
    QVERIFY(load_video_names(tree_->dir("v"), {"GX010001.MP4", "GX020001.MP4", "GX030001.MP4"}));
    ScriptedProgress progress(-1, 1);
    load_gps_data_hero(progress, 3);
    QCOMPARE(progress.steps, (QVector<int>{0, 1}));
    QCOMPARE(progress.pollSteps, QVector<int>{1});
    QCOMPARE(nBlocks, 1);
    QCOMPARE(blocks[0].nPoints, 10);
    QCOMPARE(blocks[1].nPoints, 0);

    QVERIFY(load_video_names(tree_->dir("v"), {"GX010001.MP4", "GX020001.MP4", "GX030001.MP4"}));
    ScriptedProgress atStep(1);
    load_gps_data_hero(atStep, 3);
    QCOMPARE(nBlocks, 1);
    QCOMPARE(blocks[0].nPoints, 10);
    QVERIFY(atStep.pollSteps.isEmpty());
}

void TestGoProReader::readerLoadsThroughTheChain()
{
    // The camera's name in the telemetry is what the chain recognises.
    const QString path = write("GX010001.MP4", gopro_file(gps5_payloads(4, 18), GpmdLayout()));
    QVERIFY(set_file_time(path, QDateTime(QDate(2024, 6, 1), QTime(8, 0, 3), Qt::UTC)));
    QVERIFY(load_video_names(tree_->dir("v"), {"GX010001.MP4"}));
    probe_index = 0;
    ScriptedProgress progress;
    const int row = run_probe_chain(camera_probe_chain(), nullptr, progress, 1);
    QVERIFY(row >= 0);
    QCOMPARE(blocks[0].nPoints, 4);
    QCOMPARE(blocks[0].time[0], utc(2024, 6, 1, 8, 0, 0));
    QVERIFY(std::fabs(blocks[0].lat[1] - 45.018) < 1e-9);
}

QTEST_GUILESS_MAIN(TestGoProReader)
#include "tst_gopro_reader.moc"
