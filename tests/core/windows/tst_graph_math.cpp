// The graph window's arithmetic: which points are drawn, where a point and a click lie on the
// x axis, the y scales, autoscale, the axis keys, the G-force thirds, the audio-event marker
// classes and the steps between audio events.

#include "configuration.h"
#include "graph_math.h"
#include "play_order.h"
#include "shared_tables.h"
#include "video_selection.h"

#include <QtTest>

namespace {

// Blocks with the given point counts (a negative count: a hidden video of that many points);
// point j of each block at time 1000 + j.
void load_points(const QList<int> &counts)
{
    // The block table is global and keeps its contents from one test to the next, so it is reset
    // before the new counts go in.
    reset_movie_blocks(1.0);
    nBlocks = counts.size();
    for (int i = 0; i < counts.size(); ++i) {
        MovieBlock &b = blocks[i];
        // The sign only carries the hidden flag: -500 becomes 500 points with enabled false. A
        // hidden video thus still holds points, and a test can see that they are left out because
        // of the flag and not because they are missing. A count of 0 gives an enabled video
        // without points.
        b.nPoints = qAbs(counts[i]);
        b.enabled = counts[i] >= 0;
        for (int j = 0; j < b.nPoints; ++j)
            b.time[j] = 1000 + j;
    }
    currentBlock = 0;
    // Comes last because the play order leaves out hidden videos and so depends on the enabled
    // flags and nBlocks set above.
    rebuild_play_order();
}

// One audio event for load_events: the index of its video and the seconds from the start of that
// video.
struct Event {
    int block;
    double time;
};

// Videos of the given lengths with audio events; `hidden` lists videos left out of the play
// order.
void load_events(const QList<float> &durations, const QList<Event> &events, const QList<int> &hidden)
{
    // Same start as in load_points, but here the videos get lengths and events and no points. The
    // audio arrays of the previous case are released before new ones are allocated below.
    reset_movie_blocks(1.0);
    free_audio_arrays();
    nBlocks = durations.size();
    for (int i = 0; i < durations.size(); ++i) {
        MovieBlock &b = blocks[i];
        b.duration = durations[i];
        b.enabled = !hidden.contains(i);
        QVector<double> times;
        // Picks out the events of video i and keeps the order of the list. The callers below list
        // the events of a video in rising time, so its array is in rising time too.
        for (const Event &e : events)
            if (e.block == i)
                times << e.time;
        b.audioEventCount = times.size();
        // A video without events gets a count of 0 and no arrays, so nothing of length 0 is
        // allocated.
        if (!times.isEmpty()) {
            // The arrays are handed over to the table. Nothing in this function deletes them;
            // free_audio_arrays is called at the next load and at the end of the run.
            b.audioEventTime = new double[times.size()];
            b.audioEventLevel = new double[times.size()];
            std::copy(times.begin(), times.end(), b.audioEventTime);
            // Equal levels for all events, so the steps between events cannot depend on loudness.
            std::fill(b.audioEventLevel, b.audioEventLevel + times.size(), 1.0);
        }
    }
    currentBlock = 0;
    // After the loop, since the enabled flags that decide the play order are set there.
    rebuild_play_order();
}

} // namespace

// Tests of free functions that partly work on the shared block table and on GlobalStats. A test
// that needs the table fills it itself through load_points or load_events, so no test relies on
// what an earlier one left. Qt Test runs the rows of a "_data" method through the method of the
// same name without that ending.
class GraphMathTest : public QObject
{
    Q_OBJECT

private slots:
    // The point arrays are allocated once for the whole run and refilled by the loads. -1 is the
    // result expected of a complete allocation; if the comparison fails here, Qt Test runs none of
    // the test methods.
    void initTestCase() { QCOMPARE(allocate_all_point_arrays(), -1); }
    void cleanupTestCase()
    {
        // The audio arrays come and go with load_events, so those of the last load are still there
        // at this point; the point arrays are those of initTestCase.
        free_audio_arrays();
        release_point_arrays();
    }
    // Qt Test calls this before each data row as well as before each plain test, so a changed
    // setting does not reach the next case.
    void init() { config = Configuration(); }

    // The step is total points over whole pixels: 8000 / 400 = 20. The width is cut before
    // dividing, since 8000 / 400.9 is about 19.96 and would be cut to 19. Where the quotient would
    // be 0, or the plot is one pixel wide or has a negative width, the step is 1, so that it can
    // still serve as a divisor.
    void decimation_step_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("plotWidth");
        QTest::addColumn<int>("step");
        QTest::newRow("8000 points on 400 px") << 8000 << 400.0 << 20;
        QTest::newRow("fraction of a pixel cut") << 8000 << 400.9 << 20;
        QTest::newRow("fewer points than pixels") << 100 << 400.0 << 1;
        QTest::newRow("no points") << 0 << 400.0 << 1;
        QTest::newRow("one pixel wide") << 8000 << 1.0 << 1;
        QTest::newRow("window too small for a plot") << 8000 << -40.0 << 1;
    }
    void decimation_step()
    {
        QFETCH(int, total);
        QFETCH(double, plotWidth);
        QFETCH(int, step);
        // The leading :: is needed: inside the class the plain name means the test method, which
        // hides the function under test.
        QCOMPARE(::decimation_step(total, plotWidth), step);
    }

    // Counts points across the shown videos with one running index g, which starts at 0 and passes
    // over hidden videos. With step 20 the drawn points are those where g + 1 is a multiple of 20:
    // 19, 39 and so on up to 7999, which makes 8000 / 20 = 400.
    void drawn_points_run_across_videos()
    {
        // 8000 points in three videos, one hidden video between them off the x axis.
        load_points({3990, -500, 4000, 10});
        // 3990 + 4000 + 10; the 500 hidden points do not count.
        QCOMPARE(enabled_point_total(), 8000);
        QCOMPARE(enabled_points_before(2), 3990);
        // 3990 + 4000: the hidden block 1 adds nothing, so block 2 starts directly after block 0
        // at g = 3990.
        QCOMPARE(enabled_points_before(3), 7990);
        QList<int> globals, firstOfBlock2;
        // With false as second argument the callback gets the drawn points alone. It returns true
        // so that the walk goes on to the end.
        walk_graph_points(20, false, [&](int b, int j, int g, bool) {
            globals << g;
            // Notes the first drawn point of block 2 only, as an index within that block and not
            // as g.
            if (b == 2 && firstOfBlock2.isEmpty())
                firstOfBlock2 << j;
            return true;
        });
        QCOMPARE(globals.size(), 400);
        QCOMPARE(globals.first(), 19);
        QCOMPARE(globals.last(), 7999);
        for (int g : globals)
            QCOMPARE((g + 1) % 20, 0);
        // 3990 + 9 + 1 = 4000: the tenth point of the second shown video is drawn.
        QCOMPARE(firstOfBlock2, QList<int>{9});

        int visited = 0, drawn = 0;
        // With true the walk hands over the points between the drawn ones too, and the last
        // argument tells the two kinds apart: 8000 visits, 400 of them drawn.
        walk_graph_points(20, true, [&](int, int, int, bool isDrawn) {
            ++visited;
            drawn += isDrawn;
            return true;
        });
        QCOMPARE(visited, 8000);
        QCOMPARE(drawn, 400);
    }

    // The x scale is pixels per point, 400 / 8000 = 0.05, and 0 without points. The y scale is
    // height over range, 100 / (50 - 0) = 2. A range of 0 or below counts as 1, so 5..5 and 10..5
    // both give 100 instead of a division by 0 or a negative scale.
    void scales_data()
    {
        QTest::addColumn<double>("plotWidth");
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("xScale");
        QTest::addColumn<double>("yMin");
        QTest::addColumn<double>("yMax");
        QTest::addColumn<double>("yScale"); // over a plot 100 px high
        QTest::newRow("ordinary") << 400.0 << 8000 << 0.05 << 0.0 << 50.0 << 2.0;
        QTest::newRow("no points, equal range") << 400.0 << 0 << 0.0 << 5.0 << 5.0 << 100.0;
        QTest::newRow("maximum below minimum") << 400.0 << 10 << 40.0 << 10.0 << 5.0 << 100.0;
    }
    void scales()
    {
        QFETCH(double, plotWidth);
        QFETCH(int, total);
        QFETCH(double, xScale);
        QFETCH(double, yMin);
        QFETCH(double, yMax);
        QFETCH(double, yScale);
        QCOMPARE(x_scale(plotWidth, total), xScale);
        QCOMPARE(y_scale(100.0, yMin, yMax), yScale);
        QVERIFY(qIsFinite(y_scale(100.0, yMin, yMax)));
    }

    // A click takes the first drawn point at or to the right of it, never a skipped one. Points 19
    // and 39 lie at 60.95 and 61.95, so 60.5 takes 19 and 61.0 takes 39.
    void point_at_click_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("point");
        // 8000 points over 400 px from x = 60: point g at 60 + g / 20.
        QTest::newRow("left edge takes the first drawn point") << 60.0 << true << 0 << 19;
        QTest::newRow("between drawn points: the next one") << 60.5 << true << 0 << 19;
        QTest::newRow("just right of a drawn point") << 61.0 << true << 0 << 39;
        QTest::newRow("on a drawn point") << 61.95 << true << 0 << 39;
        // (259.9 - 60) * 20 = 3998, and the next drawn point is g = 3999 at 259.95. Less the 3990
        // points of block 0 that is point 9 of block 2, the hidden block being passed over.
        QTest::newRow("second video") << 259.9 << true << 2 << 9;
        // g = 7999 is the last point, and 7999 - 7990 = 9 in block 3.
        QTest::newRow("last point") << 459.95 << true << 3 << 9;
        QTest::newRow("right of the last point") << 461.0 << false << -1 << -1;
    }
    void point_at_click()
    {
        QFETCH(double, x);
        QFETCH(bool, found);
        QFETCH(int, block);
        QFETCH(int, point);
        load_points({3990, -500, 4000, 10});
        // 60.0 is the left edge of the plot and 400.0 its width; with the 8000 points loaded above
        // they give the 20 points per pixel of the rows.
        const GraphPointRef ref = point_at_x(x, 60.0, 400.0);
        QCOMPARE(ref.found, found);
        QCOMPARE(ref.block, block);
        QCOMPARE(ref.point, point);
    }

    // Block 0 is shown but empty and block 1 has points but is hidden, so the axis holds no
    // points. The left edge is tried as well as the middle, because with an x scale of 0 the edge
    // is where a point would be placed.
    void click_without_points_does_nothing()
    {
        load_points({0, -50});
        QVERIFY(!point_at_x(60.0, 60.0, 400.0).found);
        QVERIFY(!point_at_x(200.0, 60.0, 400.0).found);
    }

    // The borders belong to the plot: 60 + 400 = 460 and 40 + 300 = 340 are inside, and one pixel
    // beyond on any of the four sides is outside.
    void click_in_plot_data()
    {
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<bool>("inside");
        // Plot 60..460 x 40..340.
        QTest::newRow("middle") << QPointF(200, 200) << true;
        QTest::newRow("corners") << QPointF(60, 40) << true;
        QTest::newRow("far corner") << QPointF(460, 340) << true;
        QTest::newRow("left margin") << QPointF(59, 200) << false;
        QTest::newRow("title band") << QPointF(200, 39) << false;
        QTest::newRow("date band") << QPointF(200, 341) << false;
        QTest::newRow("right margin") << QPointF(461, 200) << false;
    }
    void click_in_plot()
    {
        QFETCH(QPointF, pos);
        QFETCH(bool, inside);
        QCOMPARE(::click_in_plot(pos.x(), pos.y(), 60, 40, 400, 300), inside);
    }

    // Points are 1 s apart, so point 30 gives 30 - 1 - 2 = 27 s, and a bias of 5 takes off 5 more.
    // With lapse 3 the result is 7 s and not 27 / 3 = 9, because the 2 s come off after the
    // division. Results below 0 are raised to 0: 10 - 1 - 2 - 60 = -53 gives the start.
    void click_position_data()
    {
        QTest::addColumn<int>("point");
        QTest::addColumn<int>("timeBias");
        QTest::addColumn<int>("lapse");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("one second before, less the 2 s offset") << 30 << 0 << 1 << qint64(27000);
        QTest::newRow("time bias") << 30 << 5 << 1 << qint64(22000);
        QTest::newRow("time-lapse") << 30 << 0 << 3 << qint64(7000);
        QTest::newRow("first second: the start") << 3 << 0 << 1 << qint64(0);
        QTest::newRow("first point: the start, not -2 s") << 0 << 0 << 1 << qint64(0);
        QTest::newRow("large bias: the start") << 10 << 60 << 1 << qint64(0);
    }
    void click_position()
    {
        QFETCH(int, point);
        QFETCH(int, timeBias);
        QFETCH(int, lapse);
        QFETCH(qint64, ms);
        load_points({100});
        // Set after load_points, which resets the table first.
        blocks[0].timeLapseFactor = lapse;
        QCOMPARE(click_position_ms(0, point, timeBias), ms);
    }

    // The result is offset + 0.333333 * (g - gMin) / (gMax - gMin). The expected values use
    // 0.333333 like the function: against 1.0 / 3 the difference of about 3.3e-7 would exceed the
    // tolerance of 1e-9. With gMin equal to gMax there is nothing to divide by, and the middle of
    // the third is expected.
    void gforce_fraction_data()
    {
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("gMin");
        QTest::addColumn<double>("gMax");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("fraction");
        QTest::newRow("X lowest: top of the bottom third") << -1.0 << -1.0 << 1.0 << 2.0 / 3 << 2.0 / 3;
        QTest::newRow("X highest") << 1.0 << -1.0 << 1.0 << 2.0 / 3 << 2.0 / 3 + 0.333333;
        QTest::newRow("Z middle") << 0.0 << -1.0 << 1.0 << 0.0 << 0.333333 / 2;
        QTest::newRow("constant axis: middle of its third")
            << 0.2 << 0.2 << 0.2 << 1.0 / 3 << 1.0 / 3 + 0.333333 / 2;
        QTest::newRow("no G data at all") << 0.0 << 1e6 << -1e6 << 0.0 << 0.333333 / 2;
    }
    void gforce_fraction()
    {
        QFETCH(double, g);
        QFETCH(double, gMin);
        QFETCH(double, gMax);
        QFETCH(double, offset);
        QFETCH(double, fraction);
        const double f = ::gforce_fraction(g, gMin, gMax, offset);
        QVERIFY(qIsFinite(f));
        QVERIFY2(qAbs(f - fraction) < 1e-9, qPrintable(QString::number(f)));
    }

    // Speed: 120 * 0.621371 = 74.6 goes up to 80. Altitude is widened outwards to hundreds after
    // conversion: -37 m and 350 m give -100 and 400, while in feet -121.4 and 1148.3 give -200 and
    // 1200. HDOP and satellites get 1 above their maximum. Bearing and G-forces are refused and
    // keep the 7..9 put in.
    void autoscale_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("altFactor");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<double>("yMin");
        QTest::addColumn<double>("yMax");
        QTest::newRow("speed in mph") << int(GraphSpeed) << 1.0 << true << 0.0 << 80.0;
        QTest::newRow("distance in miles") << int(GraphDistance) << 1.0 << true << 0.0 << 20.0;
        QTest::newRow("negative altitude drawn, m") << int(GraphAltitude) << 1.0 << true << -100.0 << 400.0;
        QTest::newRow("negative altitude drawn, ft") << int(GraphAltitude) << 3.28084 << true << -200.0 << 1200.0;
        QTest::newRow("HDOP") << int(GraphHdop) << 1.0 << true << 0.0 << 3.5;
        QTest::newRow("satellites") << int(GraphSatellites) << 1.0 << true << 0.0 << 13.0;
        QTest::newRow("bearing unchanged") << int(GraphBearing) << 1.0 << false << 7.0 << 9.0;
        QTest::newRow("G-forces unchanged") << int(GraphGforce) << 1.0 << false << 7.0 << 9.0;
    }
    void autoscale()
    {
        QFETCH(int, kind);
        QFETCH(double, altFactor);
        QFETCH(bool, handled);
        QFETCH(double, yMin);
        QFETCH(double, yMax);
        // The points are needed although the statistics are set by hand: without points on the
        // axis autoscale_range refuses.
        load_points({10});
        // GlobalStats outlives the test, so it is put back to its start values before the fields
        // used here are filled.
        GlobalStats = GlobalStatistics();
        GlobalStats.maxSpeed = 120.0f; // 74.6 mph
        GlobalStats.totalDist = 30.0;  // 18.6 miles
        GlobalStats.minAlt = -37.0;
        GlobalStats.maxAlt = 350.0;
        GlobalStats.maxHdop = 2.5;
        GlobalStats.maxSats = 12;
        // 7..9 with 3 ticks matches none of the computed scales, so an untouched range can be told
        // from a computed one.
        GraphRange range{7.0, 9.0, 3};
        QCOMPARE(autoscale_range(kind, 0.621371, altFactor, &range), handled);
        QCOMPARE(range.yMin, yMin);
        QCOMPARE(range.yMax, yMax);
        QCOMPARE(range.yTicks, handled ? 5 : 3);
    }

    // Minimum and maximum are equal here. Rounding 250 down to 200 and up to 300 still leaves a
    // range to draw in, and the minimum is not pulled down to 0 as it is for speed.
    void altitude_autoscale_above_sea_level()
    {
        load_points({10});
        GlobalStats = GlobalStatistics();
        GlobalStats.minAlt = 250.0;
        GlobalStats.maxAlt = 250.0;
        GraphRange range;
        QVERIFY(autoscale_range(GraphAltitude, 1.0, 1.0, &range));
        QCOMPARE(range.yMin, 200.0);
        QCOMPARE(range.yMax, 300.0);
    }

    // Three ways to have nothing to scale: points only in hidden videos, no points at all, and
    // shown points that carry no value of the wanted kind.
    void autoscale_without_data_changes_nothing_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("kind");
        QTest::newRow("all videos hidden: speed") << QList<int>{-20, -5} << int(GraphSpeed);
        QTest::newRow("all videos hidden: distance") << QList<int>{-20} << int(GraphDistance);
        QTest::newRow("all videos hidden: altitude") << QList<int>{-20} << int(GraphAltitude);
        QTest::newRow("no points at all: speed") << QList<int>{0, 0} << int(GraphSpeed);
        QTest::newRow("no points at all: satellites") << QList<int>{0} << int(GraphSatellites);
        QTest::newRow("points without altitude") << QList<int>{20} << int(GraphAltitude);
        QTest::newRow("points without HDOP") << QList<int>{20} << int(GraphHdop);
        QTest::newRow("points without satellites") << QList<int>{20} << int(GraphSatellites);
    }
    void autoscale_without_data_changes_nothing()
    {
        // The statistics of an empty selection keep their start values; a scale made from
        // them (speed 0..-62120) would be saved and leave the next load's graph empty.
        QFETCH(QList<int>, counts);
        QFETCH(int, kind);
        load_points(counts);
        // Computed from the table, unlike in autoscale, so the start values of the statistics
        // reach autoscale_range just as they are left for such a selection.
        compute_global_stats();
        GraphRange range{7.0, 9.0, 3};
        QVERIFY(!autoscale_range(kind, 0.621371, 1.0, &range));
        QCOMPARE(range.yMin, 7.0);
        QCOMPARE(range.yMax, 9.0);
        QCOMPARE(range.yTicks, 3);
    }

    // Keys 1 and 2 move the maximum by a step that depends on the graph: 50 - 5 = 45 for speed,
    // 1000 + 500 = 1500 for altitude. The result is clamped: 7 - 5 = 2 is raised to 5. Keys 3 and
    // 4 keep the ticks within 2..10. A key stopped at a limit still reports Axis. The time keys
    // leave the range alone and return a change in seconds.
    void axis_keys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("yMax");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("bias");
        QTest::addColumn<double>("newYMax");
        QTest::addColumn<int>("newTicks");
        const int none = int(AxisKeyEffect::None), axis = int(AxisKeyEffect::Axis),
                  time = int(AxisKeyEffect::TimeBias);
        QTest::newRow("1 on speed at 7 stops at the floor 5")
            << int(GraphSpeed) << int(Qt::Key_1) << 7.0 << 4 << axis << 0 << 5.0 << 4;
        QTest::newRow("1 on speed at 50")
            << int(GraphSpeed) << int(Qt::Key_1) << 50.0 << 4 << axis << 0 << 45.0 << 4;
        QTest::newRow("2 on HDOP at 19.8 stops at the cap 20")
            << int(GraphHdop) << int(Qt::Key_2) << 19.8 << 4 << axis << 0 << 20.0 << 4;
        QTest::newRow("2 on altitude") << int(GraphAltitude) << int(Qt::Key_2) << 1000.0 << 4 << axis << 0
                                       << 1500.0 << 4;
        QTest::newRow("3 at 2 ticks stays")
            << int(GraphDistance) << int(Qt::Key_3) << 10.0 << 2 << axis << 0 << 10.0 << 2;
        QTest::newRow("4 at 10 ticks stays")
            << int(GraphDistance) << int(Qt::Key_4) << 10.0 << 10 << axis << 0 << 10.0 << 10;
        QTest::newRow("4 adds a tick") << int(GraphSatellites) << int(Qt::Key_4) << 10.0 << 5 << axis << 0 << 10.0
                                       << 6;
        QTest::newRow(", one second back")
            << int(GraphBearing) << int(Qt::Key_Comma) << 10.0 << 4 << time << -1 << 10.0 << 4;
        QTest::newRow(". one second on")
            << int(GraphBearing) << int(Qt::Key_Period) << 10.0 << 4 << time << 1 << 10.0 << 4;
        QTest::newRow("/ ten seconds on")
            << int(GraphSpeed) << int(Qt::Key_Slash) << 10.0 << 4 << time << 10 << 10.0 << 4;
        QTest::newRow("M ten seconds back")
            << int(GraphSpeed) << int(Qt::Key_M) << 10.0 << 4 << time << -10 << 10.0 << 4;
        QTest::newRow("A autoscale") << int(GraphBearing) << int(Qt::Key_A) << 10.0 << 4
                                     << int(AxisKeyEffect::Autoscale) << 0 << 10.0 << 4;
        QTest::newRow("G geotag") << int(GraphHdop) << int(Qt::Key_G) << 10.0 << 4 << int(AxisKeyEffect::Geotag)
                                  << 0 << 10.0 << 4;
        QTest::newRow("other key") << int(GraphSpeed) << int(Qt::Key_X) << 10.0 << 4 << none << 0 << 10.0 << 4;
        QTest::newRow("G-forces: 1 ignored")
            << int(GraphGforce) << int(Qt::Key_1) << 1.0 << 6 << none << 0 << 1.0 << 6;
        QTest::newRow("G-forces: , ignored")
            << int(GraphGforce) << int(Qt::Key_Comma) << 1.0 << 6 << none << 0 << 1.0 << 6;
        QTest::newRow("G-forces: G ignored")
            << int(GraphGforce) << int(Qt::Key_G) << 1.0 << 6 << none << 0 << 1.0 << 6;
        // A kind of -1 leaves the range untouched and reports no effect, even for a key that other
        // graphs use.
        QTest::newRow("no graph") << -1 << int(Qt::Key_1) << 10.0 << 4 << none << 0 << 10.0 << 4;
    }
    void axis_keys()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        QFETCH(double, yMax);
        QFETCH(int, ticks);
        QFETCH(int, effect);
        QFETCH(int, bias);
        QFETCH(double, newYMax);
        QFETCH(int, newTicks);
        GraphRange range{3.0, yMax, ticks};
        const AxisKeyResult r = apply_axis_key(kind, key, &range);
        QCOMPARE(int(r.effect), effect);
        QCOMPARE(r.timeBiasDelta, bias);
        QCOMPARE(range.yMax, newYMax);
        QCOMPARE(range.yTicks, newTicks);
        QCOMPARE(range.yMin, 3.0); // key 1 never looks at the minimum
    }

    // The calls depend on each other through held: at a speed above 3 the new bearing is stored,
    // otherwise the stored one comes back. Negative bearings are wrapped, -90 + 360 = 270.
    // Changing the order of the lines changes the expected values.
    void held_bearing_stays_while_standing()
    {
        double held = 0.0;
        QCOMPARE(held_bearing(&held, 2.0, 90.0), 0.0); // never moved yet: 0
        QCOMPARE(held_bearing(&held, 3.5, -90.0), 270.0);
        QCOMPARE(held_bearing(&held, 3.0, 45.0), 270.0); // 3.0 is standing
        QCOMPARE(held_bearing(&held, 0.0, 10.0), 270.0);
        QCOMPARE(held_bearing(&held, 40.0, 10.0), 10.0);
    }

    // The class follows from (level - lowest) / range: 1.02 gives 0.01, 2.0 gives 0.5, 2.6 gives
    // 0.8 and 3.2 gives 1.1. The upper limit belongs to the lower class, so 0.5 is still green and
    // 0.8 still yellow. 0 itself, values above 1 and a range of 0 give -1 for no marker.
    void audio_level_class_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("range");
        QTest::addColumn<int>("cls");
        // Levels from 1.0 over a range of 2.0.
        QTest::newRow("lowest level: none") << 1.0 << 2.0 << -1;
        QTest::newRow("just above: green") << 1.02 << 2.0 << 0;
        QTest::newRow("0.5 exactly: green") << 2.0 << 2.0 << 0;
        QTest::newRow("0.8 exactly: yellow") << 2.6 << 2.0 << 1;
        QTest::newRow("top: red") << 3.0 << 2.0 << 2;
        QTest::newRow("above the range: none") << 3.2 << 2.0 << -1;
        QTest::newRow("range 0: none") << 1.0 << 0.0 << -1;
    }
    void audio_level_class()
    {
        QFETCH(double, level);
        QFETCH(double, range);
        QFETCH(int, cls);
        QCOMPARE(::audio_level_class(level, 1.0, range), cls);
    }

    // The share of the duration times the point count, plus 2: 30 / 60 * 60 + 2 = 32. A duration
    // of 0 or below cannot be divided by and gives -1.
    void audio_marker_point_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<float>("duration");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("point");
        QTest::newRow("30 s into a 60 s video of 60 points") << 30.0 << 60.0f << 60 << 32;
        QTest::newRow("start") << 0.0 << 60.0f << 60 << 2;
        QTest::newRow("duration 0") << 30.0 << 0.0f << 60 << -1;
        QTest::newRow("duration unknown") << 30.0 << -1.0f << 60 << -1;
    }
    void audio_marker_point()
    {
        QFETCH(double, seconds);
        QFETCH(float, duration);
        QFETCH(int, points);
        QFETCH(int, point);
        QCOMPARE(::audio_marker_point(seconds, duration, points), point);
    }

    // A step lands 2 s before its event, so events are compared by landing place: 30 lands at 28,
    // and from 28 the next step must go beyond it. Going back from 17 in video 2 passes over 20,
    // which lands at 18, and reaches video 0. Events close together are one step; forwards it is
    // named by its first event, 20, and backwards by its last, 20.02.
    void audio_peaks_data()
    {
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("block");
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("foundBlock");
        QTest::addColumn<double>("foundTime");
        // Videos of 60 s: 0 events at 1.5 and 30; 1 hidden with an event at 10; 2 events at
        // 20, 20.02 (one bang) and 40; 3 without events.
        QTest::newRow("next at the start: 1.5 s lands here already") << true << 0 << 0.0 << 0 << 30.0;
        QTest::newRow("next from a hidden video") << true << 1 << 0.0 << 2 << 20.0;
        QTest::newRow("next after landing on 30 moves on") << true << 0 << 28.0 << 2 << 20.0;
        QTest::newRow("next skips the hidden video") << true << 0 << 40.0 << 2 << 20.0;
        QTest::newRow("next twice: the bang's run is one step") << true << 2 << 18.0 << 2 << 40.0;
        QTest::newRow("next after the last event") << true << 2 << 39.0 << -1 << 0.0;
        QTest::newRow("previous from the next video") << false << 2 << 5.0 << 0 << 30.0;
        QTest::newRow("previous skips the hidden video") << false << 2 << 17.0 << 0 << 30.0;
        QTest::newRow("previous while playing past an event") << false << 2 << 21.0 << 2 << 20.02;
        QTest::newRow("previous after landing on 40") << false << 2 << 38.0 << 2 << 20.02;
        QTest::newRow("previous before the first") << false << 0 << 0.0 << -1 << 0.0;
        QTest::newRow("from a video without events") << false << 3 << 10.0 << 2 << 40.0;
    }
    void audio_peaks()
    {
        QFETCH(bool, next);
        QFETCH(int, block);
        QFETCH(double, position);
        QFETCH(int, foundBlock);
        QFETCH(double, foundTime);
        load_events({60, 60, 60, 60}, {{0, 1.5}, {0, 30}, {1, 10}, {2, 20}, {2, 20.02}, {2, 40}}, {1});
        const AudioPeak peak = next ? next_audio_peak(block, position) : previous_audio_peak(block, position);
        // A foundBlock of -1 in the table stands for no event. The block must then be -1 too,
        // while the time is left unchecked.
        QCOMPARE(peak.found, foundBlock >= 0);
        QCOMPARE(peak.block, foundBlock);
        if (peak.found)
            QCOMPARE(peak.time, foundTime);
    }

    // The 2 s come off before the division by the time-lapse factor, (30 - 2) / 2 = 14 s, which is
    // the other way round than in click_position. For the event at 1.5 s the result would be
    // negative and becomes 0.
    void audio_peak_landing()
    {
        load_events({60}, {{0, 1.5}, {0, 30}}, {});
        QCOMPARE(audio_peak_position_ms({true, 0, 1.5}), qint64(0));
        QCOMPARE(audio_peak_position_ms({true, 0, 30.0}), qint64(28000));
        blocks[0].timeLapseFactor = 2;
        QCOMPARE(audio_peak_position_ms({true, 0, 30.0}), qint64(14000));
    }

    void audio_peaks_with_unknown_durations()
    {
        // Durations 0 and -1 do not move later videos before earlier ones.
        load_events({-1, 0, 60}, {{0, 5}, {2, 5}}, {});
        // The event at 5 s lands at 3 s, behind position 10, and video 1 has no events, so video 2
        // is next.
        const AudioPeak peak = next_audio_peak(0, 10.0);
        QVERIFY(peak.found);
        QCOMPARE(peak.block, 2);
        // Indexes just outside the table, -1 and kMaxBlocks, find nothing.
        QVERIFY(!next_audio_peak(-1, 0.0).found);
        QCOMPARE(previous_audio_peak(2, 0.0).block, 0);
        QVERIFY(!previous_audio_peak(kMaxBlocks, 0.0).found);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(GraphMathTest)
#include "tst_graph_math.moc"
