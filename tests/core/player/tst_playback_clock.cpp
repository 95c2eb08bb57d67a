// The arithmetic of a playback tick: rates, positions, lengths, label texts, the recording
// moment and the GPS sample found for it.

#include "formatting.h"
#include "playback_clock.h"
#include "shared_tables.h"

#include <QtTest>

#include <limits>

// Follows one playback tick through its separate functions: the player's position is scaled to
// video time, turned into a date and time, cut to a whole-second search key and looked up among
// the samples of a block. Most tests are tables of inputs and expected results for a single
// function. The sample tests share the global block table and currentSample, so each resets what
// it uses before filling it. The point arrays are allocated once before the first test and
// released after the last.
class PlaybackClockTest : public QObject
{
    Q_OBJECT

private:
    // Gives the fields different values derived from i, so that a lookup which mixes up two fields
    // or two indexes fails. It does not change nPoints; the caller sets that to make the points
    // count.
    static void set_point(MovieBlock &b, int i, int32_t time, double dist, float speed)
    {
        b.time[i] = time;
        b.dist[i] = dist;
        b.speed[i] = speed;
        b.lat[i] = 50.0 + i;
        b.lon[i] = 8.0 + i;
        b.bearing[i] = 10.0 * i;
        b.alt[i] = 100.0 + i;
        b.hdop[i] = 1.5f + i;
        b.sats[i] = 7 + i;
        b.gforceX[i] = 0.1f * i;
        b.gforceY[i] = 0.2f * i;
        b.gforceZ[i] = 1.0f;
    }

private slots:
    // Has to run before any set_point call, which writes straight into the arrays; -1 is the
    // result taken as success.
    void initTestCase() { QCOMPARE(allocate_all_point_arrays(), -1); }
    void cleanupTestCase() { release_point_arrays(); }

    void rate_steps_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("faster");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("label");
        QTest::addColumn<float>("factor");
        QTest::addColumn<bool>("fastTick");
        // Row 5 is normal speed. Each row below it halves the rate, down to x/32 in row 0, and
        // rows 6 and 7 are 2x and 5x.
        QTest::newRow("1x up") << 5 << true << 6 << "2x" << 2.0f << true;
        QTest::newRow("2x up") << 6 << true << 7 << "5x" << 5.0f << true;
        // At either end of the range a further step returns the same row instead of running off
        // the table or wrapping round.
        QTest::newRow("5x up stays") << 7 << true << 7 << "5x" << 5.0f << true;
        QTest::newRow("2x down to 1x") << 6 << false << 5 << "1x" << 1.0f << false;
        QTest::newRow("1x down") << 5 << false << 4 << "x/2" << 0.5f << true;
        // 0.03125 is exactly 1/32, so the float comparison needs no allowance for rounding.
        QTest::newRow("x/16 down") << 1 << false << 0 << "x/32" << 0.03125f << true;
        QTest::newRow("x/32 down stays") << 0 << false << 0 << "x/32" << 0.03125f << true;
    }
    void rate_steps()
    {
        QFETCH(int, row);
        QFETCH(bool, faster);
        QFETCH(int, expected);
        QFETCH(QString, label);
        QFETCH(float, factor);
        QFETCH(bool, fastTick);

        // The result of the step is used as the row for the three checks below, so the label, the
        // factor and the tick choice are tested for the rate arrived at, not the one left.
        const int next = faster ? faster_rate_row(row) : slower_rate_row(row);
        QCOMPARE(next, expected);
        QCOMPARE(QString::fromLatin1(playbackRateTable[next].label), label);
        QCOMPARE(playbackRateTable[next].factor, factor);
        QCOMPARE(rate_needs_fast_tick(next), fastTick);
    }

    void stepping_up_never_reaches_ten_times()
    {
        int row = 0;
        // Seven steps lead from row 0 to row 7; the remaining ones press against the upper limit.
        for (int i = 0; i < 20; ++i) {
            row = faster_rate_row(row);
            // The QByteArray makes this a comparison of text; two plain char pointers would be
            // compared by address.
            QVERIFY(QByteArray(playbackRateTable[row].label) != "10x");
        }
        QCOMPARE(row, kFastestRateRow);
    }

    void position_data()
    {
        QTest::addColumn<qint64>("player");
        QTest::addColumn<int>("lapse");
        QTest::addColumn<int>("rateRow");
        QTest::addColumn<qint64>("expected");
        // A rate row of -1 stands for an ordinary tick, which adds nothing to the position.
        QTest::newRow("plain") << qint64(1234) << 1 << -1 << qint64(1234);
        // Each millisecond of a time-lapse video covers several of real time: 1234 * 10 = 12340.
        QTest::newRow("time lapse") << qint64(1234) << 10 << -1 << qint64(12340);
        QTest::newRow("negative counts as 0") << qint64(-5) << 1 << -1 << qint64(0);
        // 2147483648 is one more than a signed 32-bit integer can hold. Such a position is treated
        // as 0, not cut down to the limit, while the row below shows that the limit itself is
        // kept.
        QTest::newRow("beyond 32 bits counts as 0") << qint64(2147483648LL) << 1 << -1 << qint64(0);
        QTest::newRow("largest valid") << qint64(2147483647LL) << 1 << -1 << qint64(2147483647LL);
        // A fast tick adds its own step to the position. The added 1, 66 and 166 ms fit a
        // thirtieth of a second times the rate with the fraction dropped: 33.3 / 32, 33.3 * 2 and
        // 33.3 * 5.
        QTest::newRow("fast tick x/32") << qint64(1000) << 1 << 0 << qint64(1001);
        QTest::newRow("fast tick 2x") << qint64(1000) << 1 << 6 << qint64(1066);
        QTest::newRow("fast tick 5x") << qint64(1000) << 1 << 7 << qint64(1166);
        // Only the player's position is multiplied by the lapse factor: 1000 * 3 + 166 = 3166.
        // Scaling the step as well would give about 3500.
        QTest::newRow("fast tick 5x, lapse") << qint64(1000) << 3 << 7 << qint64(3166);
        // The bad position is first replaced by 0 and the step is added afterwards, hence 166 and
        // not 165.
        QTest::newRow("fast tick on a bad position") << qint64(-1) << 1 << 7 << qint64(166);
    }
    void position()
    {
        QFETCH(qint64, player);
        QFETCH(int, lapse);
        QFETCH(int, rateRow);
        QFETCH(qint64, expected);
        QCOMPARE(playback_position_ms(player, lapse, rateRow), expected);
    }

    void length_data()
    {
        QTest::addColumn<float>("duration");
        QTest::addColumn<qint64>("player");
        QTest::addColumn<int>("lapse");
        QTest::addColumn<qint64>("expected");
        // A measured duration wins over the length the player reports, here 60000 over 59000.
        QTest::newRow("measured") << 60.0f << qint64(59000) << 1 << qint64(60000);
        // The lapse factor applies to a measured duration too: 60.5 s * 4 = 242 s.
        QTest::newRow("measured, lapse") << 60.5f << qint64(0) << 4 << qint64(242000);
        QTest::newRow("unknown: player's") << -1.0f << qint64(12345) << 1 << qint64(12345);
        QTest::newRow("unknown: player's, lapse") << -1.0f << qint64(1000) << 5 << qint64(5000);
        // Zero is no measurement, so it falls back on the player just as a negative duration does.
        QTest::newRow("zero: player's") << 0.0f << qint64(777) << 1 << qint64(777);
        // With neither source usable the length is 0, never negative.
        QTest::newRow("negative player") << -1.0f << qint64(-1) << 1 << qint64(0);
    }
    void length()
    {
        QFETCH(float, duration);
        QFETCH(qint64, player);
        QFETCH(int, lapse);
        QFETCH(qint64, expected);
        QCOMPARE(video_length_ms(duration, player, lapse), expected);
    }

    // The place of the last picture a player holds after the end of the last video.
    void last_frame_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<float>("rate");
        QTest::addColumn<qint64>("expected");
        // One frame lasts 1000 / 10 = 100 ms, so the last one starts at 4000 - 100.
        QTest::newRow("10 fps") << qint64(4000) << 10.0f << qint64(3900);
        // A frame lasts 33.37 ms and is rounded up to 34. Taking off only 33 would give 59967,
        // which is less than a whole frame before the end.
        QTest::newRow("29.97 fps: a whole frame") << qint64(60000) << 29.97f << qint64(59966);
        QTest::newRow("unknown rate: 25 fps") << qint64(1000) << 0.0f << qint64(960);
        // Every ordered comparison with NaN is false, so a plain test for a rate of zero or less
        // would let it through. It has to end in the 25 fps fallback, 1000 - 40.
        QTest::newRow("rate no number") << qint64(1000) << std::numeric_limits<float>::quiet_NaN() << qint64(960);
        // 20 - 100 would be negative; the position stops at 0.
        QTest::newRow("shorter than a frame") << qint64(20) << 10.0f << qint64(0);
        QTest::newRow("no length") << qint64(0) << 25.0f << qint64(0);
    }
    void last_frame()
    {
        QFETCH(qint64, duration);
        QFETCH(float, rate);
        QFETCH(qint64, expected);
        QCOMPARE(last_frame_position_ms(duration, rate), expected);
    }

    void duration_label_data()
    {
        QTest::addColumn<qint64>("pos");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start") << qint64(0) << qint64(0) << "00:00 of 00:00";
        // Parts of a second are dropped, not rounded, so 59999 ms still reads 00:59.
        QTest::newRow("under a second") << qint64(999) << qint64(59999) << "00:00 of 00:59";
        QTest::newRow("minutes") << qint64(61000) << qint64(180000) << "01:01 of 03:00";
        // 3723 s is written as 62 minutes and 3 seconds; the minutes may grow to three digits.
        QTest::newRow("not folded into hours")
            << qint64((62 * 60 + 3) * 1000LL) << qint64(100 * 60 * 1000LL) << "62:03 of 100:00";
    }
    void duration_label()
    {
        QFETCH(qint64, pos);
        QFETCH(qint64, total);
        QFETCH(QString, expected);
        QCOMPARE(duration_label_text(pos, total), expected);
    }

    void recording_moment_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("pos");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("clockBias");
        QTest::addColumn<QString>("moment"); // UTC, with milliseconds
        QTest::addColumn<QString>("shown");  // UTC
        // The video ends at 14:05:00 and lasts 60 s, so position 0 is 14:04:00.
        QTest::newRow("start of video") << qint64(60000) << qint64(0) << 0 << 0 << "2019-06-03 14:04:00.000"
                                        << "2019-06-03 14:04:00";
        QTest::newRow("into the video") << qint64(60000) << qint64(1500) << 0 << 0 << "2019-06-03 14:04:01.500"
                                        << "2019-06-03 14:04:01";
        // The moment used for the search moves by 100 s, from 14:04:01.5 to 14:05:41.5. The
        // displayed time takes the offset off again and stays at 14:04:01.
        QTest::newRow("gps offset") << qint64(60000) << qint64(1500) << 100 << 0 << "2019-06-03 14:05:41.500"
                                    << "2019-06-03 14:04:01";
        // From 14:04:30 the offset leads to 13:04:30. The display removes it, which gives
        // 14:04:30, and then adds the clock bias of an hour: 15:04:30.
        QTest::newRow("negative offset, clock bias")
            << qint64(60000) << qint64(30000) << -3600 << 3600 << "2019-06-03 13:04:30.000"
            << "2019-06-03 15:04:30";
    }
    void recording_moment()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, pos);
        QFETCH(int, offset);
        QFETCH(int, clockBias);
        QFETCH(QString, moment);
        QFETCH(QString, shown);

        const QDateTime end(QDate(2019, 6, 3), QTime(14, 5, 0), Qt::UTC);
        const QDateTime t = playback_date_time(end, total, pos, offset);
        // The C locale keeps digits and separators the same on every machine.
        QCOMPARE(QLocale::c().toString(t.toUTC(), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")), moment);
        // Parsing without a zone yields local time, so only the date and time of day are taken
        // from the result and read as UTC in the next check.
        const QDateTime expected = QDateTime::fromString(moment, "yyyy-MM-dd hh:mm:ss.zzz");
        // The key has no milliseconds: 14:05:41.500 is searched as 14:05:41.
        QCOMPARE(gps_search_key(t),
                 int32_t(QDateTime(expected.date(), expected.time(), Qt::UTC).toSecsSinceEpoch()));
        QCOMPARE(QLocale::c().toString(displayed_date_time(t, offset, clockBias).toUTC(),
                                       QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                 shown);
    }

    // With the offset that the selection computes (first point - start + bias + 2 s), the
    // key is the time of the first point plus the position plus the bias and two seconds,
    // whatever the local time zone of the file's time.
    void key_follows_first_point()
    {
        // Deliberately local time, unlike the other tests. The zone shifts start and therefore
        // offset by opposite amounts, and the two cancel in the key.
        const QDateTime end = QDateTime(QDate(2021, 3, 20), QTime(10, 30, 0), Qt::LocalTime);
        const qint64 total = 180000;
        const int32_t firstPoint = 1616890000;
        const int bias = 7;
        const qint64 start = end.addMSecs(-total).toSecsSinceEpoch();
        // As start + offset is firstPoint + 9, a position of 61500 ms must give the key 1616890000
        // + 61 + 9 = 1616890070.
        const int offset = int(firstPoint - start) + bias + 2;
        // 999 and 1000 lie on both sides of a full second, where the key has to step from one
        // value to the next.
        for (qint64 pos : {0LL, 999LL, 1000LL, 61500LL}) {
            const QDateTime t = playback_date_time(end, total, pos, offset);
            QCOMPARE(gps_search_key(t), int32_t(firstPoint + pos / 1000 + bias + 2));
        }
    }

    void sample_search_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("point");
        QTest::addColumn<double>("distance");
        // Blocks 0 (1.5 km) and 1 (disabled, 2.0 km) lie before block 2, whose points are at
        // 1000, 1001, 1003 s and add 0.01, 0.02, 0.04 km. Block 3 has no points.
        QTest::newRow("before the first point") << 2 << 900 << true << 0 << 3.51;
        QTest::newRow("exactly a point") << 2 << 1001 << true << 1 << 3.53;
        // The sample is the first point whose time is not before the key. The distances of the
        // points up to it are summed: 3.5 + 0.01 + 0.02 + 0.04 = 3.57.
        QTest::newRow("between points: the next") << 2 << 1002 << true << 2 << 3.57;
        QTest::newRow("the last point") << 2 << 1003 << true << 2 << 3.57;
        // The distance in the rows without a sample is only a filler; the test returns before
        // comparing it.
        QTest::newRow("past the last point") << 2 << 1004 << false << 0 << -1.0;
        QTest::newRow("a block without points") << 3 << 1000 << false << 0 << -1.0;
        QTest::newRow("no block") << -1 << 1000 << false << 0 << -1.0;
        // kMaxBlocks is the first index past the table and must be refused before any block is
        // read.
        QTest::newRow("beyond the table") << kMaxBlocks << 1000 << false << 0 << -1.0;
    }
    void sample_search()
    {
        QFETCH(int, block);
        QFETCH(int, key);
        QFETCH(bool, found);
        QFETCH(int, point);
        QFETCH(double, distance);

        // The table is global and this runs once per row, so every row starts from cleared blocks.
        reset_movie_blocks(1.0);
        nBlocks = 4;
        blocks[0].totalDist = 1.5;
        blocks[1].totalDist = 2.0;
        blocks[1].enabled = false;
        MovieBlock &b = blocks[2];
        b.nPoints = 3;
        set_point(b, 0, 1000, 0.01, 50.0f);
        set_point(b, 1, 1001, 0.02, 60.0f);
        set_point(b, 2, 1003, 0.04, 70.0f);
        b.hasAlt = true;
        b.hasSats = true;
        // This block comes after the one searched, so its 9 km must not appear in the distance.
        blocks[3].totalDist = 9.0;

        // The values here occur in none of the points, which shows whether a failed search hands
        // back the previous sample unchanged. hasHdop is set while block 2 lacks it, to catch a
        // flag carried over into a successful search.
        GpsSample previous;
        previous.lat = -33.0;
        previous.speed = 12.0;
        previous.distanceSoFar = 42.0;
        previous.hasHdop = 1;
        const SampleLookup r = find_gps_sample(block, key, previous);
        QCOMPARE(r.found, found);
        if (!found) {
            // "No sample", not the first point of the first video.
            QCOMPARE(r.block, kNoSample);
            QCOMPARE(r.point, kNoSample);
            QCOMPARE(r.sample.lat, -33.0);
            QCOMPARE(r.sample.speed, 12.0);
            QCOMPARE(r.sample.distanceSoFar, 42.0);
            QCOMPARE(r.sample.hasHdop, uint8_t(1));
            return;
        }
        QCOMPARE(r.block, block);
        QCOMPARE(r.point, point);
        // The distance is a sum of rounded decimals, so it is compared with a tolerance of its
        // own; the other fields are plain copies.
        QVERIFY(qAbs(r.sample.distanceSoFar - distance) < 1e-9);
        QCOMPARE(r.sample.lat, b.lat[point]);
        QCOMPARE(r.sample.lon, b.lon[point]);
        QCOMPARE(r.sample.speed, double(b.speed[point]));
        QCOMPARE(r.sample.bearing, b.bearing[point]);
        QCOMPARE(r.sample.alt, b.alt[point]);
        QCOMPARE(r.sample.hdop, double(b.hdop[point]));
        QCOMPARE(r.sample.sats, b.sats[point]);
        QCOMPARE(r.sample.gforceX, double(b.gforceX[point]));
        QCOMPARE(r.sample.gforceY, double(b.gforceY[point]));
        QCOMPARE(r.sample.gforceZ, double(b.gforceZ[point]));
        // The flags are the block's, not the previous sample's.
        QCOMPARE(r.sample.hasAlt, uint8_t(1));
        QCOMPARE(r.sample.hasSats, uint8_t(1));
        QCOMPARE(r.sample.hasHdop, uint8_t(0));
    }

    void windows_keep_the_last_sample_found()
    {
        // Block 0 has points at 1000..1009 s, block 1 none. Playing into the last seconds of
        // block 0 (keys past 1009) the graph cursor and the control center stay on the last
        // point found instead of jumping to "no sample".
        reset_movie_blocks(1.0);
        nBlocks = 2;
        for (int i = 0; i < 10; ++i)
            set_point(blocks[0], i, 1000 + i, 0.01, 40.0f + i);
        blocks[0].nPoints = 10;
        SamplePoint last;
        // Plays one tick: the search receives the sample shown so far and its result replaces it,
        // then the point for the windows is chosen. The block is passed separately because a
        // failed lookup carries only kNoSample, and last remembers the latest point found between
        // calls.
        auto tick = [&](int block, int key) {
            const SampleLookup r = find_gps_sample(block, key, currentSample);
            currentSample = r.sample;
            const SamplePoint p = window_sample_point(r, block, &last);
            return qMakePair(p.block, p.point);
        };
        using P = QPair<int, int>;
        // currentSample is global and may hold values from elsewhere, so it is cleared before the
        // first tick.
        currentSample = GpsSample();
        QCOMPARE(tick(0, 1011), P(kNoSample, kNoSample)); // nothing found yet in this load
        QCOMPARE(tick(0, 1004), P(0, 4));
        QCOMPARE(tick(0, 1009), P(0, 9));
        QCOMPARE(tick(0, 1010), P(0, 9));
        QCOMPARE(tick(0, 1011), P(0, 9));
        // Point 9 has the speed 40 + 9. The failed searches at 1010 and 1011 passed it on
        // unchanged.
        QCOMPARE(currentSample.speed, 49.0);
        // A video without points: "no sample", as its cursor's "No Data" says.
        QCOMPARE(tick(1, 1005), P(kNoSample, kNoSample));
        QCOMPARE(tick(kMaxBlocks, 1005), P(kNoSample, kNoSample));
        // Back in a video with points, past its end, the last sample found still stands.
        QCOMPARE(tick(0, 1020), P(0, 9));
        // Jumping back replaces the remembered point, so running past the end again gives 2, the
        // latest one found, and not 9, the highest.
        QCOMPARE(tick(0, 1002), P(0, 2));
        QCOMPARE(tick(0, 1020), P(0, 2));
    }

    // A count beyond the arrays must not be walked.
    void sample_search_stays_inside_the_arrays()
    {
        reset_movie_blocks(1.0);
        MovieBlock &b = blocks[0];
        for (int i = 0; i < kMaxPoints; ++i)
            set_point(b, i, 1000 + i, 0.0, 1.0f);
        // The count claims 50 points more than the arrays hold; the search has to limit it to
        // kMaxPoints.
        b.nPoints = kMaxPoints + 50;
        // The last stored time is 1000 + kMaxPoints - 1. This key is one second later, so a search
        // that trusted the count would read on past the arrays.
        QVERIFY(!find_gps_sample(0, 1000 + kMaxPoints, GpsSample()).found);
        // The limit must not cut off too much either: the very last element can still be found.
        QCOMPARE(find_gps_sample(0, 1000 + kMaxPoints - 1, GpsSample()).point, kMaxPoints - 1);
    }

    void speed_label_data()
    {
        QTest::addColumn<float>("speed");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mph") << 87.4f << 0 << "87 mph";
        QTest::newRow("km/h rounds") << 87.6f << 1 << "88 km/h";
        QTest::newRow("standing") << 0.0f << 1 << "0 km/h";
        // A unit outside the table yields an empty name, above or below the range, but the space
        // after the number remains.
        QTest::newRow("unknown unit") << 87.4f << 5 << "87 ";
        QTest::newRow("negative unit") << 87.4f << -1 << "87 ";
    }
    void speed_label()
    {
        QFETCH(float, speed);
        QFETCH(int, units);
        QFETCH(QString, expected);
        QCOMPARE(speed_label_text(speed, units), expected);
    }

    void date_label_names_the_day_once_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("English (US)") << "en_US";
        QTest::newRow("German") << "de_DE";
        QTest::newRow("Japanese") << "ja_JP";
    }

    void date_label_names_the_day_once()
    {
        QFETCH(QString, locale);
        // A default-constructed QLocale is a copy of the current default, kept here so that it can
        // be restored.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const QDateTime t(QDate(2019, 6, 3), QTime(14, 5, 9));
        const QString text = date_label_text(t);
        // Taken while the test's locale is still the default, so the day name is in the same
        // language as the label.
        const QString day = QLocale().dayName(t.date().dayOfWeek());
        // Restored before the checks, since a failing one returns at once and would leave the
        // changed locale to the tests that follow.
        QLocale::setDefault(previous);
        // A long date format may already contain the weekday, and adding it again would make the
        // count 2.
        QCOMPARE(text.count(day), 1);
        // Minutes and seconds are looked for but not the hour, which a 12-hour locale writes as 2
        // instead of 14.
        QVERIFY2(text.contains(QLatin1String("05")) && text.contains(QLatin1String("09")), qPrintable(text));
    }

    void second_player_resync_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<bool>("resync");
        QTest::newRow("together") << qint64(5000) << qint64(5000) << false;
        // A difference of exactly 500 is still tolerated, and one more triggers a resync. The
        // limit is the same whether the second player is behind or ahead.
        QTest::newRow("500 behind") << qint64(5000) << qint64(4500) << false;
        QTest::newRow("501 behind") << qint64(5000) << qint64(4499) << true;
        QTest::newRow("500 ahead") << qint64(5000) << qint64(5500) << false;
        QTest::newRow("501 ahead") << qint64(5000) << qint64(5501) << true;
    }
    void second_player_resync()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        QFETCH(bool, resync);
        QCOMPARE(second_player_needs_resync(first, second), resync);
    }
};

// Starts the tests under a QCoreApplication without any GUI; the moc output included next supplies
// the meta-object code for the class above.
QTEST_GUILESS_MAIN(PlaybackClockTest)
#include "tst_playback_clock.moc"
