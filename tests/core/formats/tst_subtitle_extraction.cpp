// Subtitle streams through ffmpeg and ffprobe: file names, the packet listing, real runs on a
// video made at test time, and missing programs.

#include "file_bytes.h"
#include "gps_points.h"
#include "private_temp.h"
#include "process_runner.h"
#include "program_paths.h"
#include "shared_tables.h"
#include "subtitle_extraction.h"
#include "user_notice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <vector>

namespace {

// One packet as ffprobe -show_packets -show_data writes it.
QString packet(const QString &ptsTime, const QString &pos, const QStringList &dump)
{
    // Each packet carries pts=1500 whatever its pts_time, so a parser that took its time from the
    // wrong key would fail the rows.
    QString text = QStringLiteral("[PACKET]\ncodec_type=subtitle\nstream_index=2\npts=1500\n");
    // One arg() call fills both places marked %1, which keeps dts_time equal to pts_time.
    text += QStringLiteral("pts_time=%1\ndts=1500\ndts_time=%1\nduration=500\nduration_time=0.500000\n").arg(ptsTime);
    text += QStringLiteral("size=42\npos=%1\nflags=K_\ndata=\n").arg(pos);
    // The dump is added after arg() has run, so a percent sign in it could not be taken for a
    // place marker.
    for (const QString &line : dump)
        text += line + QLatin1Char('\n');
    return text + QStringLiteral("[/PACKET]\n");
}

// The marker PNDM can be read in the text column at the right. kPlainDump has the same layout
// without it, so the marker is what tells the two kinds of packet apart.
const QString kMarkedDump = QStringLiteral("00000000: 0010 504e 444d 2c31 3233 3435 2c41 2c35  ..PNDM,12345,A,5");
const QString kPlainDump = QStringLiteral("00000000: 000a 6865 6c6c 6f20 7465 7874            ..hello text");

// True means that the file was opened and took all the bytes; a short write gives false.
// Truncating keeps the tail of a longer old file from surviving.
bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// The slots share one video made by initTestCase() and run in the order declared. A slot that puts
// files into videos_ must remove them, because dumpsMarkedPackets() expects that folder to hold
// the video alone.
class TestSubtitleExtraction : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and skips them all if it fails.
    void initTestCase();
    void outputNames_data();
    void outputNames();
    void parsesListing_data();
    void parsesListing();
    void listingStopsAtCapacity();
    void extractsSubtitleStream_data();
    void extractsSubtitleStream();
    void dumpsMarkedPackets();
    void missingProgramsAreReported();

private:
    QTemporaryDir videos_;
    QString video_; // video, audio and a text subtitle stream (index 2)
};

void TestSubtitleExtraction::initTestCase()
{
    QVERIFY(videos_.isValid());
    QString ffmpeg;
    QVERIFY2(find_ffmpeg(&ffmpeg), "ffmpeg is needed to make the test video");

    const QString srt = videos_.filePath("subs.srt");
    // Cues one and three carry the marker and the second does not. They start at 0.5, 1.5 and 2.5
    // seconds; dumpsMarkedPackets() works out its count and times from these values.
    QVERIFY(write_file(srt, "1\n00:00:00,500 --> 00:00:01,000\nPNDM first\n\n"
                            "2\n00:00:01,500 --> 00:00:02,000\nplain text\n\n"
                            "3\n00:00:02,500 --> 00:00:03,000\nPNDM third\n\n"));
    video_ = videos_.filePath("GRMN0001.MP4");
    ProcessRun run;
    run.program = ffmpeg;
    // The maps follow the order of the inputs: picture 0, sound 1, subtitles 2, and the extraction
    // tests ask for stream 2 by that number. -nostdin and -y keep ffmpeg from waiting for an
    // answer. The mov_text codec puts a two-byte length before each text, which the position check
    // in dumpsMarkedPackets() relies on.
    run.arguments = QStringList{"-nostdin", "-y",
                                "-f",       "lavfi",
                                "-i",       "testsrc=duration=4:size=160x120:rate=10",
                                "-f",       "lavfi",
                                "-i",       "sine=duration=4",
                                "-i",       srt,
                                "-map",     "0",
                                "-map",     "1",
                                "-map",     "2",
                                "-c:v",     "mpeg4",
                                "-c:a",     "aac",
                                "-c:s",     "mov_text",
                                "-f",       "mp4",
                                video_};
    // Two minutes in milliseconds, ample for four seconds of small video.
    run.timeoutMs = 120000;
    const ProcessResult made = run_process(run);
    // The end of ffmpeg's messages is shown, since the reason for a failure usually stands there.
    QVERIFY2(made.succeeded(), made.standardError.right(2000).constData());
    // The subtitles are now inside the video, and the folder must hold nothing else.
    QFile::remove(srt);
}

void TestSubtitleExtraction::outputNames_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("subtitles");
    QTest::addColumn<QString>("listing");

    QTest::newRow("MP4") << "FILE0001.MP4"
                         << "FILE0001.nmea.srt"
                         << "FILE0001.out";
    QTest::newRow("GRMN") << "GRMN0001.MP4"
                          << "GRMN0001.nmea.srt"
                          << "GRMN0001.out";
    // The two names treat case differently: ".mov" is replaced in the subtitle name, while the
    // listing keeps the whole name and adds ".out".
    QTest::newRow("lower-case mov") << "clip.mov"
                                    << "clip.nmea.srt"
                                    << "clip.mov.out";
    // Small ".mp4" is also kept in the listing name, unlike the capital MP4 in the rows above.
    QTest::newRow("lower-case mp4") << "clip.mp4"
                                    << "clip.nmea.srt"
                                    << "clip.mp4.out";
    // Both ".Mp4" and ".MOV" are replaced, so the suffix appears twice.
    QTest::newRow("every occurrence") << "a.Mp4.MOV"
                                      << "a.nmea.srt.nmea.srt"
                                      << "a.Mp4.MOV.out";
    QTest::newRow("neither: suffix added") << "clip.avi"
                                           << "clip.avi.nmea.srt"
                                           << "clip.avi.out";
    // The suffix is added even when it is already there, so the output cannot have the name of its
    // own input.
    QTest::newRow("already the output's name") << "x.nmea.srt"
                                               << "x.nmea.srt.nmea.srt"
                                               << "x.nmea.srt.out";
}

void TestSubtitleExtraction::outputNames()
{
    QFETCH(QString, video);
    QFETCH(QString, subtitles);
    QFETCH(QString, listing);
    QCOMPARE(subtitle_file_name(video), subtitles);
    QCOMPARE(packet_listing_name(video), listing);
}

void TestSubtitleExtraction::parsesListing_data()
{
    QTest::addColumn<QString>("listing");
    QTest::addColumn<QList<quint64>>("positions");
    // Each expected time is the packet's pts_time plus 0.02, for example 1.500000 gives 1.52.
    QTest::addColumn<QList<double>>("times");

    QTest::newRow("only marked packets count")
        << packet("0.500000", "4000", {kPlainDump}) + packet("1.500000", "5000", {kMarkedDump})
               + packet("2.500000", "6000", {kPlainDump})
        << QList<quint64>{5000} << QList<double>{1.52};
    QTest::newRow("no marker: nothing, though every packet was read")
        << packet("0.500000", "4000", {kPlainDump}) + packet("1.500000", "5000", {kPlainDump}) << QList<quint64>{}
        << QList<double>{};
    // Held in 32 bits, 5000000000 would wrap to 705032704.
    QTest::newRow("positions beyond 32 bits")
        << packet("7.000000", "5000000000", {kMarkedDump}) << QList<quint64>{5000000000ull} << QList<double>{7.02};
    // A marked packet with unknown values still counts; its time is 0 plus the added 0.02.
    QTest::newRow("unknown values read as zero")
        << packet("N/A", "N/A", {kMarkedDump}) << QList<quint64>{0} << QList<double>{0.02};
    // A 1 followed by 400 zeros is beyond the range of a double, so it is treated like "nan". The
    // positions beside these times are still read.
    QTest::newRow("times that are no finite number read as zero")
        << packet("nan", "4000", {kMarkedDump}) + packet("1" + QString(400, '0'), "5000", {kMarkedDump})
        << QList<quint64>{4000, 5000} << QList<double>{0.02, 0.02};
    // A record stands for a packet, not for a dump line; a second marker must not add an entry or
    // shift those that follow.
    QTest::newRow("marker on two dump lines is one packet")
        << packet("3.000000", "7000", {kMarkedDump, kMarkedDump}) + packet("4.000000", "8000", {kMarkedDump})
        << QList<quint64>{7000, 8000} << QList<double>{3.02, 4.02};
    // The text column of the second dump line holds "pos=12 pts_time=", which must not replace the
    // 8000 and 4.0 already read. The packet after it shows that keys are read again once the data
    // has ended.
    QTest::newRow("key text inside the data is data")
        << packet("4.000000", "8000",
                  {kMarkedDump, "00000010: 706f 733d 3132 2070 7473 5f74 696d 653d  pos=12 pts_time="})
               + packet("5.000000", "9000", {kMarkedDump})
        << QList<quint64>{8000, 9000} << QList<double>{4.02, 5.02};
}

void TestSubtitleExtraction::parsesListing()
{
    QFETCH(QString, listing);
    QFETCH(QList<quint64>, positions);
    QFETCH(QList<double>, times);

    // The parser gets bare pointers and no length, so the caller must provide room for
    // kMaxGatheredRecords entries in both arrays.
    std::vector<uint64_t> pos(kMaxGatheredRecords, 0);
    std::vector<double> ptsTime(kMaxGatheredRecords, 0.0);
    QTextStream in(&listing);
    const int count = parse_pndm_packets(in, pos.data(), ptsTime.data());
    // A wrong count ends the test here, before the loop could index past the expected lists.
    QCOMPARE(count, positions.size());
    for (int i = 0; i < count; ++i) {
        // uint64_t and quint64 can be different types on some platforms, and QCOMPARE wants the
        // same type on both sides.
        QCOMPARE(quint64(pos[i]), positions[i]);
        // QCOMPARE allows a tiny difference between doubles, so the sum with 0.02 need not match
        // to the last bit.
        QCOMPARE(ptsTime[i], times[i]);
    }
}

void TestSubtitleExtraction::listingStopsAtCapacity()
{
    // One packet more than a block holds is listed, so that a reader can tell the video holds
    // more; the listing stops there.
    const int capacity = kMaxGatheredRecords;
    // Ties the two constants together, so that changing one alone fails here.
    QCOMPARE(capacity, kMaxPoints + 1);
    QString listing;
    // The loop includes i == capacity and so lists one packet more than the arrays may take.
    for (int i = 0; i <= capacity; ++i)
        listing += packet(QString::number(i), QString::number(1000 + i), {kMarkedDump});
    // One guard entry past the capacity must stay untouched.
    std::vector<uint64_t> pos(capacity + 1, 7);
    // The guards 7 and -1.0 are values that no packet here yields: positions start at 1000 and
    // times at 0.02.
    std::vector<double> ptsTime(capacity + 1, -1.0);
    QTextStream in(&listing);
    QCOMPARE(parse_pndm_packets(in, pos.data(), ptsTime.data()), capacity);
    // Packet i has position 1000 + i, so this shows that the last slot holds the packet of that
    // index and none was skipped.
    QCOMPARE(pos[capacity - 1], uint64_t(1000 + capacity - 1));
    QCOMPARE(ptsTime[capacity - 1], capacity - 1 + 0.02);
    QCOMPARE(pos[capacity], uint64_t(7));
    QCOMPARE(ptsTime[capacity], -1.0);
}

void TestSubtitleExtraction::extractsSubtitleStream_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inPrivateFolder"); // else beside the test's other videos
    QTest::addColumn<int>("stream");
    // This tells whether a subtitle file exists afterwards, not what the call returns: the slot
    // expects true in every row, even for a stream that yields nothing.
    QTest::addColumn<bool>("extracted");

    // A relative name that ffmpeg would take for a protocol if it were handed on as it is.
    QTest::newRow("protocol-like name, subtitle stream") << "http:clip.MP4" << false << 2 << true;
    // Stream 0 exists but holds the picture, so no subtitle file may result.
    QTest::newRow("video stream is no subtitle stream") << "http:clip.MP4" << false << 0 << false;
    QTest::newRow("no such stream") << "http:clip.MP4" << false << 9 << false;
    // Video and output lie in the same folder here, so their names alone keep them apart.
    QTest::newRow("video in the private folder, no MP4 in its name") << "clip.avi" << true << 2 << true;
}

void TestSubtitleExtraction::extractsSubtitleStream()
{
    QFETCH(QString, name);
    QFETCH(bool, inPrivateFolder);
    QFETCH(int, stream);
    QFETCH(bool, extracted);

    const QString folder = inPrivateFolder ? private_temp_path() : videos_.path();
    QVERIFY(!folder.isEmpty());
    const QString path = QDir(folder).filePath(name);
    // QFile::copy does not overwrite, so a copy left by an earlier row would make it fail.
    QFile::remove(path);
    QVERIFY(QFile::copy(video_, path));
    const QByteArray videoBytes = file_bytes(path);

    // What an earlier run for a video of the same name left behind.
    const QString expectedPath = private_temp_file(subtitle_file_name(name));
    // Where nothing is extracted this file must be gone afterwards, and where something is, its
    // text must be replaced.
    QVERIFY(write_file(expectedPath, "1\n00:00:00,000 --> 00:00:01,000\nstale\n"));

    const QString savedCwd = QDir::currentPath();
    // The bare name resolves against the current folder, so the call gets a relative path that
    // begins like a protocol.
    QVERIFY(QDir::setCurrent(folder));
    QString subtitlePath;
    const bool ran = extract_subtitles(QFileInfo(name), stream, &subtitlePath);
    // Restored before the checks, because a failing QVERIFY leaves the function at once and later
    // slots would run in the wrong folder.
    QDir::setCurrent(savedCwd);

    QVERIFY(ran);
    QCOMPARE(subtitlePath, expectedPath);
    QCOMPARE(QFileInfo::exists(subtitlePath), extracted);
    if (extracted) {
        const QByteArray srt = file_bytes(subtitlePath);
        QVERIFY2(srt.contains("PNDM first") && srt.contains("plain text") && srt.contains("PNDM third"),
                 srt.constData());
        QVERIFY(!srt.contains("stale"));
    }
    // Extraction must leave the video unchanged, byte for byte.
    QCOMPARE(file_bytes(path), videoBytes);
    QVERIFY(QFile::remove(path));
}

void TestSubtitleExtraction::dumpsMarkedPackets()
{
    std::vector<uint64_t> pos(kMaxGatheredRecords, 0);
    std::vector<double> ptsTime(kMaxGatheredRecords, 0.0);
    const int count = dump_subtitle_packets(QFileInfo(video_), pos.data(), ptsTime.data());
    // Two of the three cues carry the marker. The first starts at 0.5 seconds, which with the
    // added 0.02 gives 0.52.
    QCOMPARE(count, 2);
    QCOMPARE(ptsTime[0], 0.52);
    QCOMPARE(ptsTime[1], 2.52);

    // Each position is where the packet sits in the video: a text sample is its length in
    // two bytes, then the text.
    const QByteArray bytes = file_bytes(video_);
    // Adding 2 steps over the length, and 10 is the number of characters in "PNDM first".
    QCOMPARE(bytes.mid(int(pos[0]) + 2, 10), QByteArray("PNDM first"));
    QCOMPARE(bytes.mid(int(pos[1]) + 2, 10), QByteArray("PNDM third"));

    // The listing and the program's messages stay in the private folder.
    QVERIFY(QFileInfo::exists(private_temp_file("GRMN0001.out")));
    QVERIFY(QFileInfo::exists(private_temp_file("export_log.txt")));
    // Comparing the whole list catches any output written beside the video, and also a copy that
    // an earlier slot failed to remove.
    QCOMPARE(QDir(videos_.path()).entryList(QDir::Files), QStringList{"GRMN0001.MP4"});
}

void TestSubtitleExtraction::missingProgramsAreReported()
{
    QTemporaryDir emptyPath;
    QVERIFY(emptyPath.isValid());
    const QByteArray savedPath = qgetenv("PATH");
    // With PATH set to an empty folder, the installed programs cannot be found through it.
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    QStringList warnings;
    // The handler refers to the local list of warnings, so it must be taken out before this
    // function returns.
    const WarningHandler previous = set_warning_handler([&](const QString &text) { warnings << text; });

    // A value no call would produce shows whether a failed extraction leaves the output argument
    // alone.
    QString subtitlePath = QStringLiteral("untouched");
    const bool ran = extract_subtitles(QFileInfo(video_), 2, &subtitlePath);
    std::vector<uint64_t> pos(kMaxGatheredRecords, 0);
    std::vector<double> ptsTime(kMaxGatheredRecords, 0.0);
    const int count = dump_subtitle_packets(QFileInfo(video_), pos.data(), ptsTime.data());

    // Handler and PATH are put back before the first check that could leave the function early.
    set_warning_handler(previous);
    qputenv("PATH", savedPath);

    QVERIFY(!ran);
    QCOMPARE(subtitlePath, QStringLiteral("untouched"));
    QCOMPARE(count, 0);
    const QString beside = QCoreApplication::applicationDirPath();
    // The list fixes the order and allows one warning per call: ffmpeg for the extraction, then
    // ffprobe for the listing. The outer parentheses keep the macro from splitting its argument at
    // the commas.
    QCOMPARE(warnings, (QStringList{"Could not find ffmpeg here: " + beside + "/ffmpeg",
                                    "Could not find ffprobe here: " + beside + "/ffprobe"}));
}

// The application object is created before the slots run, and applicationDirPath() needs it.
QTEST_MAIN(TestSubtitleExtraction)
#include "tst_subtitle_extraction.moc"
