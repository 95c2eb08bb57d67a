// The clip exporter's and merge tool's rules as tables: the start/stop/duration fields, the
// range checks, every ffmpeg argument list, output names and counters, image-sequence
// patterns, the concat list, the screenshot's name and numbered free names.

#include "clip_times.h"
#include "new_file.h"
#include "screenshot_name.h"
#include "side_file_names.h"
#include "video_tool_args.h"

#include <QSet>
#include <QtTest>

#include <cmath>

// Checks plain text and number results against literal expectations, with no video opened here and
// no ffmpeg started by the tests. Qt Test runs each slot ending in _data first, then calls the
// slot of the same name once per row, where QFETCH picks the columns up by name and type. The
// other slots are single runs of comparisons, and a failed QCOMPARE or QVERIFY leaves the slot at
// once, so later lines in it go unchecked. The class has no fields, so no slot depends on another
// having run.
class VideoToolTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void initial_fields_data()
    {
        // The column types must match both the values streamed into the rows and the QFETCH types,
        // hence the qint64(...) around each position: a plain int literal would not fit the
        // column.
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QStringList>("expected"); // start min, sec, stop min, sec, duration
        // 754321 ms is 12 min 34.321 s; the seconds are rounded to two decimals and 5 s are added
        // for the stop, giving 12 min 39.32.
        QTest::newRow("754321 ms") << qint64(754321) << 5.0 << QStringList{"12", "34.32", "12", "39.32", "5"};
        QTest::newRow("zero") << qint64(0) << 5.0 << QStringList{"0", "0", "0", "5", "5"};
        // 58 s + 12.5 s = 70.5 s, so the stop carries into the minutes field as 1 min 10.5 s
        // instead of showing 70.5 seconds.
        QTest::newRow("crossing a minute") << qint64(58000) << 12.5 << QStringList{"0", "58", "1", "10.5", "12.5"};
    }
    void initial_fields()
    {
        QFETCH(qint64, positionMs);
        QFETCH(double, duration);
        QFETCH(QStringList, expected);
        const ClipFields f = initial_clip_fields(positionMs, duration);
        QCOMPARE((QStringList{f.startMins, f.startSecs, f.stopMins, f.stopSecs, f.duration}), expected);
    }

    // The two helpers rewrite one set of fields in place, so each step starts from what the last
    // one left. 1:30 less 1:00 gives a duration of 30; with the duration then set to 12.5, the
    // stop becomes 1:12.5.
    void editing()
    {
        ClipFields f{"1", "0", "1", "30", "5"};
        duration_from_stop(&f);
        QCOMPARE(f.duration, QString("30"));
        f.duration = "12.5";
        stop_from_start(&f);
        QCOMPARE(f.stopMins, QString("1"));
        QCOMPARE(f.stopSecs, QString("12.5"));
        // A stop before the start gives a negative duration; text that is no number is 0.
        f = ClipFields{"1", "0", "0", "50", ""};
        duration_from_stop(&f);
        QCOMPARE(f.duration, QString("-10"));
        f = ClipFields{"", "abc", "", "", "7"};
        stop_from_start(&f);
        QCOMPARE(f.stopMins + "|" + f.stopSecs, QString("0|7"));
    }

    // The rows also fix which refusal wins when a range breaks several rules. A duration of -5
    // from 0 is also below the minimum but reports the stop time, and 60 from 0 also ends too late
    // but reports the duration. Reordering the checks would change these texts.
    void validate_times_data()
    {
        QTest::addColumn<QString>("startMins");
        QTest::addColumn<QString>("startSecs");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("factor");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("videoDuration");
        QTest::newRow("start 0") << "0"
                                 << "0"
                                 << "5" << 1 << 60.0 << "" << 0.0 << 5.0;
        QTest::newRow("negative start")
            << "0"
            << "-1"
            << "5" << 1 << 60.0 << "The start time must be greater than 0 seconds." << 0.0 << 0.0;
        QTest::newRow("stop before 0") << "0"
                                       << "0"
                                       << "-5" << 1 << 60.0 << "The stop time must be greater than 0 seconds."
                                       << 0.0 << 0.0;
        // The lower limit itself is allowed: 0.1 passes although the refusal says "longer than
        // 0.1".
        QTest::newRow("0.1 accepted") << "0"
                                      << "0"
                                      << "0.1" << 1 << 60.0 << "" << 0.0 << 0.1;
        QTest::newRow("0.05 refused") << "0"
                                      << "0"
                                      << "0.05" << 1 << 60.0 << "Duration must be longer than 0.1 seconds." << 0.0
                                      << 0.0;
        QTest::newRow("too long") << "0"
                                  << "0"
                                  << "60" << 1 << 60.0 << "Duration must be shorter than 59.9 seconds." << 0.0
                                  << 0.0;
        QTest::newRow("50 + 9.5") << "0"
                                  << "50"
                                  << "9.5" << 1 << 60.0 << "" << 50.0 << 9.5;
        // 50 + 10 = 60 passes the 59.9 limit, which is the length of 60 less a margin of 0.1,
        // while the row before ends at 59.5 and fits. The duration of 10 is fine by itself, so
        // only the sum can refuse it.
        QTest::newRow("50 + 10") << "0"
                                 << "50"
                                 << "10" << 1 << 60.0
                                 << "Start Time plus duration must be shorter than 59.9 seconds." << 0.0 << 0.0;
        // A time-lapse video of factor 4: fields in real seconds, results in video seconds.
        QTest::newRow("time-lapse") << "1"
                                    << "0"
                                    << "40" << 4 << 60.0 << "" << 15.0 << 10.0;
        // The margin grows with the factor: 0.1 * 4 = 0.4 real seconds. One real second would be
        // enough, but the refusal here comes
        QTest::newRow("time-lapse minimum")
            << "0"
            << "0"
            << "1" << 4 << 60.0 << "Duration must be longer than 0.4 seconds." << 0.0 << 0.0;
        // 60 video seconds at factor 4 are 240 real seconds, less the margin of 0.4 makes 239.6.
        // The range ends at 235 + 8 = 243 and is refused, though its duration alone would fit.
        QTest::newRow("time-lapse end")
            << "3"
            << "55"
            << "8" << 4 << 60.0 << "Start Time plus duration must be shorter than 239.6 seconds." << 0.0 << 0.0;
        // A factor of 0 must not reach the division into video seconds, so it counts as 1 and the
        // fields come back unchanged as 1 and 2.
        QTest::newRow("factor 0 as 1") << "0"
                                       << "1"
                                       << "2" << 0 << 10.0 << "" << 1.0 << 2.0;
        // A length nobody knows refuses every range with one plain reason.
        for (const double unknown : {-1.0, 0.0, std::nan("")})
            QTest::newRow(qPrintable(QStringLiteral("unknown length %1").arg(unknown)))
                << "0"
                << "1"
                << "2" << 1 << unknown << "The length of this video is unknown, so no clip can be cut from it."
                << 0.0 << 0.0;
    }
    void validate_times()
    {
        QFETCH(QString, startMins);
        QFETCH(QString, startSecs);
        QFETCH(QString, duration);
        QFETCH(int, factor);
        QFETCH(double, length);
        QFETCH(QString, refusal);
        // No row expects -99, so an accepted range whose results were never written fails the
        // comparison.
        double s = -99, d = -99;
        // The stop fields are passed empty: the check has to work from the start and the duration
        // alone.
        const QString got = check_clip_times(ClipFields{startMins, startSecs, "", "", duration}, factor, length,
                                             &s, &d);
        QCOMPARE(got, refusal);
        if (refusal.isEmpty()) {
            // The results are compared for accepted ranges only; the two zeros at the end of a
            // refused row just fill the columns.
            QFETCH(double, start);
            QFETCH(double, videoDuration);
            QCOMPARE(s, start);
            QCOMPARE(d, videoDuration);
        }
    }

    void info_and_pip_size()
    {
        QCOMPARE(clip_info_text(1, 60), QString("Movie Duration: 60 seconds"));
        // The factor turns the 60 video seconds into 240 real seconds, shown as 4 minutes.
        QCOMPARE(clip_info_text(4, 60), QString("Timelapse Duration: 4 minutes"));
        QCOMPARE(clip_info_text(1, -1), QString("Movie Duration: unknown"));
        QCOMPARE(clamp_pip_size(70), 50.0f);
        QCOMPARE(clamp_pip_size(2), 5.0f);
        QCOMPARE(clamp_pip_size(33), 33.0f);
        // NaN compares false with everything, so a clamp made of plain comparisons could let it
        // through; it has to end at the lower bound of 5.
        QCOMPARE(clamp_pip_size(std::nan("")), 5.0f);
    }

    // In these rows rate 3 is normal speed, which allows the streams to be copied; the other rates
    // go through filters and are encoded again. The -t value stands after the input, so it limits
    // the output and is the 10 s duration divided by the speed: 80 at 0.125x, 1.25 at 8.0x.
    void clip_arguments_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<bool>("pip");
        QTest::addColumn<QString>("expected");
        QTest::newRow("copy with audio")
            << 3 << true << false << false << "-nostdin -ss 12.5 -i IN -y -vcodec copy -acodec copy -t 10 OUT";
        QTest::newRow("copy without audio")
            << 3 << false << false << false << "-nostdin -ss 12.5 -i IN -y -vcodec copy -an -t 10 OUT";
        // Neither -acodec copy nor -an is given, so ffmpeg encodes the audio with the container's
        // default encoder.
        QTest::newRow("copy reversing with audio")
            << 3 << true << true << false << "-nostdin -ss 12.5 -i IN -y -vcodec copy -t 10 OUT";
        QTest::newRow("2.0x") << 4 << true << false << false
                              << "-nostdin -ss 12.5 -i IN -filter:v setpts=0.5*PTS -filter:a atempo=2.0 -t 5 -y OUT";
        // The video timestamps are stretched by 1 / 0.125 = 8. The audio needs three filters in a
        // row, as one atempo goes no lower than 0.5: 0.5 * 0.5 * 0.5 = 0.125.
        QTest::newRow("0.125x") << 0 << true << false << false
                                << "-nostdin -ss 12.5 -i IN -filter:v setpts=8.0*PTS -filter:a "
                                   "atempo=0.5,atempo=0.5,atempo=0.5 -t 80 -y OUT";
        QTest::newRow("8.0x silent") << 6 << false << false << false
                                     << "-nostdin -ss 12.5 -i IN -filter:v setpts=0.125*PTS -an -t 1.25 -y OUT";
        QTest::newRow("0.5x") << 2 << true << false << false
                              << "-nostdin -ss 12.5 -i IN -filter:v setpts=2.0*PTS -filter:a atempo=0.5 -t 20 -y OUT";
        // Rate 5 leaves no trace here: picture-in-picture has no setpts and keeps -t 10. With -ss
        // after both inputs it acts on the output, so the main and the inset video are cut at the
        // same moment. An overlay needs decoded frames, so the video is encoded while the audio
        // can still be copied.
        QTest::newRow("pip") << 5 << true << false << true
                             << "-nostdin -i IN -i SECOND -ss 12.5 -t 10 -filter_complex [1]scale=633:-1 [pip]; "
                                "[0][pip] overlay=10:10 -profile:v main -level 3.1 -vcodec h264 -acodec copy OUT";
        QTest::newRow("pip silent") << 3 << false << false << true
                                    << "-nostdin -i IN -i SECOND -ss 12.5 -t 10 -filter_complex [1]scale=633:-1 "
                                       "[pip]; [0][pip] overlay=10:10 -profile:v main -level 3.1 -vcodec h264 -an OUT";
    }
    void clip_arguments()
    {
        QFETCH(int, rate);
        QFETCH(bool, audio);
        QFETCH(bool, reverse);
        QFETCH(bool, pip);
        QFETCH(QString, expected);
        // The frame width and the percentage matter only to the pip rows, where they give the 633
        // in the scale filter.
        ClipRequest r;
        r.input = "IN";
        r.second = "SECOND";
        r.output = "OUT";
        r.start = 12.5;
        r.duration = 10;
        r.rateRow = rate;
        r.audio = audio;
        r.reverse = reverse;
        r.pip = pip;
        r.frameWidth = 1920;
        r.pipPercent = 33;
        QCOMPARE(clip_pass_arguments(r).join(' '), expected);
    }

    void other_arguments()
    {
        // A frame width of 0 falls back to 400 pixels. Otherwise the percentage is cut to whole
        // pixels: 1920 * 33 / 100 = 633.6 becomes 633.
        QCOMPARE(pip_width(0, 33), 400);
        QCOMPARE(pip_width(1920, 33), 633);
        QCOMPARE(reverse_pass_arguments("A", true, "B").join(' '),
                 QString("-nostdin -i A -vf reverse -af areverse -y B"));
        QCOMPARE(reverse_pass_arguments("A", false, "B").join(' '), QString("-nostdin -i A -vf reverse -y B"));
        // Here -ss and -t stand before -i and limit what is read from the input. With the flag
        // true every frame is written; with false, fps=1/0.5 gives one image per half second.
        QCOMPARE(image_sequence_arguments("IN", 3, 7, true, 1, "P").join(' '),
                 QString("-nostdin -ss 3 -t 7 -i IN P"));
        QCOMPARE(image_sequence_arguments("IN", 3, 7, false, 0.5, "P").join(' '),
                 QString("-nostdin -ss 3 -t 7 -i IN -vf fps=1/0.5 P"));
        // The concat list holds absolute paths, which ffmpeg's concat reader refuses unless -safe
        // 0 is given.
        QCOMPARE(merge_arguments("L", true, "O").join(' '), QString("-nostdin -f concat -safe 0 -i L -c copy -y O"));
        QCOMPARE(merge_arguments("L", false, "O").join(' '),
                 QString("-nostdin -f concat -safe 0 -i L -c:v copy -an -y O"));
        QCOMPARE(acceleration_arguments("I", 4, true, "O").join(' '),
                 QString("-nostdin -i I -filter:v setpts=0.5*PTS -filter:a atempo=2.0 -y O"));
        QCOMPARE(acceleration_arguments("I", 1, false, "O").join(' '),
                 QString("-nostdin -i I -filter:v setpts=4.0*PTS -an -y O"));
    }

    // Stems lose only their last extension, and an empty name becomes "clip" so that no output
    // name starts at the underscore. Counters are padded to three digits but never cut, so 1234
    // stays whole.
    void names_and_counters()
    {
        QCOMPARE(clip_stem("FILE0001.MP4"), QString("FILE0001"));
        QCOMPARE(clip_stem("a.b.mov"), QString("a.b"));
        QCOMPARE(clip_stem("noext"), QString("noext"));
        QCOMPARE(clip_stem(""), QString("clip"));
        QCOMPARE(clip_output_name("v", 7, false), QString("v_007.mov"));
        QCOMPARE(clip_output_name("v", 7, true), QString("v_reversing_007.mov"));
        QCOMPARE(reversed_output_name("v", 1234), QString("v_reversed_1234.mov"));

        QSet<QString> taken{"/f/v_000.mov", "/f/v_reversed_000.mov", "/f/v_reversing_001.mov"};
        // Captures the set by reference, so the names inserted further down are seen by the later
        // call.
        auto exists = [&taken](const QString &p) { return taken.contains(p); };
        QCOMPARE(free_clip_counter("/f", "v", false, exists), 1);
        // A reversing export needs its counter free for both of its names: 0 is taken by
        // v_reversed_000 and 1 by v_reversing_001, so 2 is the first. The plain call above ignores
        // v_reversing_001 and gets 1.
        QCOMPARE(free_clip_counter("/f/", "v", true, exists), 2);
        // Every three-digit counter taken: a fourth digit, never an existing name.
        for (int n = 0; n < 1000; ++n)
            taken.insert(QString("/f/w_%1.mov").arg(n, 3, 10, QChar('0')));
        QCOMPARE(free_clip_counter("/f", "w", false, exists), 1000);

        QCOMPARE(merge_output_with_extension("/d/m"), QString("/d/m.mov"));
        // An extension that differs only in case counts as present, so no second one is added.
        QCOMPARE(merge_output_with_extension("/d/m.MOV"), QString("/d/m.MOV"));
        QCOMPARE(replace_extension("/d/merged_dashcam_videos.MOV", ".mov"), QString("/d/merged_dashcam_videos.mov"));
        QCOMPARE(replace_extension("/d/merged.mov", ".gpx"), QString("/d/merged.gpx"));
        QCOMPARE(accelerated_output_path("/d/merged_dashcam_videos.mov", 4),
                 QString("/d/merged_dashcam_videos_2.0x.mov"));
    }

    // A new export must not mix with images already in the folder. One matching name of the same
    // extension is enough to move on to the next series, even if the numbering has gaps, as with
    // out0003.jpg.
    void image_patterns()
    {
        QCOMPARE(image_sequence_pattern({}, ".jpg"), QString("out%04d.jpg"));
        QCOMPARE(image_sequence_pattern({"out0001.png", "notes.txt"}, ".jpg"), QString("out%04d.jpg"));
        QCOMPARE(image_sequence_pattern({"out0001.jpg"}, ".jpg"), QString("out-2-%04d.jpg"));
        QCOMPARE(image_sequence_pattern({"out0003.jpg", "out-2-0001.jpg"}, ".jpg"), QString("out-3-%04d.jpg"));
        // %04d sets a least width, not a fixed one: five digits belong to the series, three do
        // not.
        QVERIFY(matches_image_pattern("out12345.jpg", "out%04d.jpg"));
        QVERIFY(!matches_image_pattern("out-2-0001.jpg", "out%04d.jpg"));
        QVERIFY(!matches_image_pattern("out001.jpg", "out%04d.jpg"));
    }

    void concat_list()
    {
        QByteArray text;
        QString bad;
        QVERIFY(concat_list_text({"/v/a.mp4", "/v/it's, \"here\"/b é.mp4"}, &text, &bad));
        // Inside single quotes a quote is written by closing them, adding an escaped quote and
        // opening them again. Double quotes need nothing, and é is written as its two UTF-8 bytes.
        QCOMPARE(text, QByteArray("file '/v/a.mp4'\nfile '/v/it'\\''s, \"here\"/b \xc3\xa9.mp4'\n"));
        // The list has one entry per line, so a path with a line break refuses the whole list and
        // is handed back for the message.
        QVERIFY(!concat_list_text({"/v/a.mp4", "/v/line\nbreak.mp4"}, &text, &bad));
        QCOMPARE(bad, QString("/v/line\nbreak.mp4"));
    }

    void gpl_build()
    {
        QVERIFY(build_has_gpl("ffmpeg version 5.1\nconfiguration: --prefix=/usr --enable-gpl --enable-libx264\n"));
        // The text "gpl" also occurs in --enable-lgpl, so the match must cover the whole option.
        QVERIFY(!build_has_gpl("configuration: --prefix=/usr --enable-lgpl\n"));
        QVERIFY(!build_has_gpl(""));
    }

    void screenshot_names_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<bool>("jpeg");
        QTest::addColumn<QString>("expected");
        QTest::newRow("example") << "A.MP4" << 37.3318 << -122.02955 << qint64(83456) << true
                                 << "A.MP4_37.331800,-122.029550@1m23.46s.jpg";
        // The minutes are split off before the seconds are rounded, so 59.999 s shows as 0m60.00s
        // and does not carry into 1m0.00s.
        QTest::newRow("59.999 s") << "A.MP4" << 0.0 << 0.0 << qint64(59999) << false
                                  << "A.MP4_0.000000,0.000000@0m60.00s.png";
        QTest::newRow("0 ms, no video") << "" << 0.0 << 0.0 << qint64(0) << true << "_0.000000,0.000000@0m0.00s.jpg";
        // A character that Latin-1 cannot hold becomes a question mark; the rest of the name
        // stays.
        QTest::newRow("outside Latin-1") << QString::fromUtf8("日.mp4") << 1.5 << 2.5 << qint64(61000) << true
                                         << "?.mp4_1.500000,2.500000@1m1.00s.jpg";
    }
    void screenshot_names()
    {
        QFETCH(QString, video);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(qint64, ms);
        QFETCH(bool, jpeg);
        QFETCH(QString, expected);
        QCOMPARE(screenshot_file_name(video, lat, lon, ms, jpeg), expected);
    }

    // Free names beside a taken one keep the last extension at the end.
    void numbered_names()
    {
        // Number 1 means the name as it is, so the first numbered one carries (2).
        QCOMPARE(numbered_path("/u/shot.jpg", 1), QString("/u/shot.jpg"));
        QCOMPARE(numbered_path("/u/shot.jpg", 2), QString("/u/shot (2).jpg"));
        QCOMPARE(numbered_path("/u/.clip_000.partial.mov", 12), QString("/u/.clip_000.partial (12).mov"));
        // A leading dot marks a hidden file, not an extension, so the number goes at the end. In
        // the next line the dot belongs to the folder and is ignored too.
        QCOMPARE(numbered_path("/u/.hidden", 2), QString("/u/.hidden (2)"));
        QCOMPARE(numbered_path("/u.v/name", 3), QString("/u.v/name (3)"));
    }

    void folder_join()
    {
        QCOMPARE(join_folder("/home/u/Desktop", "a.jpg"), QString("/home/u/Desktop/a.jpg"));
        QCOMPARE(join_folder("/home/u/Desktop/", "a.jpg"), QString("/home/u/Desktop/a.jpg"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below must
// stay, because the Q_OBJECT class is defined in a source file and its generated code has to be
// compiled with it.
QTEST_GUILESS_MAIN(VideoToolTextsTest)
#include "tst_video_tool_texts.moc"
