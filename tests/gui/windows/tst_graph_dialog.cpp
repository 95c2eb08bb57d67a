// The graph window over a small load: the optional tabs, the frame and the curves in the
// scene, the cursor following forced ticks, "No Data" on a video without points, the axis
// keys, autoscale and the audio-event markers.
// With KORVANE_GRAPH_SHOTS naming a folder, pictures of the window with the cursor at two
// places are written there.

#include "configuration.h"
#include "graph_dialog.h"
#include "graph_math.h"
#include "play_order.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "video_selection.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtMath>
#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// Three videos of GPS points (the middle one without any) and one of audio events.
void load_track()
{
    // Starts from emptied tables, because load_track() is called again by later tests and must
    // give the same load each time.
    reset_movie_blocks(config.speedFactor);
    // The event arrays below are made with new on each call, so the ones from an earlier load are
    // released first.
    free_audio_arrays();
    nBlocks = 3;
    const int counts[3] = {1200, 0, 1800};
    for (int i = 0; i < 3; ++i) {
        MovieBlock &b = blocks[i];
        b.nPoints = counts[i];
        // One point per second makes the count the length in seconds; the video without points
        // still gets a length of 60.
        b.duration = counts[i] > 0 ? counts[i] : 60.0f;
        b.hasAlt = b.hasHdop = b.hasSats = b.hasGforce = counts[i] > 0;
        for (int j = 0; j < counts[i]; ++j) {
            // The phase counts 1200 points for each earlier table entry, so the last video begins
            // at 2400 / 300 = 8.0 and its curves differ from those of the first.
            const double t = (i * 1200 + j) / 300.0;
            b.time[j] = 1560000000 + j;
            // Swings between 10 and 110 km/h; the autoscale test relies on that top speed.
            b.speed[j] = float(60 + 50 * qSin(t));
            // The stretch covered in one second, not a running total: at 60 km/h it is about
            // 0.0167 km.
            b.dist[j] = b.speed[j] / 3600.0;
            // Climbs 0.3 degrees a point from -180. The first video ends at 179.7, while the last
            // one passes 360 at point 1200 and jumps back to -180, so the curve also meets a wrap.
            b.bearing[j] = std::fmod(j * 0.3, 360.0) - 180;
            // Runs from -60 to 20 m, so the altitude graph has to cope with values below zero.
            b.alt[j] = -20 + 40 * qCos(t);
            b.hdop[j] = float(1.0 + 0.5 * qSin(3 * t));
            // int() cuts toward zero, which keeps the counts between 6 and 10.
            b.sats[j] = 8 + int(3 * qSin(t));
            b.gforceX[j] = float(0.3 * qSin(7 * t));
            b.gforceY[j] = float(0.2 * qCos(5 * t));
            b.gforceZ[j] = float(1.0 + 0.1 * qSin(11 * t));
        }
    }
    // X and Y get -0.5 to 0.5 and Z gets 0.5 to 1.5, since Z swings around 1 g. All three traces
    // fit inside these limits.
    for (int axis = 0; axis < 3; ++axis) {
        config.gforceMin[axis] = -0.5f + (axis == 2 ? 1.0f : 0.0f);
        config.gforceMax[axis] = 0.5f + (axis == 2 ? 1.0f : 0.0f);
    }
    // Two events in the last video, a quiet one and a loud one.
    MovieBlock &b = blocks[2];
    b.audioEventCount = 2;
    // Seconds into the video; both lie within its 1800.
    b.audioEventTime = new double[2]{300.0, 1500.0};
    b.audioEventLevel = new double[2]{0.3, 1.0};
    b.audioLevelMin = 0.0;
    b.audioLevelRange = 1.0;
    currentBlock = 0;
    // The play order and the statistics are worked out from the blocks, so they come after
    // everything is filled in.
    rebuild_play_order();
    compute_global_stats();
}

// Collects the items of one type, subclasses included. The scene keeps ownership, so the pointers
// hold only until a redraw or a tick removes the items.
template <typename T> QList<T *> items_of(QGraphicsScene *scene)
{
    QList<T *> found;
    for (QGraphicsItem *item : scene->items())
        if (auto *t = dynamic_cast<T *>(item))
            found << t;
    return found;
}

// The dashed red cursor line; null when there is none.
QGraphicsLineItem *cursor_line(QGraphicsScene *scene)
{
    // The cursor is known by its pen alone, so the colour and the dash style must both match.
    for (QGraphicsLineItem *line : items_of<QGraphicsLineItem>(scene))
        if (line->pen().color() == Qt::red && line->pen().style() == Qt::DashLine)
            return line;
    return nullptr;
}

QStringList texts(QGraphicsScene *scene)
{
    QStringList all;
    for (QGraphicsSimpleTextItem *t : items_of<QGraphicsSimpleTextItem>(scene))
        all << t->text();
    return all;
}

QStringList tab_texts(QTabWidget *tabs)
{
    QStringList all;
    for (int i = 0; i < tabs->count(); ++i)
        all << tabs->tabText(i);
    return all;
}

} // namespace

// One window and one load serve all the tests. Qt Test runs the slots in the order of their
// declaration, so a test that changes the tabs, the size, the block count or the G-force limits
// puts them back for those after it.
class GraphDialogTest : public QObject
{
    Q_OBJECT

    SettingsSandbox sandbox;
    // Has no parent widget, so this pointer owns it. It is made after the point arrays are
    // allocated and destroyed before they are released.
    std::unique_ptr<graphDialog> win;

    // Does what playback would do at one point: every graph kind gets the same values, whichever
    // tab is in front. The point must be below nPoints, except in a video without points, where
    // nothing is read from the arrays and zeros and a fixed date are sent.
    void tick(int block, int point)
    {
        const MovieBlock &b = blocks[block];
        const QDateTime when = QDateTime::fromSecsSinceEpoch(b.nPoints ? b.time[point] : 1560000000);
        for (int kind = 0; kind < kGraphKindCount; ++kind)
            win->update_graph_cursor(kind, block, point, when, b.nPoints ? b.sats[point] : 0,
                                     b.nPoints ? b.alt[point] : 0, 12.5, b.nPoints ? b.bearing[point] : 0,
                                     b.nPoints ? b.speed[point] * config.speedFactor : 0,
                                     b.nPoints ? b.hdop[point] : 0, 0.1f, -0.2f, 1.0f);
    }

    QGraphicsScene *scene(int kind) const { return win->axis(kind).scene; }

private slots:
    void initTestCase()
    {
        QVERIFY(sandbox.isValid());
        // load_track() writes straight into these arrays, so they must exist before it runs.
        QCOMPARE(allocate_all_point_arrays(), -1);
        // Comes before load_track(), which reads the speed factor and sets the G-force limits in
        // this same config.
        config = Configuration();
        load_track();
        win.reset(new graphDialog(nullptr));
        win->resize(760, 460);
        win->show();
        // The sizes compared later come from the laid-out view, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
    }
    void cleanupTestCase()
    {
        win.reset();
        free_audio_arrays();
        release_point_arrays();
    }

    void optional_tabs()
    {
        // The flags stand for altitude, HDOP, satellites and G-forces, in that order; speed,
        // distance and bearing stay whatever they say.
        win->set_graph_tabs(false, false, false, true);
        QCOMPARE(tab_texts(win->tabWidget), (QStringList{"Speed", "Distance", "Bearing", "G-Forces"}));
        win->set_graph_tabs(true, true, true, true);
        QCOMPARE(tab_texts(win->tabWidget),
                 (QStringList{"Speed", "Distance", "Bearing", "G-Forces", "Altitude", "HDOP", "Sat Count"}));
        win->set_graph_tabs(true, false, true, false);
        QCOMPARE(tab_texts(win->tabWidget), (QStringList{"Speed", "Distance", "Bearing", "Altitude", "Sat Count"}));
        // With G-Forces and HDOP gone, Sat Count sits at index 4, so the kind has to come from the
        // tab itself and not from its position.
        win->set_current_tab(4);
        QCOMPARE(win->current_graph_kind(), int(GraphSatellites));
        // Later tests pass a graph kind as the tab index, which is right only while all seven tabs
        // are there.
        win->set_graph_tabs(true, true, true, true);
        win->set_current_tab(0);
        QCOMPARE(win->current_graph_kind(), int(GraphSpeed));
    }

    void frame_curve_and_cursor_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        // The labels below stand in the order of the graph kinds, as the kind is their index.
        for (int kind = 0; kind < kGraphKindCount; ++kind)
            QTest::newRow(qPrintable(QString::number(kind))) << kind << QStringList{"Speed (mph)",
                                                                                    "Distance (miles)",
                                                                                    "Bearing (Degrees)",
                                                                                    "Relative G-Force",
                                                                                    "Altitude (ft)",
                                                                                    "HDOP",
                                                                                    "Count"}[kind];
    }
    void frame_curve_and_cursor()
    {
        QFETCH(int, kind);
        QFETCH(QString, label);
        win->set_current_tab(kind);
        QCOMPARE(win->current_graph_kind(), kind);
        QGraphicsScene *s = scene(kind);
        QVERIFY(s);
        const GraphAxis &a = win->axis(kind);
        // The margins left and right of the plot take 100 pixels together.
        QCOMPARE(a.plotWidth, double(a.view->width() - 100));
        QVERIFY(texts(s).contains(label));
        // The curve: a few paths, not one item per point (G-forces: three traces).
        const QList<QGraphicsPathItem *> paths = items_of<QGraphicsPathItem>(s);
        QVERIFY(!paths.isEmpty());
        QVERIFY(paths.size() < 200);
        for (QGraphicsPathItem *p : paths) {
            const QRectF r = p->path().boundingRect();
            // The curve must stay inside the frame; the 0.01 allows for rounding in the
            // coordinates.
            QVERIFY(r.left() >= a.plotLeft - 0.01 && r.right() <= a.plotLeft + a.plotWidth + 0.01);
            QVERIFY(r.top() >= a.plotTop - 0.01 && r.bottom() <= a.plotTop + a.plotHeight + 0.01);
        }
        QCOMPARE(win->audio_markers().size(), 2);
        // All videos share one axis: 1200 + 0 + 1800 = 3000 points across the plot.
        QCOMPARE(a.xScale, a.plotWidth / 3000);

        tick(0, 300);
        QGraphicsLineItem *line = cursor_line(s);
        QVERIFY(line);
        QCOMPARE(line->line().x1(), a.plotLeft + 300 * a.xScale);
        tick(2, 600);
        line = cursor_line(s);
        QVERIFY(line);
        // Point 600 of the last video comes after the 1200 points of the first and none of the
        // second, hence 1800.
        QCOMPARE(line->line().x1(), a.plotLeft + 1800 * a.xScale);
        // The old cursor went with its tick.
        int cursors = 0;
        for (QGraphicsLineItem *l : items_of<QGraphicsLineItem>(s))
            cursors += l->pen().color() == Qt::red && l->pen().style() == Qt::DashLine;
        QCOMPARE(cursors, 1);
        QVERIFY(!texts(s).contains("No Data"));
    }

    void no_data_on_a_video_without_points()
    {
        win->set_current_tab(0);
        // Video 1 is the one without points; the tick after it, on a video with points, must take
        // the text away again.
        tick(1, 0);
        QVERIFY(texts(scene(0)).contains("No Data"));
        tick(0, 10);
        QVERIFY(!texts(scene(0)).contains("No Data"));
    }

    void nothing_loaded_cursor_at_left_edge()
    {
        const int saved = nBlocks;
        // With no blocks there are no points to divide the width by; the scale has to come out as
        // 0, which leaves the cursor at the left edge.
        nBlocks = 0;
        win->redraw_speed_graph();
        const GraphAxis &a = win->axis(0);
        QCOMPARE(a.xScale, 0.0);
        QVERIFY(items_of<QGraphicsPathItem>(scene(0)).isEmpty());
        win->update_graph_cursor(0, 0, 0, QDateTime::currentDateTime(), 0, 0, 0, 0, 0, 0, 0, 0, 0);
        QGraphicsLineItem *line = cursor_line(scene(0));
        QVERIFY(line);
        QCOMPARE(line->line().x1(), a.plotLeft);
        // The block data was never touched, so putting the count back and redrawing restores the
        // graph.
        nBlocks = saved;
        win->redraw_speed_graph();
    }

    void equal_range_and_constant_gforces_stay_finite()
    {
        // Lowest and highest value are the same, so a plain height / (max - min) would divide by
        // zero.
        win->draw_graph_frame(GraphSpeed, 4, 50.0, 50.0);
        win->draw_graph_curve(GraphSpeed);
        QVERIFY(qIsFinite(win->axis(0).yScale));
        for (int axis = 0; axis < 3; ++axis)
            config.gforceMin[axis] = config.gforceMax[axis] = 0.0f;
        win->set_current_tab(GraphGforce);
        for (QGraphicsPathItem *p : items_of<QGraphicsPathItem>(scene(GraphGforce)))
            QVERIFY(qIsFinite(p->path().boundingRect().top()));
        // Brings back the G-force limits that were set to zero above.
        load_track();
        win->set_current_tab(0);
    }

    void axis_keys_and_autoscale()
    {
        win->set_current_tab(GraphSpeed);
        // A known start for the keys: from a top of 7, key 1 steps down to 5.
        win->draw_graph_frame(GraphSpeed, 4, 0.0, 7.0);
        QTest::keyClick(win.get(), Qt::Key_1);
        QCOMPARE(win->axis(0).yMax, 5.0);
        QCOMPARE(config.graphMax[GraphSpeed], 5.0);
        QTest::keyClick(win.get(), Qt::Key_4);
        QCOMPARE(config.graphTicks[GraphSpeed], 5);
        QTest::keyClick(win.get(), Qt::Key_A);
        QCOMPARE(win->axis(0).yMax, 70.0); // 110 km/h = 68.4 mph
        QCOMPARE(win->axis(0).yTicks, 5);

        const int bias = config.timeBias;
        win->set_current_tab(GraphGforce);
        // On the G-force tab none of these keys may shift the time bias; on the bearing tab below,
        // the period key adds one.
        for (int key : {Qt::Key_Comma, Qt::Key_Period, Qt::Key_Slash, Qt::Key_M, Qt::Key_1, Qt::Key_A})
            QTest::keyClick(win.get(), Qt::Key(key));
        QCOMPARE(config.timeBias, bias);
        win->set_current_tab(GraphBearing);
        QTest::keyClick(win.get(), Qt::Key_Period);
        QCOMPARE(config.timeBias, bias + 1);

        // Negative altitudes are drawn above the bottom line.
        win->set_current_tab(GraphAltitude);
        win->autoscale_slot();
        QCOMPARE(win->axis(GraphAltitude).yMin, -200.0); // -60 m = -196.9 ft
        win->set_current_tab(0);
    }

    void click_to_go_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("point"); // global point under the click; < 0: left margin
        QTest::addColumn<int>("order");    // play-order position made current; -7: unchanged
        QTest::newRow("first video") << true << 600.0 << 0;
        // Global point 1500 is point 300 of the last video. The empty video takes no width on the
        // axis but keeps its place in the play order, so the position is 2 and not 1.
        QTest::newRow("second video with points (third in the order)") << true << 1500.0 << 2;
        QTest::newRow("left margin") << true << -1.0 << -7;
        QTest::newRow("switched off") << false << 600.0 << -7;
    }
    void click_to_go()
    {
        QFETCH(bool, enabled);
        QFETCH(double, point);
        QFETCH(int, order);
        win->set_current_tab(0);
        config.clickToGoGraph = enabled;
        // No play-order position is -7, so an untouched value can be told from a move to any
        // video, the first included.
        currentMBlock = -7;
        const GraphAxis &a = win->axis(0);
        const QPointF scenePos(point < 0 ? a.plotLeft / 2 : a.plotLeft + point * a.xScale,
                               a.plotTop + a.plotHeight / 2);
        // mouseClick() wants whole viewport pixels, so the scene position is converted and
        // rounded; the chosen points lie far enough from the video borders for that not to matter.
        QTest::mouseClick(a.view->viewport(), Qt::LeftButton, Qt::NoModifier, a.view->mapFromScene(scenePos));
        QCOMPARE(int(currentMBlock), order);
        config.clickToGoGraph = true;
    }

    void audio_group_and_label()
    {
        // A negative count gives the plain button text; otherwise the text holds the count and the
        // threshold, with the singular for 1.
        win->set_audio_events_label(-1);
        QCOMPARE(win->findAudioEventsBtn->text(), QStringLiteral("Find Audio Events"));
        config.threshold = 7;
        win->set_audio_events_label(1);
        QCOMPARE(win->findAudioEventsBtn->text(), QStringLiteral("1 Audio Event Detected at Threshold 7"));
        win->set_audio_events_label(12);
        QCOMPARE(win->findAudioEventsBtn->text(), QStringLiteral("12 Audio Events Detected at Threshold 7"));
        win->set_audio_controls_disabled(true);
        QVERIFY(!win->thresholdSpinBox->isEnabled());
        win->set_audio_controls_disabled(false);
        QVERIFY(win->nextPeakBtn->isEnabled());
        win->show_hide_audio_slot();
        // isHidden() tells whether the group itself was hidden, whatever the state of its parents.
        QVERIFY(win->audioGroup->isHidden());
        QVERIFY(!config.showAudioWidgets);
        win->show_audio_group();
        QVERIFY(!win->audioGroup->isHidden());
    }

    // At its least height (and its form's width), with the audio controls shown, every graph
    // keeps its texts whole and apart: title, tick labels, axis label, date and "No Data" (a
    // video without points).
    void readable_at_its_smallest_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {int(GraphSpeed), int(GraphGforce), int(GraphHdop)})
            QTest::newRow(qPrintable(QString::number(kind))) << kind;
    }
    void readable_at_its_smallest()
    {
        QFETCH(int, kind);
        // As many ticks as autoscale gives (the G-forces have their own).
        if (kind != GraphGforce)
            config.graphTicks[kind] = 5;
        win->set_graph_tabs(true, true, true, true);
        // Goes to another tab first, so that choosing the tested one after the resize is a real
        // change of tab.
        win->set_current_tab(kind == 0 ? 1 : 0);
        win->show_audio_group();
        const QSize smallest(580, win->minimumHeight());
        win->resize(smallest);
        // A resize may arrive late through the event loop, so the size is waited for before
        // anything is measured.
        QTRY_COMPARE(win->size(), smallest);
        win->set_current_tab(kind);
        tick(1, 0);
        QGraphicsScene *s = scene(kind);
        QVERIFY(texts(s).contains("No Data"));
        QList<QGraphicsSimpleTextItem *> shown;
        for (QGraphicsSimpleTextItem *t : items_of<QGraphicsSimpleTextItem>(s))
            if (!t->text().isEmpty())
                shown << t;
        for (int i = 0; i < shown.size(); ++i) {
            const QRectF r = shown[i]->sceneBoundingRect();
            QVERIFY2(s->sceneRect().contains(r), qPrintable(shown[i]->text()));
            // Starting at i + 1 checks each pair once and never a text against itself. Rectangles
            // that merely touch do not count as intersecting.
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!r.intersects(shown[j]->sceneBoundingRect()),
                         qPrintable(shown[i]->text() + " / " + shown[j]->text()));
        }
        win->resize(760, 460);
        QTRY_COMPARE(win->size(), QSize(760, 460));
    }

    void pictures()
    {
        const QString folder = qEnvironmentVariable("KORVANE_GRAPH_SHOTS");
        if (folder.isEmpty())
            QSKIP("KORVANE_GRAPH_SHOTS not set");
        // Earlier tests changed ticks, ranges and the time bias; the pictures start from default
        // settings and a fresh load.
        config = Configuration();
        load_track();
        win->set_graph_tabs(true, true, true, true);
        const struct {
            int kind, block, point;
            const char *name;
        } shots[] = {{GraphSpeed, 0, 400, "graph_speed_1.png"},
                     {GraphSpeed, 2, 1100, "graph_speed_2.png"},
                     {GraphGforce, 0, 900, "graph_gforce.png"},
                     {GraphAltitude, 2, 200, "graph_altitude.png"}};
        for (const auto &s : shots) {
            win->set_current_tab(s.kind);
            // The altitudes go below zero, so the range is fitted to them before the picture is
            // taken.
            if (s.kind == GraphAltitude)
                win->autoscale_slot();
            tick(s.block, s.point);
            QTest::qWait(100);
            // save() does not create the folder; if it is missing the test fails here.
            QVERIFY(win->grab().save(QDir(folder).filePath(QLatin1String(s.name))));
        }
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its generated moc code has to be included
// at the end.
QTEST_MAIN(GraphDialogTest)
#include "tst_graph_dialog.moc"
