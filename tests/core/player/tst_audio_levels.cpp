// Audio events: the reading of ffprobe's level rows, the event level of the threshold, the
// recount of a video's events, the quoting of the video's path in the filter graph, and one
// real ffprobe run over a clip with two loud clicks whose name holds ' , : and \.

#include "audio_levels.h"
#include "configuration.h"
#include "process_runner.h"
#include "program_paths.h"
#include "shared_tables.h"

#include <QtTest>

#include <memory>

namespace {

// Levels for block 0 as the analysis leaves them.
void set_levels(const QVector<double> &levels)
{
    // Drops the arrays of an earlier call before new ones are hung into the block. The levels must
    // not be empty, because minimum and range are taken from them.
    free_audio_arrays();
    MovieBlock &b = blocks[0];
    b.audioSampleCount = levels.size();
    b.audioTime = new double[levels.size()];
    b.audioLevel = new double[levels.size()];
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < levels.size(); ++i) {
        // Samples lie 0.1 s apart, so an event's time tells which sample it came from.
        b.audioTime[i] = i * 0.1;
        b.audioLevel[i] = levels[i];
        lo = qMin(lo, levels[i]);
        hi = qMax(hi, levels[i]);
    }
    // The event level is worked out from this minimum and range, so they have to match the
    // samples.
    b.audioLevelMin = lo;
    b.audioLevelRange = hi - lo;
    b.audioLoaded = true;
}

} // namespace

// The tests follow the path of the data: the filter argument that makes ffprobe read the right
// file, the parsing of its rows into times and levels, the level that counts as loud, and the
// events found with it. Most steps are checked alone with made-up input; the last test runs them
// together on a real clip. Events are kept in the shared point arrays, so tests that detect them
// allocate those first and release them at the end.
class AudioLevelsTest : public QObject
{
    Q_OBJECT

private:
    // Parse buffers with room for exactly kMaxAudioSamples rows, shared by the parse tests and the
    // real run.
    std::unique_ptr<double[]> times{new double[kMaxAudioSamples]};
    std::unique_ptr<double[]> levels{new double[kMaxAudioSamples]};

private slots:
    // detect_events() lowers the global threshold, so each test and row starts again from the
    // default configuration.
    void init() { config = Configuration(); }
    void cleanupTestCase() { free_audio_arrays(); }

    // A row counts only if its line is ended by a newline and its last two fields are numbers,
    // time and then level. Where no row counts, the expected -1 is what parse() put into the
    // outputs beforehand: the parser leaves them alone.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("lastTime");
        QTest::newRow("rows") << "0.000000,0.250000\n0.023220,0.010000\n0.046440,0.900000\n"
                              << 3 << 0.01 << 0.89 << 0.04644;
        // The frame without a level is skipped without leaving a gap: 0.04644 becomes entry 1,
        // right after entry 0.
        QTest::newRow("CRLF and a frame without level") << "0.000000,0.5\r\n0.023220,\n0.046440,0.25\r\n"
                                                        << 2 << 0.25 << 0.25 << 0.04644;
        QTest::newRow("last two numbers of a longer line") << "x,1.5,0.5,2.0\n" << 1 << 2.0 << 0.0 << 0.5;
        QTest::newRow("no final newline: no row") << "0.0,0.5" << 0 << -1.0 << -1.0 << -1.0;
        QTest::newRow("error text") << "amovie: No such file or directory\n" << 0 << -1.0 << -1.0 << -1.0;
        QTest::newRow("empty") << QString() << 0 << -1.0 << -1.0 << -1.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(double, min);
        QFETCH(double, range);
        QFETCH(double, lastTime);
        double outRange = -1.0, outMin = -1.0;
        QCOMPARE(parse_audio_levels(text, times.get(), levels.get(), &outRange, &outMin), rows);
        QVERIFY(qAbs(outMin - min) < 1e-12);
        QVERIFY(qAbs(outRange - range) < 1e-12);
        // With no rows the index would be -1.
        if (rows > 0)
            QCOMPARE(times[rows - 1], lastTime);
    }

    // The text has more rows than the buffers can take. Row i has time i, so the last kept time
    // shows that the first rows are kept and the surplus at the end is dropped.
    void parse_keeps_at_most_the_limit()
    {
        QString text;
        text.reserve(150000 * 12);
        for (int i = 0; i < 150000; ++i)
            text += QStringLiteral("%1,%2\n").arg(i).arg(i % 7);
        double range = 0, min = 0;
        QCOMPARE(parse_audio_levels(text, times.get(), levels.get(), &range, &min), kMaxAudioSamples);
        QCOMPARE(times[kMaxAudioSamples - 1], double(kMaxAudioSamples - 1));
    }

    // Both rows fit minimum + range * (threshold + 20) / 31. With minimum 2 and range 31,
    // threshold 10 gives 2 + 30 = 32 and threshold 1 gives 2 + 21 = 23.
    void event_level_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<double>("level");
        QTest::newRow("10: 30/31 of the range") << 10 << 2.0 + 31.0 * 30 / 31;
        QTest::newRow("1: 21/31 of the range") << 1 << 2.0 + 31.0 * 21 / 31;
    }
    void event_level()
    {
        QFETCH(int, threshold);
        QFETCH(double, level);
        QVERIFY(qAbs(audio_event_level(threshold, 31.0, 2.0) - level) < 1e-9);
    }

    void detect_events()
    {
        QVERIFY(allocate_all_point_arrays() == -1);
        // Minimum 0 and range 1, so the event level is simply the fraction of the range.
        set_levels({0.0, 1.0, 0.98, 0.99, 0.1, 0.7, 0.0});
        QCOMPARE(detect_audio_events(0), 3); // consecutive loud samples are not merged
        QCOMPARE(blocks[0].audioEventTime[0], 0.1);
        QCOMPARE(blocks[0].audioEventLevel[2], 0.99);
        // 21/31 is about 0.677, so the sample of 0.7 now counts as well. The recount replaces the
        // earlier three events instead of adding to them.
        config.threshold = 1; // the level drops to 21/31: no count falls
        QCOMPARE(detect_audio_events(0), 4);
        QCOMPARE(blocks[0].audioEventCount, 4);

        set_levels({0.5, 0.5, 0.5});
        // With range 0 the event level equals the samples themselves, and only a level above it
        // counts. No events also means no event array.
        QCOMPARE(detect_audio_events(0), 0); // range 0: nothing strictly above
        QVERIFY(!blocks[0].audioEventTime);
        // A block index outside the table, on either side, gives 0 events.
        QCOMPARE(detect_audio_events(-1), 0);
        QCOMPARE(detect_audio_events(kMaxBlocks), 0);
        release_point_arrays();
    }

    // The path is read twice, first by the filter graph parser and then by the filter's option
    // parser. The outer reading turns \' into a plain quote, so the inner one sees a quoted path.
    // A quote in the name arrives there as '\'': close, escaped quote, reopen. Commas, brackets,
    // semicolons and backslashes are escaped for the outer reading; the colon needs nothing, since
    // the inner quotes cover it.
    void path_argument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << "/v/a.mp4"
                               << "\\'/v/a.mp4\\'";
        QTest::newRow("quote") << "/v/a'b.mp4"
                               << "\\'/v/a\\'\\\\\\'\\'b.mp4\\'";
        QTest::newRow("comma colon backslash") << "/v/a,b:c\\d.mp4"
                                               << "\\'/v/a\\,b:c\\\\d.mp4\\'";
        QTest::newRow("brackets and semicolon") << "/v/[x];y.mp4"
                                                << "\\'/v/\\[x\\]\\;y.mp4\\'";
    }
    void path_argument()
    {
        QFETCH(QString, path);
        QFETCH(QString, argument);
        QCOMPARE(filter_graph_path_argument(path), argument);
        const QStringList args = audio_level_arguments(path);
        QCOMPARE(args.size(), 8);
        // The graph is a single argument, and an unescaped comma in the path would end amovie
        // there and start another filter.
        QCOMPARE(args[3], QStringLiteral("amovie=") + argument + QStringLiteral(",astats=metadata=1:reset=1"));
    }

    void real_ffprobe_finds_two_clicks()
    {
        QString ffmpeg, ffprobe;
        if (!find_ffmpeg(&ffmpeg) || !ffprobe_path(&ffprobe))
            QSKIP("ffmpeg and ffprobe are needed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Every character that could end the filter argument, and a file of the shorter name
        // beside it that a broken quoting would read instead.
        const QString name = QStringLiteral("clip 'one', take:2 \\ end.mp4");
        const QString path = dir.filePath(name);
        QFile decoy(dir.filePath(QStringLiteral("clip ")));
        QVERIFY(decoy.open(QIODevice::WriteOnly));
        decoy.close();
        ProcessRun run;
        run.program = ffmpeg;
        // Single loud samples at 44100 and 132300, at 44100 samples a second, put the clicks at 1
        // s and 3 s. The commas inside the expression are escaped because they would otherwise end
        // the filter.
        run.arguments = QStringList{
            "-nostdin",  "-y",    "-loglevel", "error",
            "-f",        "lavfi", "-i",        "aevalsrc=if(eq(n\\,44100)+eq(n\\,132300)\\,0.9\\,0):s=44100:d=4",
            "-f",        "lavfi", "-i",        "color=c=black:s=64x48:d=4:r=5",
            "-c:a",      "aac",   "-c:v",      "libx264",
            "-shortest", path};
        run.timeoutMs = 60000;
        const ProcessResult made = run_process(run);
        QVERIFY2(made.succeeded(), made.standardError.constData());

        QVERIFY(allocate_all_point_arrays() == -1);
        reset_movie_blocks(1.0);
        nBlocks = 1;
        blocks[0].movieFile = QFileInfo(path);
        QVERIFY(analyse_block_audio(0, ffprobe, times.get(), levels.get()));
        QVERIFY(blocks[0].audioLoaded);
        // An AAC frame has 1024 samples, so four seconds give about 172 level rows.
        QVERIFY(blocks[0].audioSampleCount > 100);
        QCOMPARE(detect_audio_events(0), 2);
        // A level stands for a whole frame of about 0.023 s, so a click's time can only be met to
        // within a frame or two.
        QVERIFY(qAbs(blocks[0].audioEventTime[0] - 1.0) < 0.05);
        QVERIFY(qAbs(blocks[0].audioEventTime[1] - 3.0) < 0.05);

        // A video without sound stays unanalysed.
        blocks[0].audioLoaded = false;
        free_audio_arrays();
        // The empty decoy file has no audio stream. The loaded mark was cleared above, so the last
        // check shows that a failed analysis does not set it.
        blocks[0].movieFile = QFileInfo(decoy.fileName());
        QVERIFY(!analyse_block_audio(0, ffprobe, times.get(), levels.get()));
        QVERIFY(!blocks[0].audioLoaded);
        release_point_arrays();
    }
};

QTEST_GUILESS_MAIN(AudioLevelsTest)
#include "tst_audio_levels.moc"
