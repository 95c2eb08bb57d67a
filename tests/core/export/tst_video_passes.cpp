// The ffmpeg passes of the video tools on short clips made here: rate, reverse,
// picture-in-picture, image sequences, the concat merge with quotes in a path and its GPX
// track; a pass that fails, cannot start or is cancelled leaves nothing and reports no
// success; a user's file of the partial name is left alone; addexif writes tags that exiv2
// reads back.

#include "gpx_text.h"
#include "loaded_videos.h"
#include "process_runner.h"
#include "program_paths.h"
#include "shared_tables.h"
#include "test_clips.h"
#include "video_pass.h"
#include "video_tool_args.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const auto never = [] { return false; };

} // namespace

class VideoPassesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString ffmpeg, front, rear;
    QStringList mergeClips;

    QString path(const QString &name) const { return dir.filePath(name); }

    ClipRequest request(const QString &output) const
    {
        ClipRequest r;
        r.input = front;
        r.second = rear;
        r.output = output;
        r.start = 2;
        r.duration = 4;
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(find_ffmpeg(&ffmpeg));
        front = path("front.mp4");
        rear = path("rear.mp4");
        QVERIFY(make_test_clip(front, 10, "testsrc"));
        QVERIFY(make_test_clip(rear, 10, "smptebars", false));
        // A folder whose name needs the concat list's quoting.
        QVERIFY(QDir().mkpath(path("it's, \"here\"")));
        for (int i = 0; i < 3; ++i) {
            mergeClips << path(QString("it's, \"here\"/clip %1.mp4").arg(i));
            QVERIFY(make_test_clip(mergeClips.last(), 2));
        }
    }

    void rates_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<double>("seconds");
        QTest::newRow("copy") << 3 << true << 4.0;
        QTest::newRow("2.0x") << 4 << true << 2.0;
        QTest::newRow("0.5x silent") << 2 << false << 8.0;
    }
    void rates()
    {
        QFETCH(int, row);
        QFETCH(bool, audio);
        QFETCH(double, seconds);
        ClipRequest r = request(path(QString("rate%1.mov").arg(row)));
        r.rateRow = row;
        r.audio = audio;
        const VideoPassResult result = run_video_pass(ffmpeg, clip_pass_arguments(r), path("log.txt"), false, never);
        QVERIFY2(result.succeeded, qPrintable(result.errorText));
        QVERIFY(qAbs(probe_duration(r.output) - seconds) < 0.6);
        QCOMPARE(probe_streams(r.output).contains("audio:0"), audio);
        QVERIFY(!QFile::exists(partial_output_path(r.output)));
    }

    void reverse_and_pip()
    {
        ClipRequest r = request(path("v_reversing_000.mov"));
        r.reverse = true;
        QVERIFY(run_video_pass(ffmpeg, clip_pass_arguments(r), path("log.txt"), false, never).succeeded);
        const QString reversed = path("v_reversed_000.mov");
        QVERIFY(run_video_pass(ffmpeg, reverse_pass_arguments(r.output, true, reversed), path("log.txt"), false, never)
                    .succeeded);
        QVERIFY(qAbs(probe_duration(reversed) - 4.0) < 0.6);

        ClipRequest p = request(path("pip.mov"));
        p.pip = true;
        p.frameWidth = 160;
        p.pipPercent = 25;
        const VideoPassResult pip = run_video_pass(ffmpeg, clip_pass_arguments(p), path("log.txt"), false, never);
        QVERIFY2(pip.succeeded, qPrintable(pip.errorText));
        const QStringList streams = probe_streams(p.output);
        QCOMPARE(streams.filter("video").size(), 1);
        QVERIFY(streams.contains("video:160"));
    }

    void image_sequences()
    {
        const QString folder = path("images");
        QVERIFY(QDir().mkpath(folder));
        for (int run = 0; run < 2; ++run) {
            const QString pattern = folder + "/"
                                    + image_sequence_pattern(QDir(folder).entryList(QDir::Files), ".jpg");
            const QStringList arguments = image_sequence_arguments(front, 2, 3, false, 1, pattern);
            QVERIFY(run_image_sequence_pass(ffmpeg, pattern, arguments, path("log.txt"), never).succeeded);
            QCOMPARE(images_of_pattern(pattern).size(), 3);
        }
        // The second sequence went beside the first instead of over it.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 6);
        QVERIFY(QFile::exists(folder + "/out0001.jpg") && QFile::exists(folder + "/out-2-0001.jpg"));

        // A folder whose name holds "%" (ffmpeg would read it as part of the pattern).
        const QString percent = path("100% 50%d");
        QVERIFY(QDir().mkpath(percent));
        const QString pattern = percent + "/out%04d.jpg";
        QVERIFY(run_image_sequence_pass(ffmpeg, pattern, image_sequence_arguments(front, 2, 3, false, 1, pattern),
                                        path("log.txt"), never)
                    .succeeded);
        QCOMPARE(QDir(percent).entryList(QDir::Files), (QStringList{"out0001.jpg", "out0002.jpg", "out0003.jpg"}));
    }

    void merge()
    {
        QByteArray list;
        QString bad;
        QVERIFY(concat_list_text(mergeClips, &list, &bad));
        QFile listFile(path("merge.txt"));
        QVERIFY(listFile.open(QIODevice::WriteOnly));
        listFile.write(list);
        listFile.close();
        const QString merged = path("merged.mov");
        const VideoPassResult result = run_video_pass(ffmpeg, merge_arguments(listFile.fileName(), true, merged),
                                                      path("log.txt"), true, never, kConcatOpenFailure);
        QVERIFY2(result.succeeded, qPrintable(result.errorText));
        QVERIFY(qAbs(probe_duration(merged) - 6.0) < 0.6);
        const QString faster = accelerated_output_path(merged, 4);
        QVERIFY(run_video_pass(ffmpeg, acceleration_arguments(merged, 4, false, faster), path("log.txt"), true, never)
                    .succeeded);
        QVERIFY(qAbs(probe_duration(faster) - 3.0) < 0.6);
        QVERIFY(QFile::exists(merged));
    }

    void merge_gpx_points()
    {
        QVERIFY(load_video_names(QDir(dir.path()), {"a.mp4", "b.mp4", "c.mp4"}));
        const int counts[3] = {3, 4, 5};
        for (int b = 0; b < 3; ++b) {
            blocks[b].enabled = b != 1 ? 1 : 0; // a disabled video is left out of the track
            blocks[b].nPoints = counts[b];
            for (int i = 0; i < counts[b]; ++i) {
                blocks[b].lat[i] = 50.0 + 0.001 * i;
                blocks[b].lon[i] = 8.0 + 0.001 * i;
                blocks[b].time[i] = 1560000000 + 10 * b + i;
            }
        }
        const QString gpx = path("merged.gpx");
        QVERIFY(write_gpx_file(gpx, 0, 0, 2, blocks[2].nPoints));
        QFile file(gpx);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("<trkpt "), 3 + 5);
        QVERIFY(!write_gpx_file(path("missing/folder/x.gpx"), 0, 0, 2, 5));
    }

    void failures()
    {
        // An unreadable input: no success, no output, and an existing file keeps its bytes.
        QFile junk(path("junk.mp4"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        const QString kept = path("kept.mov");
        QFile keep(kept);
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("earlier merge");
        keep.close();
        ClipRequest r = request(kept);
        r.input = junk.fileName();
        VideoPassResult result = run_video_pass(ffmpeg, clip_pass_arguments(r), path("log.txt"), true, never);
        QVERIFY(!result.succeeded && result.started);
        QFile check(kept);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("earlier merge"));
        QVERIFY(!QFile::exists(partial_output_path(kept)));
        QVERIFY(QFile(path("log.txt")).size() > 0);

        // An output that exists is never replaced by a fresh clip's name collision.
        r.input = front;
        result = run_video_pass(ffmpeg, clip_pass_arguments(r), path("log.txt"), false, never);
        QVERIFY(!result.succeeded);

        // A program that cannot start ends the wait at once.
        QElapsedTimer clock;
        clock.start();
        result = run_video_pass(path("no-such-ffmpeg"), clip_pass_arguments(request(path("x.mov"))),
                                path("log.txt"), false, never);
        QVERIFY(!result.started && !result.succeeded);
        QVERIFY(clock.elapsed() < 50000);

        // Cancel kills ffmpeg and removes its partial output.
        ClipRequest slow = request(path("cancelled.mov"));
        slow.rateRow = 0;
        int asked = 0;
        result = run_video_pass(ffmpeg, clip_pass_arguments(slow), path("log.txt"), false,
                                [&asked] { return ++asked > 1; });
        QVERIFY(result.cancelled && !result.succeeded);
        QVERIFY(!QFile::exists(slow.output) && !QFile::exists(partial_output_path(slow.output)));

        // A merge whose later video cannot be read ends with exit code 0 in plain ffmpeg;
        // it must not count as a merged video.
        QByteArray list;
        QString bad;
        QVERIFY(concat_list_text({front, junk.fileName()}, &list, &bad));
        QFile listFile(path("bad_merge.txt"));
        QVERIFY(listFile.open(QIODevice::WriteOnly));
        listFile.write(list);
        listFile.close();
        result = run_video_pass(ffmpeg, merge_arguments(listFile.fileName(), true, path("bad_merge.mov")),
                                path("log.txt"), true, never, kConcatOpenFailure);
        QVERIFY(!result.succeeded);
        QVERIFY(!QFile::exists(path("bad_merge.mov")));

        // A failed image sequence leaves no images.
        const QString pattern = path("bad%04d.jpg");
        QVERIFY(!run_image_sequence_pass(ffmpeg, pattern,
                                         image_sequence_arguments(junk.fileName(), 0, 2, true, 1, pattern),
                                         path("log.txt"), never)
                     .succeeded);
        QVERIFY(images_of_pattern(pattern).isEmpty());
        // A pattern ffmpeg cannot take (one file name for every image): nothing is left, not
        // even the file it made under the pattern's own name.
        QVERIFY(QDir().mkpath(path("literal")));
        const QString literal = path("literal/out%04d.jpg");
        const QStringList oneName{"-nostdin", "-i", front, "-t", "3", path("literal/out%%04d.jpg")};
        QVERIFY(!run_image_sequence_pass(ffmpeg, literal, oneName, path("log.txt"), never).succeeded);
        QCOMPARE(QDir(path("literal")).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // A file of the user's under the partial name is neither removed nor written over,
    // whether the pass succeeds, fails or is cancelled; the pass leaves nothing else behind.
    void partial_name_of_the_users()
    {
        QTemporaryDir own;
        QVERIFY(own.isValid());
        const QString output = own.filePath("clip_000.mov");
        const QString users = partial_output_path(output);
        QVERIFY(QFileInfo(users).fileName() == ".clip_000.partial.mov");
        QFile file(users);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's file");
        file.close();
        const auto listing = [&own] { return QDir(own.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };

        ClipRequest failing = request(output);
        failing.input = path("missing.mp4");
        QVERIFY(!run_video_pass(ffmpeg, clip_pass_arguments(failing), path("log.txt"), false, never).succeeded);
        ClipRequest slow = request(output);
        slow.rateRow = 0;
        int asked = 0;
        QVERIFY(run_video_pass(ffmpeg, clip_pass_arguments(slow), path("log.txt"), false, [&asked] {
                    return ++asked > 1;
                }).cancelled);
        QCOMPARE(listing(), QStringList{".clip_000.partial.mov"});
        // Picture-in-picture's list has no "-y" of its own.
        ClipRequest pip = request(output);
        pip.pip = true;
        const VideoPassResult made = run_video_pass(ffmpeg, clip_pass_arguments(pip), path("log.txt"), false, never);
        QVERIFY2(made.succeeded, qPrintable(made.errorText));
        QCOMPARE(listing(), (QStringList{".clip_000.partial.mov", "clip_000.mov"}));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the user's file"));
    }

    void addexif_tags()
    {
        QString addexif, exiv2;
        QVERIFY2(find_addexif(&addexif), qPrintable(addexif));
        const QString jpeg = path("shot.jpg");
        ProcessRun make;
        make.program = ffmpeg;
        make.arguments = QStringList{"-nostdin",  "-y",    "-loglevel", "error",
                                     "-f",        "lavfi", "-i",        "testsrc=size=160x120",
                                     "-frames:v", "1",     jpeg};
        QVERIFY(run_process(make).succeeded());

        ProcessRun tag;
        tag.program = addexif;
        tag.arguments = QStringList{jpeg, jpeg, "Created by Korvane", "37.3318", "-122.03", "0"};
        QVERIFY(run_process(tag).succeeded());
        if (!find_program("exiv2", &exiv2))
            QSKIP("exiv2 (Debian package exiv2) is needed to read the tags back");
        // The stored values themselves, not exiv2's rounded and translated text of them: the
        // rationals as they are, read in the C locale whatever the machine's.
        const QByteArray locale = qgetenv("LC_ALL");
        qputenv("LC_ALL", "C");
        ProcessRun read;
        read.program = exiv2;
        read.arguments = QStringList{"-pv", jpeg};
        const QString tags = QString::fromUtf8(run_process(read).standardOutput);
        QVERIFY2(tags.contains(QRegularExpression("GPSLatitudeRef\\s+Ascii\\s+2\\s+N\\b")), qPrintable(tags));
        QVERIFY(tags.contains(QRegularExpression("GPSLongitudeRef\\s+Ascii\\s+2\\s+W\\b")));
        // 37.3318 is 37 deg 19' 54.48", -122.03 is 122 deg 1' 48" west.
        QVERIFY(tags.contains(QRegularExpression("GPSLatitude\\s+Rational\\s+3\\s+37/1 19/1 544800/10000")));
        QVERIFY(tags.contains(QRegularExpression("GPSLongitude\\s+Rational\\s+3\\s+122/1 1/1 480000/10000")));
        QVERIFY(tags.contains(QRegularExpression("GPSAltitude\\s+Rational\\s+1\\s+0/")));
        QVERIFY(tags.contains("Created by Korvane"));

        // The program's own arguments keep the position to the centimetre: -122.41535 is
        // 122 deg 24' 55.26", not the 54.0" of -122.415.
        tag.arguments = addexif_arguments(jpeg, jpeg, "c", 37.3318, -122.41535, 0.0);
        QVERIFY(run_process(tag).succeeded());
        read.arguments = QStringList{"-pv", jpeg};
        const QString precise = QString::fromUtf8(run_process(read).standardOutput);
        QVERIFY2(precise.contains(
                     QRegularExpression("GPSLongitude\\s+Rational\\s+3\\s+122/1 24/1 55(25|26)\\d\\d/10000")),
                 qPrintable(precise));

        if (locale.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", locale);

        // Wrong arguments and an unreadable image fail with a non-zero exit.
        tag.arguments = QStringList{jpeg, jpeg, "c", "north", "0", "0"};
        QCOMPARE(run_process(tag).exitCode, 1);
        tag.arguments = QStringList{path("junk.mp4"), path("junk.mp4"), "c", "1", "2", "3"};
        QVERIFY(!run_process(tag).succeeded());
    }
};

QTEST_GUILESS_MAIN(VideoPassesTest)
#include "tst_video_passes.moc"
