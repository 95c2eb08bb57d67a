// The desk under a real window manager: the companion windows moving in step with the main
// window, "Clean Up", "Reset All Window Positions" and the dashboard built again in the other
// orientation. The offscreen platform cannot move windows, so this test runs on a virtual X
// display (ctest starts it through xvfb-run) and starts openbox there itself (the shared
// DeskWindowManager); without either it skips.

#include "cleanup_layout.h"
#include "configuration.h"
#include "control_center_dialog.h"
#include "data_dialog.h"
#include "default_placement.h"
#include "desk_window_manager.h"
#include "fresh_window_fixture.h"
#include "graph_dialog.h"
#include "mainwindow.h"
#include "map_dialog.h"
#include "qc_gauge_items.h"
#include "qc_gauge_widget.h"
#include "screen_areas.h"
#include "shared_tables.h"
#include "ui_mainwindow.h"
#include "window_pointers.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// The window manager answers within milliseconds on an idle machine and within seconds on a
// busy one.
constexpr int kWmTimeoutMs = 15000;

QString rect_text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The place the window system last reported for each watched window: the top left of its
// client area. The program's own moves change a widget's geometry at once; the window manager
// reports each a while later, on a busy machine after the program has moved on.
class ReportedPlaces : public QObject
{
public:
    // Starts watching a shown window, taken to be where its geometry says.
    void watch(QWidget *w)
    {
        QWindow *handle = w->windowHandle();
        if (!handle || places_.contains(handle))
            return;
        places_.insert(handle, w->geometry().topLeft());
        handle->installEventFilter(this);
        connect(handle, &QObject::destroyed, this, [this, handle] { places_.remove(handle); });
    }
    // Whether the window system has reported the place the window's geometry holds.
    bool reported(const QWidget *w) const
    {
        const auto it = places_.constFind(w->windowHandle());
        return it != places_.cend() && *it == w->geometry().topLeft();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move && event->spontaneous())
            places_[static_cast<QWindow *>(watched)] = static_cast<QMoveEvent *>(event)->pos();
        return false;
    }

private:
    QHash<QWindow *, QPoint> places_;
};

QcNeedleItem *needle_of(dataDialog *dashboard)
{
    for (QcItem *item : dashboard->findChild<QcGaugeWidget *>()->items())
        if (auto *needle = qobject_cast<QcNeedleItem *>(item))
            return needle;
    return nullptr;
}

} // namespace

class WindowDeskTest : public FreshWindowFixture
{
    Q_OBJECT

private:
    DeskWindowManager windowManager;
    ReportedPlaces reportedPlaces;

    Ui_MainWindow *ui() const { return window->form(); }

    QList<QWidget *> companions() const { return {dataWin, mapWin, graphWin, controlCenterWin}; }

    void set_lock(bool on)
    {
        ui()->arrangeWindowsAction->setChecked(on);
        window->sync_windows_slot();
        QCOMPARE(config.syncWindows, on);
    }

    // Shows every window and waits until the window manager has framed each; the title of
    // a window it never framed, or an empty text.
    QString show_all_framed()
    {
        window->show();
        for (QWidget *w : companions())
            w->show();
        const QList<QWidget *> all = companions() << window.get();
        for (QWidget *w : all) {
            if (!QTest::qWaitFor([w] { return framed_by_window_manager(w); }, kWmTimeoutMs / 3)
                && w->windowHandle()->isExposed()) {
                // Mapped, so framed; but Qt reads a frame again only when the window manager
                // reports a changed geometry, and a window shown again where it was hidden may
                // get none: Qt keeps the frame it read while the window was unmapped (none). A
                // move of one pixel gets a report.
                syncMoveGuard = true;
                w->move(w->pos() + QPoint(0, 1));
                syncMoveGuard = false;
            }
            if (!QTest::qWaitFor([w] { return framed_by_window_manager(w); }, kWmTimeoutMs))
                return w->windowTitle() + QStringLiteral(" was not framed: ") + rect_text(w->frameGeometry());
            reportedPlaces.watch(w);
        }
        settle();
        return QString();
    }

    struct Placed {
        QWidget *w;
        int row;
    };
    // Every frame, the window manager's borders included, lies on the screen and beside the
    // others, none over another's frame.
    void verify_placed_side_by_side(const Placed (&places)[5]) const
    {
        const QRect avail = available_area_of(window.get());
        const auto side_by_side = [&] {
            for (const Placed &a : places) {
                if (!avail.contains(a.w->frameGeometry()))
                    return false;
                for (const Placed &b : places)
                    if (a.w != b.w && a.w->frameGeometry().intersects(b.w->frameGeometry()))
                        return false;
            }
            return true;
        };
        if (QTest::qWaitFor(side_by_side, kWmTimeoutMs))
            return;
        QStringList frames;
        for (const Placed &p : places)
            frames << p.w->windowTitle() + " " + rect_text(p.w->frameGeometry());
        QVERIFY2(false, qPrintable(frames.join(", ") + " in " + rect_text(avail)));
    }

    // Waits until the window system has reported the place of every shown window: no move
    // of the program's is still on its way to the window manager or back.
    bool all_places_reported() const
    {
        const QList<QWidget *> all = companions() << window.get();
        return QTest::qWaitFor(
            [&] {
                return std::all_of(all.cbegin(), all.cend(),
                                   [&](QWidget *w) { return !w->isVisible() || reportedPlaces.reported(w); });
            },
            kWmTimeoutMs);
    }

    void settle() const { wait_until_settled(companions() << window.get()); }

    // Moves a window and waits until the window manager has placed it there and said so (the
    // widget's geometry alone changes at once).
    bool move_and_wait(QWidget *w, const QPoint &framePos) const
    {
        w->move(framePos);
        return QTest::qWaitFor(
            [&] { return w->frameGeometry().topLeft() == framePos && reportedPlaces.reported(w); }, kWmTimeoutMs);
    }

private slots:
    void initTestCase()
    {
        const QString why = windowManager.start();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));

        QStandardPaths::setTestModeEnabled(true);
        // An empty settings store: the first start.
        open_fresh_window();
        mainWin = window.get();
        QVERIFY(!config.dashboardVertical);
        // The main window's first show is a first run's too.
        const QString unframed = show_all_framed();
        QVERIFY2(unframed.isEmpty(), qPrintable(unframed));
        // On a first run every show would put a companion window back at its default place.
        firstRun = false;
    }

    void cleanupTestCase()
    {
        if (window)
            close_fresh_window();
        windowManager.stop();
    }

    // The first run puts each window's frame, title bar included, at its default place:
    // X11 takes a position given before the window is framed as the client's.
    void first_run_places_the_frames_at_their_rows()
    {
        const Placed places[] = {{window.get(), PlacementMainWindow},
                                 {dataWin, PlacementDashboard},
                                 {mapWin, PlacementMap},
                                 {graphWin, PlacementGraph},
                                 {controlCenterWin, PlacementControlCenter}};
        const QRect avail = available_area_of(window.get());
        for (const auto &p : places) {
            const QPoint row(defaultPlacementTable[p.row][0], defaultPlacementTable[p.row][1]);
            QTRY_COMPARE_WITH_TIMEOUT(p.w->frameGeometry().topLeft(), row, kWmTimeoutMs);
            // The whole frame is on the screen, and the row leaves the window the height it needs.
            QVERIFY2(avail.contains(p.w->frameGeometry()),
                     qPrintable(p.w->windowTitle() + ": " + rect_text(p.w->frameGeometry()) + " outside "
                                + rect_text(avail)));
            QVERIFY2(p.w->minimumHeight() <= defaultPlacementTable[p.row][3], qPrintable(p.w->windowTitle()));
        }
        verify_placed_side_by_side(places);
    }

    // With the lock on, every other window follows the main window by the same distance (a
    // hidden one too, and it comes back there when shown); with the lock off, none moves.
    void windows_move_in_step_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("lock on") << true;
        QTest::newRow("lock off") << false;
    }
    void windows_move_in_step()
    {
        QFETCH(bool, locked);
        const QString unframed = show_all_framed();
        QVERIFY2(unframed.isEmpty(), qPrintable(unframed));
        set_lock(false);
        QVERIFY(move_and_wait(window.get(), QPoint(300, 250)));
        controlCenterWin->hide();
        QVERIFY(all_places_reported());
        QMap<QWidget *, QPoint> before;
        for (QWidget *w : companions())
            before[w] = w->pos();

        set_lock(locked);
        const QPoint delta(40, 30);
        QVERIFY(move_and_wait(window.get(), QPoint(300, 250) + delta));
        // Every move the window manager reports has arrived.
        QVERIFY(all_places_reported());
        QCOMPARE(window->pos(), QPoint(300, 250) + delta);
        for (QWidget *w : companions())
            QVERIFY2(w->pos() == before[w] + (locked ? delta : QPoint()),
                     qPrintable(QStringLiteral("%1 at %2,%3, was at %4,%5")
                                    .arg(w->windowTitle())
                                    .arg(w->pos().x())
                                    .arg(w->pos().y())
                                    .arg(before[w].x())
                                    .arg(before[w].y())));

        set_lock(false);
        controlCenterWin->show();
        QTRY_COMPARE_WITH_TIMEOUT(controlCenterWin->pos(), before[controlCenterWin] + (locked ? delta : QPoint()),
                                  kWmTimeoutMs);
    }

    // Clean Up arranges the dashboard and graph window above or below the main window and
    // the control center and map beside it, each where the arithmetic puts it, inside the
    // available area; the lock goes off.
    void clean_up_places_each_window_at_its_target()
    {
        const QString unframed = show_all_framed();
        QVERIFY2(unframed.isEmpty(), qPrintable(unframed));
        set_lock(false);
        // Room for the control center on the left only; wide enough for the dashboard and
        // the graph window with its whole audio row beside it.
        QVERIFY(move_and_wait(window.get(), QPoint(320, 240)));
        const int mainWidth = qMax(1000, dataWin->width() + graphWin->minimumWidth() + 10);
        window->resize(mainWidth, 380);
        QTRY_COMPARE_WITH_TIMEOUT(window->size(), QSize(mainWidth, 380), kWmTimeoutMs);
        controlCenterWin->resize(controlCenterWin->minimumSizeHint().width(), 300);
        // Dashboard below right, control center left and low, the others anywhere.
        QVERIFY(move_and_wait(dataWin, QPoint(900, 760)));
        QVERIFY(move_and_wait(controlCenterWin, QPoint(10, 640)));
        QVERIFY(move_and_wait(graphWin, QPoint(30, 20)));
        QVERIFY(move_and_wait(mapWin, QPoint(1100, 30)));
        settle();
        QVERIFY(controlCenterWin->frameGeometry().width() <= 320);
        set_lock(true);

        CleanupWindows before;
        before.main = window->frameGeometry();
        before.dashboard = dataWin->frameGeometry();
        before.controlCenter = controlCenterWin->frameGeometry();
        before.available = available_area_of(window.get());
        before.graphMinimumHeight = graphWin->minimumHeight() + graphWin->frameGeometry().height()
                                    - graphWin->height();
        const CleanupTargets t = cleanup_targets(before);
        QCOMPARE(int(t.failure), int(CleanupFailure::None));
        QVERIFY(!t.dashboardAbove && !t.dashboardLeft && t.controlCenterLeft && !t.controlCenterTop);

        window->cleanup_windows_slot();
        QVERIFY(!config.syncWindows);
        QVERIFY(!ui()->arrangeWindowsAction->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(dataWin->frameGeometry().topLeft(), t.dashboard, kWmTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(graphWin->frameGeometry(), t.graph, kWmTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(controlCenterWin->frameGeometry().topLeft(), t.controlCenter, kWmTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(mapWin->frameGeometry(), t.map, kWmTimeoutMs);
        QCOMPARE(window->frameGeometry(), before.main);
        for (QWidget *w : companions()) {
            QVERIFY2(w->isVisible(), qPrintable(w->windowTitle()));
            QVERIFY2(before.available.contains(w->frameGeometry()), qPrintable(rect_text(w->frameGeometry())));
            QVERIFY2(!w->frameGeometry().intersects(before.main), qPrintable(w->windowTitle()));
        }
    }

    // A main window too tall for the dashboard above or below: the notice, no window moves,
    // and a vertical dashboard is vertical again afterwards.
    void clean_up_refuses_a_too_tall_main_window()
    {
        const QString unframed = show_all_framed();
        QVERIFY2(unframed.isEmpty(), qPrintable(unframed));
        window->dashboard_vert_slot();
        QTRY_VERIFY_WITH_TIMEOUT(framed_by_window_manager(dataWin), kWmTimeoutMs);
        const QRect avail = available_area_of(window.get());
        QVERIFY(move_and_wait(window.get(), avail.topLeft() + QPoint(200, 100)));
        // At least the window's least width, which the desktop's font decides.
        const QSize tall(qMax(900, window->minimumSizeHint().width()), avail.height() - 200);
        window->resize(tall);
        QTRY_COMPARE_WITH_TIMEOUT(window->size(), tall, kWmTimeoutMs);
        settle();
        QMap<QWidget *, QRect> before;
        for (QWidget *w : {static_cast<QWidget *>(mapWin), static_cast<QWidget *>(graphWin),
                           static_cast<QWidget *>(controlCenterWin)})
            before[w] = w->frameGeometry();

        window->cleanup_windows_slot();
        QTRY_VERIFY_WITH_TIMEOUT(dataWin && dataWin->isVisible(), kWmTimeoutMs);
        QCOMPARE(dataWin->windowTitle(), QStringLiteral("Dashboard "));
        QVERIFY(config.dashboardVertical);
        QVERIFY(!config.syncWindows);
        QMessageBox *notice = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                notice = box;
        QVERIFY(notice);
        QCOMPARE(notice->text(), cleanup_failure_text(CleanupFailure::TooTall));
        QTest::qWait(300);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(it.key()->frameGeometry(), it.value());
        notice->close();
        window->dashboard_horiz_slot();
    }

    // Reset puts every window at its default place (a hidden one too) and turns the lock off.
    void reset_puts_windows_at_their_default_places()
    {
        const QString unframed = show_all_framed();
        QVERIFY2(unframed.isEmpty(), qPrintable(unframed));
        window->dashboard_vert_slot();
        graphWin->hide();
        QVERIFY(move_and_wait(window.get(), QPoint(350, 300)));
        set_lock(true);

        window->reset_windows_slot();
        QVERIFY(!config.syncWindows);
        QCOMPARE(dataWin->windowTitle(), QStringLiteral("Dashboard"));
        QVERIFY(!config.dashboardVertical);
        const auto row = [](int r) {
            return QRect(defaultPlacementTable[r][0], defaultPlacementTable[r][1], defaultPlacementTable[r][2],
                         defaultPlacementTable[r][3]);
        };
        const QRect avail = available_area_of(window.get());
        QCOMPARE(row(PlacementMainWindow).topLeft(), avail.topLeft());
        const Placed places[] = {{window.get(), PlacementMainWindow},
                                 {dataWin, PlacementDashboard},
                                 {mapWin, PlacementMap},
                                 {graphWin, PlacementGraph},
                                 {controlCenterWin, PlacementControlCenter}};
        for (const auto &p : places) {
            const QRect r = row(p.row);
            QVERIFY2(p.w->isVisible(), qPrintable(p.w->windowTitle()));
            QTRY_COMPARE_WITH_TIMEOUT(p.w->frameGeometry().topLeft(), r.topLeft(), kWmTimeoutMs);
            // Within the window's own limits, its frame (borders included) fitted into its cell.
            const QSize decoration = p.w->frameGeometry().size() - p.w->size();
            const QRect frame = frame_fitted_into(
                QRect(r.topLeft(),
                      r.size().expandedTo(p.w->minimumSize()).boundedTo(p.w->maximumSize()) + decoration),
                p.w->minimumSize() + decoration, default_placement_cell(p.row));
            QTRY_COMPARE_WITH_TIMEOUT(p.w->frameGeometry(), frame, kWmTimeoutMs);
        }
        verify_placed_side_by_side(places);
    }

    // Built again in the other orientation, the dashboard is shown, belongs to the main
    // window and starts its needle from the raw speed instead of gliding to it.
    void rebuilt_dashboard_is_shown_with_its_needle_reset()
    {
        const QString unframed = show_all_framed();
        QVERIFY2(unframed.isEmpty(), qPrintable(unframed));
        const QDateTime second = QDateTime::fromSecsSinceEpoch(1700000000);
        // The needle rests at 0 on the old dashboard.
        for (int i = 0; i < 3; ++i)
            dataWin->update_speed_heading(second.addMSecs(100 * i), 0.0f, 0.0);

        const QPointer<dataDialog> old(dataWin);
        window->dashboard_vert_slot();
        QVERIFY(!old);
        QVERIFY(dataWin);
        QVERIFY(dataWin->isVisible());
        QCOMPARE(dataWin->parentWidget(), window.get());
        QCOMPARE(dataWin->windowTitle(), QStringLiteral("Dashboard "));
        QVERIFY(ui()->dashboardVerticalAction->isChecked());
        QVERIFY(!ui()->dashboardHorizontalAction->isChecked());

        // First tick of a new second: the needle holds; the second tick shows the speed
        // itself, where a glide would show a tenth of it.
        dataWin->update_speed_heading(second.addSecs(5), 80.0f, 0.0);
        dataWin->update_speed_heading(second.addSecs(5).addMSecs(100), 80.0f, 0.0);
        QCOMPARE(needle_of(dataWin)->currentValue(), 80.0f);

        window->dashboard_horiz_slot();
        QVERIFY(dataWin && dataWin->isVisible());
        QCOMPARE(dataWin->windowTitle(), QStringLiteral("Dashboard"));
    }

    // Quitting while Clean Up is still animating: the windows the close routine hid stay
    // hidden, and the rest of the animation is dropped. (Closes the main window: last.)
    void quitting_during_clean_up_leaves_the_windows_closed()
    {
        const QString unframed = show_all_framed();
        QVERIFY2(unframed.isEmpty(), qPrintable(unframed));
        QVERIFY(move_and_wait(window.get(), QPoint(320, 240)));
        window->resize(1000, 380);
        QTRY_COMPARE_WITH_TIMEOUT(window->size(), QSize(1000, 380), kWmTimeoutMs);
        controlCenterWin->resize(controlCenterWin->minimumSizeHint().width(), 300);
        QVERIFY(move_and_wait(dataWin, QPoint(900, 760)));
        QVERIFY(move_and_wait(controlCenterWin, QPoint(10, 640)));
        settle();
        const QList<QWidget *> shown = companions();
        const QPoint mapBefore = mapWin->pos();

        // During the dashboard's animation, the first of four.
        QTimer::singleShot(100, window.get(), &MainWindow::file_close_slot);
        window->cleanup_windows_slot();
        QVERIFY(closingDown);
        QTest::qWait(300);
        for (QWidget *w : shown)
            QVERIFY2(!w->isVisible(), qPrintable(w->windowTitle()));
        QCOMPARE(shown[1]->pos(), mapBefore);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    WindowDeskTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_window_desk.moc"
