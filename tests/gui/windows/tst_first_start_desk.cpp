// The first start on a desktop's screen under a real window manager: every window at its
// first place reads whole (the main window's stepping buttons, the graph window's audio row,
// the control center's file names, the map with its controls), the dashboard stands at the
// bottom of its strip, and every frame lies on the screen. ctest runs this test on virtual X
// displays of 1366x768 and 1920x1080 (xvfb-run); without one it skips. It leaves a picture of
// the whole screen.

#include "configuration.h"
#include "control_center_dialog.h"
#include "data_dialog.h"
#include "default_placement.h"
#include "desk_window_manager.h"
#include "fresh_window_fixture.h"
#include "fake_tracks.h"
#include "graph_dialog.h"
#include "mainwindow.h"
#include "map_dialog.h"
#include "screen_areas.h"
#include "shared_tables.h"
#include "test_artifacts.h"
#include "ui_mainwindow.h"
#include "window_pointers.h"
#include "x_window_stack.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

constexpr int kWmTimeoutMs = 15000;

QString rect_text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The widgets of a window that hold a text of their own and show less of it than they need:
// narrower than their least width, or, within the window, cut by an edge of a parent.
QStringList cut_texts(QWidget *window)
{
    QStringList cut;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!w->isVisible())
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w); label && label->pixmap() == nullptr)
            text = label->text();
        else if (auto *tool = qobject_cast<QToolButton *>(w);
                 tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            continue; // a picture, its text only a name
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        if (text.trimmed().isEmpty() || text == QStringLiteral("..."))
            continue;
        // The text in the widget's own font, beside its icon; a rich text as laid out.
        QSize least = w->sizeHint();
        if (!Qt::mightBeRichText(text)) {
            const QFontMetrics metrics = w->fontMetrics();
            QString plain = text;
            plain.remove(QLatin1Char('&'));
            least = QSize(metrics.horizontalAdvance(plain), metrics.height());
            if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->icon().isNull())
                least.rwidth() += button->iconSize().width();
        }
        const bool tooSmall = w->width() < least.width() || w->height() < least.height();
        bool clipped = false;
        // Sideways only: a list scrolls its rows up and down.
        for (QWidget *p = w->parentWidget(); p && !clipped; p = p->parentWidget()) {
            const int left = w->mapTo(p, QPoint(0, 0)).x();
            clipped = left < 0 || left + w->width() > p->width();
            if (p == window)
                break;
        }
        if (tooSmall || clipped)
            cut << QStringLiteral("%1 \"%2\" %3x%4 (needs %5x%6)%7")
                       .arg(w->objectName(), text.left(40))
                       .arg(w->width())
                       .arg(w->height())
                       .arg(least.width())
                       .arg(least.height())
                       .arg(clipped ? QStringLiteral(" cut by its parent") : QString());
    }
    return cut;
}

} // namespace

class FirstStartDeskTest : public FreshWindowFixture
{
    Q_OBJECT

    DeskWindowManager windowManager;

    QList<QWidget *> all() const { return {window.get(), dataWin, mapWin, graphWin, controlCenterWin}; }

    void settle() const { wait_until_settled(all()); }

    void save_screen(const QString &name) const
    {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(test_artifacts_dir())
                .filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(screen.width()).arg(screen.height())),
            "PNG");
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
        QVERIFY(firstRun);
        window->show();
        for (QWidget *w : all()) {
            QVERIFY(w);
            QVERIFY2(QTest::qWaitFor([w] { return w->isVisible() && framed_by_window_manager(w); }, kWmTimeoutMs),
                     qPrintable(w->windowTitle()));
        }
        settle();
    }

    void cleanupTestCase()
    {
        if (window)
            close_fresh_window();
        windowManager.stop();
    }

    // Each window's frame on the screen, none over another.
    void frames_lie_on_the_screen_apart()
    {
        const QRect avail = available_area_of(window.get());
        save_screen(QStringLiteral("first-start"));
        for (QWidget *w : all()) {
            QVERIFY2(avail.contains(w->frameGeometry()),
                     qPrintable(w->windowTitle() + ": " + rect_text(w->frameGeometry()) + " outside "
                                + rect_text(avail)));
            // The window manager's borders (a pixel or two beyond the places' arithmetic, which
            // counts the title bar only) may touch a neighbour; no window lies over another.
            const int border = w->frameGeometry().width() - w->width();
            for (QWidget *other : all())
                QVERIFY2(other == w || w->frameGeometry().intersected(other->frameGeometry()).width() <= border
                             || w->frameGeometry().intersected(other->frameGeometry()).height() <= border,
                         qPrintable(w->windowTitle() + " " + rect_text(w->frameGeometry()) + " (least "
                                    + QString::number(w->minimumWidth()) + "x" + QString::number(w->minimumHeight())
                                    + ") over " + other->windowTitle() + " " + rect_text(other->frameGeometry())));
        }
    }

    // Every text of every window whole at its first size.
    void every_window_reads_whole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("main window") << QStringLiteral("main");
        QTest::newRow("graph window") << QStringLiteral("graph");
        QTest::newRow("control center") << QStringLiteral("controlCenter");
        QTest::newRow("map") << QStringLiteral("map");
    }
    void every_window_reads_whole()
    {
        QFETCH(QString, name);
        QWidget *w = name == QLatin1String("main")    ? static_cast<QWidget *>(window.get())
                     : name == QLatin1String("graph") ? static_cast<QWidget *>(graphWin)
                     : name == QLatin1String("map")   ? static_cast<QWidget *>(mapWin)
                                                      : static_cast<QWidget *>(controlCenterWin);
        save_test_artifact(w, QStringLiteral("first-start-") + name);
        const QStringList cut = cut_texts(w);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        if (name == QLatin1String("graph"))
            QVERIFY(graphWin->findChild<QWidget *>(QStringLiteral("audioGroup"))->isVisible());
    }

    // The map is wide enough for its provider choice and style controls.
    void map_shows_its_controls()
    {
        QWidget *controls = mapWin->findChild<QWidget *>(QStringLiteral("frame"));
        QVERIFY(controls);
        QTRY_VERIFY_WITH_TIMEOUT(controls->isVisible(), 2000);
        QCOMPARE(mapWin->windowTitle(), mapGroupName);
    }

    // The dashboard's frame ends at the bottom of the screen's free area, as the graph window
    // beside it does: no strip of bare desktop below it.
    void dashboard_stands_at_the_bottom_of_its_strip()
    {
        const QRect avail = available_area_of(window.get());
        QCOMPARE(dataWin->frameGeometry().bottom(), avail.bottom());
        QCOMPARE(graphWin->frameGeometry().bottom(), avail.bottom());
    }

    // Before any load the control center's list holds its welcome, whole at the first place:
    // the list does not scroll.
    void control_center_shows_its_welcome_whole()
    {
        QListWidget *list = controlCenterWin->findChild<QListWidget *>(QStringLiteral("videosListWidget"));
        QCOMPARE(list->count(), 1);
        const QRect welcome = list->visualItemRect(list->item(0));
        QVERIFY2(welcome.top() >= 0 && welcome.bottom() < list->viewport()->height(),
                 qPrintable(QStringLiteral("welcome %1 in a list of %2 (window %3)")
                                .arg(rect_text(welcome), rect_text(list->viewport()->rect()),
                                     rect_text(controlCenterWin->frameGeometry()))));
        QCOMPARE(list->verticalScrollBar()->maximum(), 0);
    }

    // Loaded videos with long camera names: each row's name whole in the first-start width.
    void control_center_shows_whole_file_names()
    {
        QVERIFY(prepare_track_table(3));
        for (int b = 0; b < 3; ++b) {
            fill_track(b, 10, 48.1, 11.5, 0.0001, 0.0001);
            blocks[b].movieFile = QFileInfo(QStringLiteral("/nonexistent/NO20261217-214253-00%1123F.MP4").arg(b));
            blocks[b].duration = 60.0f;
        }
        nBlocks = 3;
        controlCenterWin->refresh_after_load();
        QListWidget *list = controlCenterWin->findChild<QListWidget *>(QStringLiteral("videosListWidget"));
        QTRY_VERIFY(list->itemWidget(list->item(0)) && list->itemWidget(list->item(0))->isVisible());
        QTest::qWait(100);
        save_test_artifact(controlCenterWin, QStringLiteral("first-start-control-center-videos"));
        const QStringList cut = cut_texts(controlCenterWin);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // After a load, at the first width: the main window's bottom row fits in the window (its
    // least width within the row's) with a long file name beside the icon, the Jump To box shows its Vmax entry unelided and the
    // volume slider lies inside the window.
    void bottom_row_reads_whole_after_a_load()
    {
        QVERIFY(nBlocks > 0);
        const QRect first = window->frameGeometry();
        window->fill_jump_to_list();
        // What a selected video shows beside its icon (the placeholders back at the end).
        QLabel *name = window->form()->fileNameLabel;
        QLabel *details = window->form()->fileSizeLabel;
        const QStringList placeholders{name->text(), details->text()};
        const auto putBack = qScopeGuard([&] {
            name->setText(placeholders[0]);
            details->setText(placeholders[1]);
        });
        name->setText(blocks[0].movieFile.fileName());
        details->setText(QStringLiteral("1234.56 MB, 30 fps, 2560x1440"));
        settle();
        // The window keeps its place: grown, it would lie over the control center and the map.
        QCOMPARE(rect_text(window->frameGeometry()), rect_text(first));
        QWidget *row = window->findChild<QWidget *>(QStringLiteral("widget_3"));
        QVERIFY2(
            row->minimumSizeHint().width() <= row->width(),
            qPrintable(
                QStringLiteral("the row needs %1 px, has %2").arg(row->minimumSizeHint().width()).arg(row->width())));
        auto *jump = window->findChild<QComboBox *>(QStringLiteral("jumpToComboBoxMac"));
        QVERIFY(jump->currentText().startsWith(QStringLiteral("Vmax (")));
        QStyleOptionComboBox option;
        option.initFrom(jump);
        const QSize text(jump->fontMetrics().horizontalAdvance(jump->currentText()), jump->fontMetrics().height());
        const int needed = jump->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, jump).width();
        QVERIFY2(
            jump->width() >= needed,
            qPrintable(
                QStringLiteral("\"%1\" in %2 px of %3").arg(jump->currentText()).arg(jump->width()).arg(needed)));
        for (const char *name : {"jumpToComboBoxMac", "volumeSliderMac", "muteButtonMac"}) {
            auto *w = window->findChild<QWidget *>(QLatin1String(name));
            const QRect inWindow(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            QVERIFY2(w->isVisible() && window->rect().contains(inWindow),
                     qPrintable(QStringLiteral("%1 at %2 in a window of %3")
                                    .arg(QLatin1String(name), rect_text(inWindow), rect_text(window->rect()))));
        }
        save_test_artifact(window.get(), QStringLiteral("first-start-main-loaded"));
    }

    // At 1000 pixels wide the main window's stepping buttons still show their texts.
    void stepping_buttons_keep_their_texts()
    {
        window->resize(1000, window->height());
        QTRY_VERIFY_WITH_TIMEOUT(window->width() >= 1000, kWmTimeoutMs);
        // The "Resizing..." notice stands only while the size changes.
        QLabel *resizing = window->findChild<QLabel *>(QStringLiteral("resizeLabel"));
        QTRY_VERIFY_WITH_TIMEOUT(!resizing || !resizing->isVisible(), 5000);
        const QStringList cut = cut_texts(window.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // The companion windows stay above the main window and above no other program: a window of
    // another program opened over the screen (the manual's viewer, say) lies above them, and the
    // main window brought to the front still lies below them.
    void companion_windows_stay_above_the_main_window_only()
    {
        XWindowStack x;
        QVERIFY(x.isValid());
        const QList<QWidget *> companions{dataWin, mapWin, graphWin, controlCenterWin};
        for (QWidget *w : companions)
            QVERIFY2(!x.states(w->winId()).contains(QStringLiteral("_NET_WM_STATE_ABOVE")),
                     qPrintable(w->windowTitle()));

        const auto level = [&x](quintptr w) { return x.stacking().indexOf(w); };
        const quintptr other = x.show_other_program_window(QGuiApplication::primaryScreen()->geometry());
        const auto gone = qScopeGuard([&] { x.destroy_window(other); });
        QVERIFY(QTest::qWaitFor([&] { return level(other) >= 0; }, kWmTimeoutMs));
        QTest::qWait(300);
        for (QWidget *w : companions)
            QVERIFY2(level(w->winId()) < level(other), qPrintable(w->windowTitle() + " lies above another program"));

        const quintptr main = window->winId();
        window->activateWindow();
        window->raise();
        QVERIFY(QTest::qWaitFor([&] { return level(main) > level(other); }, kWmTimeoutMs));
        for (QWidget *w : companions)
            QVERIFY2(level(w->winId()) > level(main), qPrintable(w->windowTitle() + " lies below the main window"));
        save_screen(QStringLiteral("companions-above-main"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    FirstStartDeskTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_first_start_desk.moc"
