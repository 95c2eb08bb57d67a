// Reading each video's duration, frame size and frame rate from ffmpeg's description of its
// inputs, storing them in the right blocks, and one real run of ffmpeg over generated clips.

#include "movie_info.h"
#include "private_temp.h"
#include "program_paths.h"
#include "shared_tables.h"

#include <QtTest>

namespace {

// The comment tag holds a decoy size and rate, 1280x720 and 15 fps, ahead of the real stream line.
// A parser that took the first match in the text would return those instead of 1920x1080 and
// 29.97. The duration 00:01:00.05 stands for 60.05 seconds.
const char *const kH264 =
    "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/videos/2023_0101_120000_F.MP4':\n"
    "  Metadata:\n"
    "    major_brand     : isom\n"
    "    comment         : recorded at 1280x720, 15 fps, by the camera\n"
    "  Duration: 00:01:00.05, start: 0.000000, bitrate: 12000 kb/s\n"
    "  Stream #0:0(und): Video: h264 (High), yuv420p(tv, bt709), 1920x1080 [SAR 1:1 DAR 16:9], "
    "12000 kb/s, 29.97 fps, 29.97 tbr, 90k tbn\n"
    "  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 48000 Hz, mono, fltp, 128 kb/s\n";

// Here the lines end in CR LF. The codec tag 0x31637668 also has the digits-x-digits shape of a
// frame size and stands before 3840x2160, so a loose size pattern would stop at the tag.
const char *const kHevc = "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/videos/20230101_120000_PF.MP4':\r\n"
                          "  Duration: 00:03:00.00, start: 0.000000, bitrate: 25000 kb/s\r\n"
                          "  Stream #0:0[0x1](und): Video: hevc (Main) (hvc1 / 0x31637668), yuv420p(tv, bt709), "
                          "3840x2160, 24800 kb/s, 30 fps, 30 tbr, 90k tbn (default)\r\n";

// Both streams print tags that begin with 0x, and the audio line has figures of its own, such as
// 16000 Hz. The size and rate must come from the video line, 1280x720 and 25 fps.
const char *const kMjpegAvi =
    "Input #0, avi, from '/videos/MOVI0001.avi':\n"
    "  Duration: 00:00:59.93, start: 0.000000, bitrate: 26145 kb/s\n"
    "  Stream #0:0: Video: mjpeg (Baseline) (MJPG / 0x47504A4D), yuvj422p(pc, bt470bg/unknown/unknown), "
    "1280x720, 25000 kb/s, 25 fps, 25 tbr, 25 tbn\n"
    "  Stream #0:1: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 16000 Hz, 1 channels, s16, 256 kb/s\n";

// A cover picture is a second video stream: its size and rate must not be taken.
const char *const kCoverPicture =
    "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/videos/cover.mp4':\n"
    "  Duration: 00:00:10.00, start: 0.000000, bitrate: 1000 kb/s\n"
    "  Stream #0:0[0x1](und): Video: mjpeg (Baseline), yuvj420p(pc), 300x300, 90k tbr, 90k tbn (attached pic)\n"
    "  Stream #0:1[0x2](und): Video: h264 (Main), yuv420p, 1280x720, 900 kb/s, 59.94 fps, 59.94 tbr\n";

// The duration belongs to the input as a whole, so it is expected here, while size and rate stay
// at 0 because the single stream is audio.
const char *const kNoVideo =
    "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/videos/audio.m4a':\n"
    "  Duration: 00:00:01.00, start: 0.000000, bitrate: 79 kb/s\n"
    "  Stream #0:0[0x1](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 70 kb/s\n";

// There is no "Input #" header at all for this file, only error lines, which is why the row using
// it expects described to be false.
const char *const kDamaged = "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x56439b99c9c0] moov atom not found\n"
                             "/videos/damaged.mp4: Invalid data found when processing input\n";

// Three hour digits break the two-digit form of the other samples. The expected result drops the
// duration alone and still takes 640x480 and 10 fps from the stream line.
const char *const kHundredHours = "Input #0, matroska,webm, from '/videos/long.mkv':\n"
                                  "  Duration: 100:00:00.00, start: 0.000000, bitrate: 100 kb/s\n"
                                  "  Stream #0:0: Video: h264 (High), yuv420p, 640x480, 10 fps, 10 tbr, 1k tbn\n";

// Returns an empty string on success and otherwise what ffmpeg wrote to standard error. Callers
// compare the result with QString(), so a failing comparison prints ffmpeg's own message in the
// test log.
QString make_clip(const QString &ffmpeg, const QString &path, const QString &source, const QStringList &codec)
{
    // ffmpeg applies options to the file that follows them: "-f lavfi" must stand before its "-i",
    // and the codec options between the source and the output path. "-y" overwrites without
    // asking, since a question would leave the process waiting for input.
    QProcess p;
    p.start(ffmpeg, QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", source} + codec + QStringList{path});
    // waitForFinished also returns false when the program did not start. The exit status is
    // checked apart from the exit code because the code means nothing after a crash.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError());
    return QString();
}

} // namespace

// Qt Test runs the private slots in declaration order and feeds a slot from the one of the same
// name ending in _data, so such pairs must be renamed together. The point arrays live for the
// whole run, while the movie blocks are reset before each test and each data row.
class MovieInfoTest : public QObject
{
    Q_OBJECT

private slots:
    // The blocks and their point arrays are global, so they are set up once here and released once
    // after the last test.
    void initTestCase() { QCOMPARE(allocate_all_point_arrays(), -1); }
    void cleanupTestCase() { release_point_arrays(); }
    void init()
    {
        // Later checks depend on the state this leaves: duration -1, frame width 0 and frame rate
        // 29.97. Those values show that a block was not written to.
        reset_movie_blocks(1.0);
        nBlocks = 0;
    }

    void one_input_data()
    {
        // The types given here must match what the rows stream in, or Qt Test aborts. That is why
        // durations and rates carry the f suffix; plain C strings are turned into QString by Qt
        // Test itself.
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("name"); // the input as ffmpeg was given it
        QTest::addColumn<bool>("described");
        // Kept apart from the duration because a row may be described and still have no usable
        // duration. When this is false the duration column is not compared.
        QTest::addColumn<bool>("hasDuration");
        QTest::addColumn<float>("duration");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<float>("rate"); // 0: none found

        QTest::newRow("h264, one line gives size and rate")
            << kH264 << "/videos/2023_0101_120000_F.MP4" << true << true << 60.05f << 1920 << 1080 << 29.97f;
        QTest::newRow("hevc, CRLF lines")
            << kHevc << "/videos/20230101_120000_PF.MP4" << true << true << 180.0f << 3840 << 2160 << 30.0f;
        QTest::newRow("mjpeg in avi") << kMjpegAvi << "/videos/MOVI0001.avi" << true << true << 59.93f << 1280
                                      << 720 << 25.0f;
        QTest::newRow("cover picture first")
            << kCoverPicture << "/videos/cover.mp4" << true << true << 10.0f << 1280 << 720 << 59.94f;
        // Zero in the width and rate columns means that nothing is expected; one_input turns it
        // into the expected value of the matching flag.
        QTest::newRow("no video stream")
            << kNoVideo << "/videos/audio.m4a" << true << true << 1.0f << 0 << 0 << 0.0f;
        QTest::newRow("damaged file") << kDamaged << "/videos/damaged.mp4" << false << false << 0.0f << 0 << 0
                                      << 0.0f;
        // One refused value must not discard the input: described stays true, and the size and
        // rate are still required.
        QTest::newRow("100 hours is no duration")
            << kHundredHours << "/videos/long.mkv" << true << false << 0.0f << 640 << 480 << 10.0f;
        // The lines are well formed but no header stands before them, so there is no input they
        // could belong to.
        QTest::newRow("values before any input ignored")
            << "  Duration: 00:00:05.00, start: 0\n  Stream #0:0: Video: h264, 640x480, 10 fps,\n"
            << "/videos/a.mp4" << false << false << 0.0f << 0 << 0 << 0.0f;
    }
    void one_input()
    {
        QFETCH(QString, description);
        QFETCH(QString, name);
        QFETCH(bool, described);
        QFETCH(bool, hasDuration);
        QFETCH(float, duration);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(float, rate);

        // Results are matched to the list of names by position, so one name gives one result even
        // when ffmpeg said nothing usable about it.
        const QVector<MovieInfo> infos = parse_movie_info(description, {name});
        QCOMPARE(infos.size(), 1);
        const MovieInfo &info = infos[0];
        QCOMPARE(info.described, described);
        QCOMPARE(info.hasDuration, hasDuration);
        if (hasDuration)
            QCOMPARE(info.duration, duration);
        // Width and height are compared even when no size is expected, so a result without the
        // flag must also hold 0 x 0 and not a half-read size.
        QCOMPARE(info.hasFrameSize, width > 0);
        QCOMPARE(info.frameWidth, width);
        QCOMPARE(info.frameHeight, height);
        QCOMPARE(info.hasFrameRate, rate > 0.0f);
        if (rate > 0.0f)
            QCOMPARE(info.frameRate, rate);
    }

    // Values are attributed by input section, so an input that lacks one kind of value (or has
    // a second video stream) does not shift the values of the inputs after it.
    void values_stay_with_their_input()
    {
        // (Text after an input's section that is not indented ends what can be trusted of it,
        // so the header of an input beyond those given comes first here.)
        const QString text = QStringLiteral("Input #7, avi, from '/x.avi':\n  Duration: 00:00:09.00,\n")
                             + QString::fromLatin1(kNoVideo) + QString::fromLatin1(kCoverPicture).replace("#0", "#1")
                             + QString::fromLatin1(kH264).replace("#0", "#2");
        // Changing "#0" to "#1" or "#2" renumbers the header and the stream lines together. The
        // text therefore describes inputs 7, 0, 1 and 2, while the list holds positions 0 to 3.
        const QVector<MovieInfo> infos = parse_movie_info(
            text, {"/videos/audio.m4a", "/videos/cover.mp4", "/videos/2023_0101_120000_F.MP4", "/x.avi"});
        QCOMPARE(infos.size(), 4);
        // This input has a duration but no video. If sizes were handed out in order of appearance,
        // it would receive those of cover.mp4 and each later input would be off by one.
        QVERIFY(infos[0].hasDuration && !infos[0].hasFrameSize && !infos[0].hasFrameRate);
        // 1280 and 59.94 come from the second video stream of cover.mp4; 300 would mean that the
        // attached picture was used.
        QCOMPARE(infos[1].frameWidth, 1280);
        QCOMPARE(infos[1].frameRate, 59.94f);
        QCOMPARE(infos[2].frameWidth, 1920);
        QCOMPARE(infos[2].duration, 60.05f);
        // The name /x.avi does match the fourth entry, but the header says 7 where position 3 is
        // needed, so a matching name alone is not enough.
        QVERIFY(!infos[3].described); // "Input #7" is beyond the inputs given
    }

    // Text that looks like ffmpeg's own lines, in metadata or in a file name (which may hold
    // line breaks), must not give any input its values.
    void lookalikes_data()
    {
        // The found list runs parallel to the inputs list, one word for each input, and lookalikes
        // reads both with the same index.
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("inputs");
        // per input: "duration+frame", "duration", "none" or "ambiguous" (no value taken)
        QTest::addColumn<QStringList>("found");

        const QString a = QStringLiteral("/videos/a.mp4"), b = QStringLiteral("/videos/b.mp4");
        const QString realA = QStringLiteral(
            "  Duration: 00:00:02.00, start: 0.000000, bitrate: 100 kb/s\n"
            "  Stream #0:0[0x1](und): Video: h264 (High), yuv420p, 320x240, 90 kb/s, 25 fps, 25 tbr\n");
        // Only the stream numbers change, so both inputs have the same true values: 2 seconds,
        // 320x240 and 25 fps. The checks can then use constants for either input.
        const QString realB = QString(realA).replace("#0:", "#1:");
        // The forged values are far from the true ones, so a leak shows at once: 11:11:11 is 40271
        // seconds against 2, and the width is 16 against 320. The placeholder takes the number of
        // the input being imitated.
        const QString fake = QStringLiteral("  Duration: 11:11:11.00, start: 0.000000, bitrate: 1 kb/s\n"
                                            "  Stream #%1:0: Video: h264, yuv420p, 16x8, 1 fps, 1 tbr\n");

        // ffmpeg continues a value's line breaks at the value's column.
        QTest::newRow("metadata title")
            << QStringLiteral("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/videos/a.mp4':\n"
                              "  Metadata:\n"
                              "    title           : Duration: 11:11:11.00, start: 0.000000\n"
                              "                    :   Stream #0:0: Video: h264, 16x8, 1 fps, 1 tbr\n"
                              "    comment         : Stream #0:0: Video: h264, 16x8, 1 fps, 1 tbr\n")
                   + realA
            << QStringList{a} << QStringList{"duration+frame"};
        // This file name closes the quote, then carries a complete header for input 1 with the
        // real name of b and forged values. Printed inside the header of input 0, it looks like an
        // earlier section for b.
        const QString trap = QStringLiteral("/videos/x.mp4':\nInput #1, mov, from '%1':\n").arg(b) + fake.arg(1)
                             + QStringLiteral("y.mp4");
        QTest::newRow("name holding the next input's header")
            << QStringLiteral("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '%1':\n").arg(trap) + realA
                   + QStringLiteral("Input #1, mov,mp4,m4a,3gp,3g2,mj2, from '%1':\n").arg(b) + realB
            << QStringList{trap, b} << QStringList{"duration+frame", "duration+frame"};
        // The name starts a new line and then imitates stream 0:0. Printed in the error message
        // after the section of a, which lacks a size of its own, it could pass for the missing
        // stream of a. The expected answer is to take nothing for a, not even the duration.
        const QString damaged = QStringLiteral("/videos/d.mp4\n") + fake.arg(0) + "z";
        QTest::newRow("damaged next input whose name holds ffmpeg's lines")
            << QStringLiteral("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '%1':\n").arg(a)
                   + QString(realA).replace(", 320x240, 90 kb/s, 25 fps", "") // no video stream
                   + damaged + QStringLiteral(": Invalid data found when processing input\n")
            << QStringList{a, damaged} << QStringList{"ambiguous", "none"};
        // ffmpeg prints a metadata key as it is: a key holding line breaks forges whole lines.
        const QString keyHead = QStringLiteral("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/videos/a.mp4':\n"
                                               "  Metadata:\n"
                                               "    major_brand     : isom\n"
                                               "    x\n");
        // The forged key ends with "k: v" at the left margin, and the real lines come after it.
        // The text then has two Duration lines and two lines for stream 0:0, with nothing to tell
        // which pair is ffmpeg's.
        QTest::newRow("metadata key ending the block")
            << keyHead + fake.arg(0) + "k: v\n" + realA << QStringList{a} << QStringList{"ambiguous"};
        // Here the last part of the key is indented like ordinary metadata, so no line at the
        // margin gives the forgery away. The repeated duration and stream number must be enough to
        // refuse the values.
        QTest::newRow("metadata key without a line break of its own")
            << keyHead + fake.arg(0) + "    k           : v\n" + realA << QStringList{a}
            << QStringList{"ambiguous"};
        // The forgery comes after the real stream this time, so taking the first match would
        // happen to be right. The row still demands ambiguous, because stream 0:0 is described
        // twice.
        QTest::newRow("stream forged in a stream's metadata")
            << QStringLiteral("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/videos/a.mp4':\n") + realA
                   + "    Metadata:\n      x\n  Stream #0:0: Video: h264, 16x8, 1 fps, 1 tbr\n      k  : v\n"
            << QStringList{a} << QStringList{"ambiguous"};
        // Streams listed under a program are indented by four spaces instead of two. The deeper
        // indent must not be mistaken for metadata; each stream number appears once, so the values
        // are accepted.
        QTest::newRow("streams of a program, each once")
            << QStringLiteral("Input #0, mpegts, from '/videos/a.mp4':\n"
                              "  Duration: 00:00:02.00, start: 1.400000, bitrate: 100 kb/s\n"
                              "  Program 1\n"
                              "    Stream #0:0[0x100]: Video: h264 (High), yuv420p, 320x240, 25 fps, 25 tbr\n"
                              "    Stream #0:1[0x101]: Audio: aac (LC), 48000 Hz, mono, fltp\n")
            << QStringList{a} << QStringList{"duration+frame"};
        // The number fits but the quoted name does not. That counts as no description of this
        // input, which is different from an ambiguous one.
        QTest::newRow("header of another file")
            << QStringLiteral("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/videos/other.mp4':\n") + fake.arg(0)
            << QStringList{a} << QStringList{"none"};
    }
    void lookalikes()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, found);
        const QVector<MovieInfo> infos = parse_movie_info(description, inputs);
        QCOMPARE(infos.size(), inputs.size());
        for (int k = 0; k < infos.size(); ++k) {
            const MovieInfo &info = infos[k];
            QCOMPARE(info.ambiguous, found[k] == QLatin1String("ambiguous"));
            // The prefix covers both "duration" and "duration+frame", while "none" and "ambiguous"
            // fail it. An ambiguous input must therefore have no duration flag.
            QCOMPARE(info.hasDuration, found[k].startsWith(QLatin1String("duration")));
            QCOMPARE(info.hasFrameSize, found[k] == QLatin1String("duration+frame"));
            if (info.hasDuration)
                QCOMPARE(info.duration, 2.0f);
            if (info.hasFrameSize)
                QCOMPARE(info.frameWidth, 320);
            if (info.hasFrameRate)
                QCOMPARE(info.frameRate, 25.0f);
        }
    }

    // ffprobe's compact answer, rounded as ffmpeg's description rounds.
    void probe_answers_data()
    {
        QTest::addColumn<QString>("answer");
        // Minus one marks a missing duration because zero could be a real one; a width or rate of
        // zero cannot be real, so zero serves as the marker there.
        QTest::addColumn<float>("duration"); // -1: none
        QTest::addColumn<int>("width");      // 0: none
        QTest::addColumn<float>("rate");     // 0: none
        // The answer has one line for each stream, its key=value pairs joined by "|", followed by
        // a line with the duration of the whole file.
        QTest::newRow("h264") << "codec_type=video|width=320|height=240|avg_frame_rate=25/1|"
                                 "disposition:attached_pic=0\nduration=2.000000\n"
                              << 2.0f << 320 << 25.0f;
        // QCOMPARE allows floats to differ by about one part in 100000, here 0.0006. An unrounded
        // 60.048 is 0.002 away from 60.05 and would fail, so the row does prove the rounding.
        QTest::newRow("NTSC rate and a rounded duration")
            << "codec_type=video|width=176|height=144|avg_frame_rate=30000/1001|disposition:attached_pic=0\n"
               "duration=60.048000\n"
            << 60.05f << 176 << 29.97f;
        // attached_pic=1 rules out the 300x300 stream. The video after it gives 60000/1001, which
        // is 59.94, and the N/A fields of the audio line must not replace what was found.
        QTest::newRow("cover picture, then the video, then audio")
            << "codec_type=video|width=300|height=300|avg_frame_rate=0/0|disposition:attached_pic=1\n"
               "codec_type=video|width=1280|height=720|avg_frame_rate=60000/1001|disposition:attached_pic=0\n"
               "codec_type=audio|width=N/A|height=N/A|avg_frame_rate=0/0|disposition:attached_pic=0\n"
               "duration=10.000000\n"
            << 10.0f << 1280 << 59.94f;
        // 0/0 is how an unknown rate is written; it must lead to no rate and not to a division by
        // zero. The size on the same line is still valid.
        QTest::newRow("no duration, no rate") << "codec_type=video|width=640|height=480|avg_frame_rate=0/0|"
                                                 "disposition:attached_pic=0\nduration=N/A\n"
                                              << -1.0f << 640 << 0.0f;
        // 360000 seconds are exactly 100 hours, the length that the parser of ffmpeg's description
        // refuses too, so both ways of reading agree at this limit.
        QTest::newRow("100 hours") << "duration=360000.000000\n" << -1.0f << 0 << 0.0f;
        QTest::newRow("nothing") << "" << -1.0f << 0 << 0.0f;
    }
    void probe_answers()
    {
        QFETCH(QString, answer);
        QFETCH(float, duration);
        QFETCH(int, width);
        QFETCH(float, rate);
        const MovieInfo info = parse_probe_answer(answer);
        QCOMPARE(info.hasDuration, duration >= 0.0f);
        if (info.hasDuration)
            QCOMPARE(info.duration, duration);
        QCOMPARE(info.hasFrameSize, width > 0);
        QCOMPARE(info.frameWidth, width);
        QCOMPARE(info.hasFrameRate, rate > 0.0f);
        if (info.hasFrameRate)
            QCOMPARE(info.frameRate, rate);
    }

    void store_writes_only_found_values_into_loaded_blocks()
    {
        // Blocks 0 to 2 count as loaded. Block 3 still exists in the array, which lets the test
        // look at it after the call.
        nBlocks = 3;
        QVector<MovieInfo> infos(4);
        infos[0].hasDuration = true;
        infos[0].duration = 12.5f;
        infos[1].hasFrameSize = true;
        infos[1].frameWidth = 1280;
        infos[1].frameHeight = 720;
        infos[1].hasFrameRate = true;
        infos[1].frameRate = 25.0f;
        // These two results are complete, so only their targets can keep them from being stored.
        // Any 99 found in a block afterwards means that a target was not checked.
        for (MovieInfo *i : {&infos[2], &infos[3]}) {
            i->hasDuration = i->hasFrameSize = i->hasFrameRate = true;
            i->duration = 99.0f;
            i->frameWidth = i->frameHeight = 99;
            i->frameRate = 99.0f;
        }
        // Inputs 2 and 3 point at an unloaded block and at no block at all.
        store_movie_info(infos, {2, 0, 3, -1});

        // The targets are crossed on purpose: result 0 goes to block 2 and result 1 to block 0.
        // Storing by position would swap them.
        QCOMPARE(blocks[2].duration, 12.5f);
        QCOMPARE(blocks[2].frameWidth, 0); // not printed: reset value kept
        QCOMPARE(blocks[2].frameRate, 29.97f);
        QCOMPARE(blocks[0].duration, -1.0f);
        QCOMPARE(blocks[0].frameWidth, 1280);
        QCOMPARE(blocks[0].frameHeight, 720);
        QCOMPARE(blocks[0].frameRate, 25.0f);
        QCOMPARE(blocks[3].duration, -1.0f);
        QCOMPARE(blocks[3].frameWidth, 0);
        // No target names block 1, although it is loaded, so it must keep its reset value.
        QCOMPARE(blocks[1].duration, -1.0f);
    }

    // One real ffmpeg over generated clips, a damaged file among them: every readable video
    // gets its values, the damaged one keeps its reset values.
    void real_ffmpeg_run_over_a_damaged_batch()
    {
        QString ffmpeg;
        if (!find_ffmpeg(&ffmpeg))
            QSKIP("ffmpeg is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString a = dir.filePath("a.mp4"), b = dir.filePath("b.avi"), c = dir.filePath("c.mp4");
        const QString damaged = dir.filePath("damaged.mp4");
        // A title with ffmpeg's own lines in it, as ffmpeg prints it back.
        QCOMPARE(make_clip(ffmpeg, a, "testsrc=duration=2:size=320x240:rate=25",
                           {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-metadata",
                            "title=Duration: 11:11:11.00, start: 0.000000\n"
                            "  Duration: 11:11:11.00, start: 0.000000\n"
                            "  Stream #0:0: Video: h264, yuv420p, 16x8, 1 fps, 1 tbr\n"}),
                 QString());
        QCOMPARE(make_clip(ffmpeg, b, "testsrc=duration=1:size=160x120:rate=10", {"-c:v", "mjpeg"}), QString());
        // A metadata key holding ffmpeg's own lines: ffmpeg prints keys as they are.
        const QString keyed = dir.filePath("keyed.mp4");
        // Without use_metadata_tags the MP4 writer drops keys it does not know. The forged stream
        // is numbered 4 because this clip is passed as the fifth input below, and the key runs up
        // to the first "=", the one in "k=v".
        QCOMPARE(make_clip(ffmpeg, keyed, "testsrc=duration=2:size=320x240:rate=25",
                           {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-movflags", "use_metadata_tags", "-metadata",
                            "x\n  Duration: 11:11:11.00, start: 0.000000, bitrate: 1 kb/s\n"
                            "  Stream #4:0(und): Video: h264, yuv420p, 16x8, 1 fps, 1 tbr\nk=v"}),
                 QString());
        QCOMPARE(make_clip(ffmpeg, c, "testsrc=duration=3:size=176x144:rate=30000/1001",
                           {"-c:v", "libx264", "-pix_fmt", "yuv420p"}),
                 QString());
        QFile in(a), out(damaged);
        QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.read(1000)); // the header without its index, as after a power loss
        // Closing flushes the buffered bytes to disk; ffmpeg is a separate process and could
        // otherwise see an empty file.
        out.close();

        nBlocks = 5;
        // The call must succeed although its second input cannot be read: one bad file in the
        // batch does not count as a failure of the run.
        QVERIFY(get_movie_info(ffmpeg, {a, damaged, b, c, keyed}, {0, 1, 2, 3, 4}));

        QCOMPARE(blocks[0].duration, 2.0f);
        QCOMPARE(blocks[0].frameWidth, 320);
        QCOMPARE(blocks[0].frameHeight, 240);
        QCOMPARE(blocks[0].frameRate, 25.0f);
        QCOMPARE(blocks[1].duration, -1.0f);
        QCOMPARE(blocks[1].frameWidth, 0);
        QCOMPARE(blocks[1].frameRate, 29.97f);
        QCOMPARE(blocks[2].duration, 1.0f);
        QCOMPARE(blocks[2].frameWidth, 160);
        QCOMPARE(blocks[2].frameRate, 10.0f);
        QCOMPARE(blocks[3].frameWidth, 176);
        QCOMPARE(blocks[3].frameRate, 29.97f);
        // Ninety frames at 30000/1001 fps last 3.003 seconds, so the length need not be exactly 3;
        // the margin allows for that.
        QVERIFY(qAbs(blocks[3].duration - 3.0f) < 0.05f);
        // In lookalikes a key like this one leaves the parsed input ambiguous and without values.
        // Through get_movie_info the block must still end up with the true ones.
        QCOMPARE(blocks[4].duration, 2.0f);
        QCOMPARE(blocks[4].frameWidth, 320);
        QCOMPARE(blocks[4].frameHeight, 240);
        QCOMPARE(blocks[4].frameRate, 25.0f);
        // ffmpeg's description was written into this run's private folder.
        QVERIFY(QFile::exists(private_temp_file("stdout.txt")));
    }

    void program_that_cannot_start_changes_nothing()
    {
        nBlocks = 1;
        // Block 0 is loaded and is named as the target, so its unchanged duration is due to the
        // failed start and not to a skipped block.
        QVERIFY(!get_movie_info("/nonexistent/ffmpeg", {"/videos/a.mp4"}, {0}));
        QCOMPARE(blocks[0].duration, -1.0f);
    }
};

// No window is needed, so the test runs on a machine without a display; the core application
// object it creates is enough for QProcess.
QTEST_GUILESS_MAIN(MovieInfoTest)
#include "tst_movie_info.moc"
