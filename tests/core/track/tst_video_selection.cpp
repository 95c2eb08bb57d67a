// The widget-free side of the current-video selection: the extremes over the enabled videos,
// play-order look-up, recording start times and the jump-to list's texts and "Vmax" target.

#include "configuration.h"
#include "shared_tables.h"
#include "video_selection.h"

#include <QtTest>

// Runs the selection functions against the shared tables they work on. Each test fills blocks,
// nBlocks, mBlock or config directly, calls one function and checks what it returns or, for the
// statistics, what it leaves in GlobalStats. The point arrays are allocated once for the whole
// class and must exist before add_points writes into them, while init resets the blocks and the
// configuration before every test function and every data row, so that no flag, count or clock
// bias carries over into the next.
class VideoSelectionTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // A file whose last-modified time is the given local time.
    QFileInfo file_modified_at(const QString &name, const QDateTime &modified)
    {
        // The temporary folder belongs to the test object, so the files stay until the whole class
        // has run.
        const QString path = dir.filePath(name);
        QFile f(path);
        // The steps run in order and stop at the first failure. The default QFileInfo returned
        // then reports that it does not exist, which jump_to_entries checks before it compares any
        // time.
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(1048576, 'x')) != 1048576
            || !f.setFileTime(modified, QFileDevice::FileModificationTime))
            return QFileInfo();
        f.close();
        return QFileInfo(path);
    }

    // Fills the first points of a block with steadily rising altitude, HDOP and satellite values,
    // so their extremes lie at the first and the last point: three points give HDOP 1 to 3 and 4
    // to 6 satellites. The hasAlt, hasHdop and hasSats flags stay as they are. The caller sets
    // them to decide which values count.
    static void add_points(int block, const QVector<float> &speeds, double altBase)
    {
        MovieBlock &b = blocks[block];
        b.nPoints = speeds.size();
        for (int j = 0; j < speeds.size(); ++j) {
            b.time[j] = 1000 + j;
            b.speed[j] = speeds[j];
            b.alt[j] = altBase + j;
            b.hdop[j] = 1.0f + j;
            b.sats[j] = 4 + j;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The tests take -1 as the result of a complete allocation. Any other value ends the run
        // here, before a test writes into the arrays.
        QCOMPARE(allocate_all_point_arrays(), -1);
    }
    void cleanupTestCase() { release_point_arrays(); }
    void init()
    {
        reset_movie_blocks(1.0);
        config = Configuration();
    }

    // Gives each block one reason to count or not to count, so that a wrong extreme points to the
    // rule that was broken. The enabled blocks rely on reset_movie_blocks for that state, because
    // the test only ever clears the flag.
    void global_stats_over_enabled_videos()
    {
        nBlocks = 4;
        // Block 0: altitude and satellites; its peak of 90 is matched later and stays first.
        add_points(0, {30.0f, 90.0f, 20.0f}, 200.0);
        blocks[0].hasAlt = true;
        blocks[0].hasSats = true;
        blocks[0].totalDist = 1.25;
        // Block 1 is disabled: its higher speed, altitude and distance do not count.
        add_points(1, {150.0f, 5.0f}, 5000.0);
        blocks[1].hasAlt = true;
        blocks[1].enabled = false;
        blocks[1].totalDist = 100.0;
        // Block 2: no altitude flag although its altitudes are lower; HDOP only here.
        add_points(2, {10.0f, 90.0f}, -50.0);
        blocks[2].hasHdop = true;
        blocks[2].totalDist = 0.5;
        // Block 3: no points, but its distance counts.
        blocks[3].totalDist = 2.0;

        compute_global_stats();
        const GlobalStatistics &g = GlobalStats;
        QCOMPARE(g.minSpeed, 10.0f);
        QCOMPARE(g.maxSpeed, 90.0f);
        QCOMPARE(g.fastestSpeed, 90.0f);
        // Blocks 0 and 2 both peak at 90, and both at point 1, so only the block number shows that
        // the earlier one was kept. A comparison that also accepted equal speeds would give 2
        // here.
        QCOMPARE(g.maxSpeedBlock, 0);
        QCOMPARE(g.maxSpeedPoint, 1);
        // 1.25 + 0.5 + 2.0 from blocks 0, 2 and 3. The 100 of the disabled block is left out.
        QCOMPARE(g.totalDist, 3.75);
        QCOMPARE(g.minAlt, 200.0);
        QCOMPARE(g.maxAlt, 202.0);
        // Block 2 has two points, hence 1 to 2. Block 0 holds an HDOP of 3 at its third point, but
        // without hasHdop it must not raise the maximum.
        QCOMPARE(g.minHdop, 1.0);
        QCOMPARE(g.maxHdop, 2.0);
        QCOMPARE(g.minSats, 4);
        QCOMPARE(g.maxSats, 6);
    }

    // A damaged value (NaN) anywhere is no extreme, first, in the middle or last.
    void global_stats_pass_over_nan_data()
    {
        QTest::addColumn<int>("at");
        QTest::newRow("first point") << 0;
        QTest::newRow("middle point") << 1;
        QTest::newRow("last point") << 2;
    }
    // Comparisons with NaN are false, so a NaN taken as the starting extreme would never be
    // replaced. That is why the first point is tried as well as the later ones.
    void global_stats_pass_over_nan()
    {
        QFETCH(int, at);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        nBlocks = 1;
        add_points(0, {30.0f, 40.0f, 50.0f}, 100.0);
        MovieBlock &b = blocks[0];
        b.hasAlt = b.hasHdop = true;
        b.speed[at] = nan;
        b.alt[at] = double(nan);
        b.hdop[at] = nan;
        compute_global_stats();
        const GlobalStatistics &g = GlobalStats;
        QVERIFY(!qIsNaN(g.minSpeed) && !qIsNaN(g.maxSpeed));
        QVERIFY2(!qIsNaN(g.minAlt) && !qIsNaN(g.maxAlt), qPrintable(QString::number(g.minAlt)));
        QVERIFY(!qIsNaN(g.minHdop) && !qIsNaN(g.maxHdop));
        // The altitudes are 100, 101 and 102. Losing the first moves the minimum to 101, losing
        // the last moves the maximum to 101, and losing the middle one changes neither.
        QCOMPARE(g.minAlt, at == 0 ? 101.0 : 100.0);
        QCOMPARE(g.maxAlt, at == 2 ? 101.0 : 102.0);
        QCOMPARE(g.maxSpeed, at == 2 ? 40.0f : 50.0f);
    }

    void global_stats_with_nothing_enabled_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no videos") << 0 << true;
        QTest::newRow("all disabled") << 2 << false;
    }
    // Reaches "nothing to count" in two ways: a count of 0 with enabled blocks behind it, and a
    // count of 2 with both blocks disabled.
    void global_stats_with_nothing_enabled()
    {
        QFETCH(int, count);
        QFETCH(bool, enabled);
        nBlocks = count;
        // Both blocks are filled even when the count is 0, so a loop that ran past nBlocks would
        // pick up their values.
        for (int i = 0; i < 2; ++i) {
            add_points(i, {50.0f}, 10.0);
            blocks[i].hasAlt = blocks[i].hasHdop = blocks[i].hasSats = true;
            blocks[i].enabled = enabled;
            blocks[i].totalDist = 3.0;
        }
        compute_global_stats();
        const GlobalStatistics &g = GlobalStats;
        // With no point seen the start values remain, and each minimum is larger than its maximum.
        // maxSpeedBlock is 0 here too, so it cannot tell "no peak" from a peak in the first block.
        QCOMPARE(g.minSpeed, 10000.0f);
        QCOMPARE(g.maxSpeed, -100000.0f);
        QCOMPARE(g.fastestSpeed, -100000.0f);
        QCOMPARE(g.maxSpeedBlock, 0);
        QCOMPARE(g.totalDist, 0.0);
        QCOMPARE(g.minAlt, 100000.0);
        QCOMPARE(g.maxAlt, -100000.0);
        QCOMPARE(g.minHdop, 100000.0);
        QCOMPARE(g.maxSats, -100000);
        QCOMPARE(jump_to_vmax_text(g.fastestSpeed, 0.621371, 0), QStringLiteral("Vmax (0 mph)"));
    }

    void play_order_position_data()
    {
        QTest::addColumn<QVector<int>>("order");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << QVector<int>{0, 2, 5} << 0 << 0;
        QTest::newRow("last") << QVector<int>{0, 2, 5} << 5 << 2;
        QTest::newRow("disabled") << QVector<int>{0, 2, 5} << 1 << -1;
        QTest::newRow("empty order") << QVector<int>{} << 0 << -1;
    }
    // The result is the position in the play order, not a block number: in the order 0, 2, 5 block
    // 5 is found at 2, and block 1, which is not listed, gives -1.
    void play_order_position()
    {
        QFETCH(QVector<int>, order);
        QFETCH(int, block);
        QFETCH(int, expected);
        mBlock[0] = 0; // a stale entry beyond the count must not be found
        nMBlocks = order.size();
        for (int k = 0; k < order.size(); ++k)
            mBlock[k] = order[k];
        QCOMPARE(mBlock_index_of(block), expected);
    }

    void jump_to_entries_data()
    {
        QTest::addColumn<float>("duration");
        QTest::addColumn<int>("timeFormat");
        QTest::addColumn<int>("clockBias");
        QTest::addColumn<QString>("time"); // time of the date part, "" for none
        QTest::addColumn<QString>("length");
        // Recordings start at 14:05:09 on Monday, 3 June 2019; the files are modified at
        // their end.
        QTest::newRow("24-hour") << 125.7f << 1 << 0 << "14:05:09"
                                 << " [02:05]";
        QTest::newRow("12-hour") << 125.7f << 0 << 0 << "2:05:09 PM"
                                 << " [02:05]";
        QTest::newRow("clock bias") << 60.0f << 1 << 3600 << "15:05:09"
                                    << " [01:00]";
        QTest::newRow("no duration") << -1.0f << 1 << 0 << ""
                                     << " [00:-1]";
    }
    // Sets the file time to the start plus the duration, so video_start_time has to subtract the
    // duration again before it adds the clock bias.
    void jump_to_entries()
    {
        QFETCH(float, duration);
        QFETCH(int, timeFormat);
        QFETCH(int, clockBias);
        QFETCH(QString, time);
        QFETCH(QString, length);

        const QDateTime start(QDate(2019, 6, 3), QTime(14, 5, 9));
        // A duration of -1 means unknown. It is raised to 0 here so that the file time does not
        // fall before the start.
        const QDateTime modified = start.addMSecs(qint64(qMax(0.0f, duration) * 1000));
        nBlocks = 1;
        blocks[0].movieFile = file_modified_at("clip.MP4", modified);
        QVERIFY(blocks[0].movieFile.exists());
        blocks[0].duration = duration;
        config.clockBias = clockBias;

        QString datePart;
        // An empty time marks the row without a duration. The start time is then the file time
        // plus the bias, and the entry has no date part.
        if (!time.isEmpty()) {
            QCOMPARE(video_start_time(0), start.addSecs(clockBias));
            // Day, month and PM names and the digits follow the system locale; the layout is
            // fixed.
            const QLocale sys = QLocale::system();
            QString shown = QString(" [%1 %2 3 2019 %3]")
                                .arg(sys.dayName(1, QLocale::ShortFormat), sys.monthName(6, QLocale::ShortFormat),
                                     QString(time).replace("PM", sys.pmText()));
            // Converts only the date part, by the distance from the locale's own zero. The
            // duration in brackets is expected in ASCII digits under every locale.
            for (QChar &c : shown)
                if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    c = QChar(sys.zeroDigit().unicode() + (c.unicode() - '0'));
            datePart = shown;
        } else {
            QCOMPARE(video_start_time(0), modified.addSecs(clockBias));
        }
        QCOMPARE(jump_to_entry_text(0, timeFormat), "clip.MP4" + datePart + length);
    }

    void vmax_text_data()
    {
        QTest::addColumn<float>("fastest");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("expected");
        // 140.9 km/h is about 87.55 mph, which rounding would turn into 88.
        QTest::newRow("mph truncated") << 140.9f << 0.621371 << 0 << "Vmax (87 mph)";
        QTest::newRow("km/h") << 87.99f << 1.0 << 1 << "Vmax (87 km/h)";
        QTest::newRow("nothing loaded") << -100000.0f << 1.0 << 1 << "Vmax (0 km/h)";
        // An unknown unit number leaves the name empty, but the space before it stays.
        QTest::newRow("unit out of range") << 50.0f << 1.0 << 9 << "Vmax (50 )";
    }
    void vmax_text()
    {
        QFETCH(float, fastest);
        QFETCH(double, factor);
        QFETCH(int, units);
        QFETCH(QString, expected);
        QCOMPARE(jump_to_vmax_text(fastest, factor, units), expected);
    }

    void vmax_target_data()
    {
        QTest::addColumn<int>("peakSeconds"); // GPS time of the peak after the first point
        QTest::addColumn<int>("lapse");
        QTest::addColumn<int>("point");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("one second before the peak") << 10 << 1 << 5 << qint64(9000);
        QTest::newRow("peak in the first second") << 0 << 1 << 5 << qint64(0);
        QTest::newRow("peak at one second") << 1 << 1 << 5 << qint64(0);
        QTest::newRow("time lapse") << 50 << 5 << 5 << qint64(9000);
        QTest::newRow("time lapse truncates") << 14 << 5 << 5 << qint64(1000);
        QTest::newRow("peak before the first point") << -20 << 1 << 5 << qint64(0);
        QTest::newRow("point beyond the track") << 10 << 1 << 6 << qint64(0);
    }
    // The expected position is the GPS time from the first point to the peak, divided by the
    // time-lapse factor, less one second and never below 0. For 14 seconds at factor 5 the
    // division gives 2, so the target is 1000 ms and not 1800.
    void vmax_target()
    {
        QFETCH(int, peakSeconds);
        QFETCH(int, lapse);
        QFETCH(int, point);
        QFETCH(qint64, expected);
        MovieBlock &b = blocks[1];
        // Valid points are 0 to 5, so the row with point 6 is the first index past the end and
        // must give 0.
        b.nPoints = 6;
        b.time[0] = 1600000000;
        b.time[5] = 1600000000 + peakSeconds;
        b.timeLapseFactor = lapse;
        QCOMPARE(vmax_jump_position_ms(1, point), expected);
    }
};

QTEST_GUILESS_MAIN(VideoSelectionTest)
#include "tst_video_selection.moc"
