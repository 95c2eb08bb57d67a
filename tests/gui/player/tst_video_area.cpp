// Keys over the video area of the main window: panning and zooming the main picture, the view
// reset, nothing at all while no video is loaded, and Space left to a focused text field.

#include "configuration.h"
#include "fresh_window_fixture.h"
#include "mainwindow.h"
#include "shared_tables.h"
#include "ui_mainwindow.h"
#include "window_pointers.h"
#include "window_sync.h"
#include "data_dialog.h"
#include "map_dialog.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

class VideoAreaTest : public FreshWindowFixture
{
    Q_OBJECT

private:
    Ui_MainWindow *ui() const { return window->form(); }

    // One video known to the tables, without touching the players.
    void pretend_loaded()
    {
        reset_movie_blocks(1.0);
        nBlocks = 1;
        currentBlock = 0;
        blocks[0].frameWidth = 1920;
        blocks[0].frameHeight = 1080;
        // As the end of the resize debounce leaves it.
        ui()->videoWidget->show();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        open_fresh_window();
        window->apply_saved_av_settings(window.get());
        window->resize(1000, 700);
        ui()->widget->resize(800, 450);
        ui()->videoWidget->setGeometry(0, 0, 800, 450);
    }

    void cleanup() { close_fresh_window(); }

    void keys_move_the_main_video_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("4 pans left") << int(Qt::Key_4) << QRect(-20, 0, 800, 450);
        QTest::newRow("A pans left") << int(Qt::Key_A) << QRect(-20, 0, 800, 450);
        QTest::newRow("D pans right") << int(Qt::Key_D) << QRect(20, 0, 800, 450);
        QTest::newRow("W pans up") << int(Qt::Key_W) << QRect(0, -20, 800, 450);
        QTest::newRow("5 pans down") << int(Qt::Key_5) << QRect(0, 20, 800, 450);
        QTest::newRow("6 pans right") << int(Qt::Key_6) << QRect(20, 0, 800, 450);
        QTest::newRow("8 pans up") << int(Qt::Key_8) << QRect(0, -20, 800, 450);
        QTest::newRow("S pans down") << int(Qt::Key_S) << QRect(0, 20, 800, 450);
        QTest::newRow("E zooms in") << int(Qt::Key_E) << QRect(-100, -56, 1000, 562);
        QTest::newRow("9 zooms in") << int(Qt::Key_9) << QRect(-100, -56, 1000, 562);
        QTest::newRow("7 zooms out") << int(Qt::Key_7) << QRect(80, 45, 640, 360);
        QTest::newRow("Q zooms out") << int(Qt::Key_Q) << QRect(80, 45, 640, 360);
    }
    void keys_move_the_main_video()
    {
        QFETCH(int, key);
        QFETCH(QRect, expected);
        pretend_loaded();
        QTest::keyClick(window.get(), Qt::Key(key));
        QCOMPARE(ui()->videoWidget->geometry(), expected);
        // "0" puts the picture back over the whole area at the frame's ratio.
        config.aspectMaintain = true;
        QTest::keyClick(window.get(), Qt::Key_0);
        QCOMPARE(ui()->videoWidget->geometry(), QRect(0, 0, 800, 450));
    }

    void keys_do_nothing_without_videos()
    {
        for (Qt::Key key : {Qt::Key_0, Qt::Key_4, Qt::Key_9, Qt::Key_E, Qt::Key_R, Qt::Key_P}) {
            QTest::keyClick(window.get(), key);
            QCOMPARE(ui()->videoWidget->geometry(), QRect(0, 0, 800, 450));
        }
        // Copying the position with nothing loaded leaves the clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        QTest::keyClick(window.get(), Qt::Key_C);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    }

    // A trackpad's small synthesized delta is ignored; a mouse wheel's zooms, reversed when
    // the preference says so.
    void wheel_zooms_the_main_video_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("synthesized");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("width");
        QTest::newRow("trackpad, small") << 10 << true << false << 800;
        QTest::newRow("mouse, small") << 10 << false << false << 1000;
        QTest::newRow("mouse, inverted") << 120 << false << true << 640;
    }
    void wheel_zooms_the_main_video()
    {
        QFETCH(int, delta);
        QFETCH(bool, synthesized);
        QFETCH(bool, inverted);
        QFETCH(int, width);
        pretend_loaded();
        config.invertMouseZoomDir = inverted;
        const QPointF at = ui()->widget->mapTo(window.get(), QPoint(400, 225));
        QWheelEvent wheel(at, window->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false,
                          synthesized ? Qt::MouseEventSynthesizedBySystem : Qt::MouseEventNotSynthesized);
        QApplication::sendEvent(window.get(), &wheel);
        QCOMPARE(ui()->videoWidget->width(), width);
    }

    // Space, "C" and the arrows reach a text field wherever it is: the arrows move its cursor.
    void text_fields_keep_space()
    {
        pretend_loaded();
        QDialog other;
        auto *field = new QLineEdit(&other);
        other.show();
        QApplication::setActiveWindow(&other);
        field->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));
        QTest::keyClicks(field, QStringLiteral("a c"));
        QCOMPARE(field->text(), QStringLiteral("a c"));
        QTest::keyClick(field, Qt::Key_Left);
        QCOMPARE(field->cursorPosition(), 2);
    }

    // With the lock on, the other windows follow the one that moved, each exactly once; with
    // it off, nothing follows.
    void windows_move_in_step_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("locked") << true;
        QTest::newRow("unlocked") << false;
    }
    void windows_move_in_step()
    {
        QFETCH(bool, locked);
        QVERIFY(dataWin && mapWin);
        config.syncWindows = locked;
        const QPoint mainBefore = window->pos();
        const QPoint dashBefore = dataWin->pos();
        const QPoint mapBefore = mapWin->pos();
        QMoveEvent moved(QPoint(110, 120), QPoint(100, 100));
        move_synced_windows(&moved, 2);
        const QPoint delta = locked ? QPoint(10, 20) : QPoint();
        QCOMPARE(window->pos(), mainBefore + delta);
        QCOMPARE(dataWin->pos(), dashBefore + delta);
        QCOMPARE(mapWin->pos(), mapBefore);
        config.syncWindows = false;
    }
};

QTEST_MAIN(VideoAreaTest)
#include "tst_video_area.moc"
