/*
 * Checks where a myDialog appears and what it leaves in the settings when it is shown, hidden,
 * closed or run modally, using real windows on the primary screen. The helpers plant or read a
 * stored place directly, in the settings group a window's title leads to, so a test can prepare a
 * show or inspect a hide without a second dialog. The globals config and firstRun, the settings
 * store and the held modifiers are shared by the tests and reset before each one.
 * defaultPlacementTable is shared too but not reset, so a test that counts on its rows fills it
 * itself.
 */
#include "configuration.h"
#include "default_placement.h"
#include "my_dialog.h"
#include "screen_areas.h"
#include "held_modifiers.h"
#include "settings_sandbox.h"
#include "static_tables.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The whole screen, not just the available area: this is what a save records under screen/width
// and screen/height, and what the expected centres are worked out from.
QSize screen_size()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// Writes the keys a hidden dialog leaves behind. The settings object dies on return and its
// destructor writes the values out, so a dialog shown afterwards finds them.
void store_geometry(const QString &group, const QPoint &pos, const QSize &size, const QSize &screen)
{
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(group);
    settings->setValue(QStringLiteral("pos"), pos);
    settings->setValue(QStringLiteral("size"), size);
    settings->setValue(QStringLiteral("screen/width"), screen.width());
    settings->setValue(QStringLiteral("screen/height"), screen.height());
    settings->endGroup();
}

// What the platform adds around a shown dialog's client area.
QSize frame_decoration()
{
    // Measured on a plain tool window, because expected positions are needed before a myDialog is
    // shown. Where the platform draws no frame the result is 0 x 0.
    QDialog probe(nullptr, Qt::Tool);
    probe.resize(200, 100);
    probe.show();
    return probe.frameGeometry().size() - probe.size();
}

// Distinct placement rows that fit the test screen, so each window must find its own.
const int kTestPlacement[kDefaultPlacementRows][4] = {
    {0, 0, 400, 300}, {110, 120, 330, 140}, {210, 220, 230, 240}, {310, 320, 130, 140}, {410, 20, 150, 160}};

// Treats both tables as one run of kDefaultPlacementRows * 4 numbers, so their shapes have to
// match. The change lasts beyond the calling test.
void use_test_placement()
{
    std::copy(&kTestPlacement[0][0], &kTestPlacement[0][0] + kDefaultPlacementRows * 4,
              &defaultPlacementTable[0][0]);
}

// Opens the store afresh, so it sees what was written and not a value held by the dialog. A
// missing key gives an invalid QVariant, which converts to (-1, -1) as a size, (0, 0) as a point
// and 0 as a number, none of them a value the tests expect.
QVariant stored(const QString &group, const QString &key)
{
    const std::unique_ptr<QSettings> settings = open_settings();
    return settings->value(group + QLatin1Char('/') + key);
}

} // namespace

class MyDialogTest : public QObject
{
    Q_OBJECT

    SettingsSandbox sandbox; // never the user's real store

private slots:
    void initTestCase()
    {
        QVERIFY(sandbox.isValid());
        // The test rows reach 560 across (410 + 150) and 460 down (220 + 240), and one restore
        // case needs a screen larger than 640 x 480.
        QVERIFY(screen_size().width() > 700 && screen_size().height() > 500);
    }

    void init()
    {
        open_settings()->clear();
        config = Configuration();
        firstRun = false;
        hold_modifiers(Qt::NoModifier);
    }

    void window_flags_follow_stay_on_top_data()
    {
        QTest::addColumn<bool>("stayOnTop");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void window_flags_follow_stay_on_top()
    {
        QFETCH(bool, stayOnTop);
        // Set before the dialog is built, since the flags are compared without a show.
        config.windowsStayOnTop = stayOnTop;
        myDialog dialog;
        // Compared with what Qt makes of the flags (it adds the default title-bar hints).
        QDialog reference;
        if (stayOnTop)
            reference.setWindowFlags(Qt::Tool);
        QCOMPARE(dialog.windowFlags(), reference.windowFlags());
        QCOMPARE(dialog.windowType() == Qt::Tool, stayOnTop);
    }

    void geometry_saved_on_hide_and_restored_on_show_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("group");
        QTest::newRow("plain title") << "Clip Export"
                                     << "Clip Export";
        // The map window goes by two titles but keeps one place: both have to lead to
        // mapGroupName, or a change of title would lose the stored geometry.
        QTest::newRow("wide map title") << mapWindowTitle << mapGroupName;
        QTest::newRow("narrow map title") << mapGroupName << mapGroupName;
    }

    void geometry_saved_on_hide_and_restored_on_show()
    {
        QFETCH(QString, title);
        QFETCH(QString, group);
        {
            // The inner block destroys the first dialog, so the second one can get the geometry
            // only from the store.
            myDialog dialog;
            dialog.setWindowTitle(title);
            dialog.show();
            // Changed after show(), as a show does its own placing and would override both values.
            dialog.resize(310, 220);
            dialog.move(40, 55);
            dialog.hide();
        }
        QCOMPARE(stored(group, "size").toSize(), QSize(310, 220));
        QCOMPARE(stored(group, "pos").toPoint(), QPoint(40, 55));
        QCOMPARE(stored(group, "screen/width").toInt(), screen_size().width());
        QCOMPARE(stored(group, "screen/height").toInt(), screen_size().height());

        myDialog again;
        again.setWindowTitle(title);
        again.resize(100, 100);
        again.show();
        QCOMPARE(again.size(), QSize(310, 220));
        QCOMPARE(again.pos(), QPoint(40, 55));
    }

    void close_saves_and_hides_without_reject()
    {
        myDialog dialog;
        dialog.setWindowTitle("Closing");
        dialog.show();
        dialog.move(12, 34);
        // QDialog's own handling of a close goes through reject(), which emits finished(). Here a
        // close must hide the window and save its place without that signal.
        QSignalSpy finished(&dialog, &QDialog::finished);
        QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(stored("Closing", "pos").toPoint(), QPoint(12, 34));
    }

    void restore_places_dialog_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<bool>("hasStored");
        QTest::addColumn<QPoint>("storedPos");
        QTest::addColumn<QSize>("storedScreen");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("expectedPos");
        QTest::addColumn<QSize>("expectedSize");

        // Every dialog is 200 x 100 and at (1, 2) before the show; stored size 500 x 300.
        const QSize screen = screen_size();
        // Centring uses the 200 x 100 the dialog has before the show, even where a larger size is
        // then applied: on an 800 x 600 screen the corner is at (300, 250).
        const QPoint centre((screen.width() - 200) / 2, (screen.height() - 100) / 2);
        const QSize storedSize(500, 300);
        const int none = Qt::NoModifier;

        QTest::newRow("stored place") << "someDialog" << true << QPoint(20, 30) << screen << none << QPoint(20, 30)
                                      << storedSize;
        QTest::newRow("nothing stored: centred, fallback size")
            << "someDialog" << false << QPoint() << screen << none << centre << QSize(624, 395);
        // A first run that ended before its windows were hidden (a crash) stored no places: the
        // companion windows must not pile up in the centre at the next start.
        QTest::newRow("companion window without a stored place: its first-run place")
            << "mapDialog" << false << QPoint() << screen << none
            << QPoint(kTestPlacement[PlacementMap][0], kTestPlacement[PlacementMap][1])
            << QSize(kTestPlacement[PlacementMap][2], kTestPlacement[PlacementMap][3]);
        QTest::newRow("control center without a stored place: its first-run place")
            << "controlCenterDialog" << false << QPoint() << screen << none
            << QPoint(kTestPlacement[PlacementControlCenter][0], kTestPlacement[PlacementControlCenter][1])
            << QSize(kTestPlacement[PlacementControlCenter][2], kTestPlacement[PlacementControlCenter][3]);
        QTest::newRow("companion window with a stored place after the first run")
            << "graphDialog" << true << QPoint(20, 30) << screen << none << QPoint(20, 30) << storedSize;
        // Shift held on its own drops the stored position but keeps the stored size. The next row
        // shows that with Control added the stored place holds.
        QTest::newRow("shift alone: back to the centre, size kept")
            << "someDialog" << true << QPoint(20, 30) << screen << int(Qt::ShiftModifier) << centre << storedSize;
        QTest::newRow("shift with control: no effect")
            << "someDialog" << true << QPoint(20, 30) << screen << int(Qt::ShiftModifier | Qt::ControlModifier)
            << QPoint(20, 30) << storedSize;
        // One pixel more than the present width is enough to give up the stored position; the size
        // is still applied.
        QTest::newRow("screen narrower than at the save")
            << "someDialog" << true << QPoint(20, 30) << QSize(screen.width() + 1, screen.height()) << none
            << centre << storedSize;
        QTest::newRow("screen lower than at the save")
            << "someDialog" << true << QPoint(20, 30) << QSize(screen.width(), screen.height() + 1) << none
            << centre << storedSize;
        QTest::newRow("screen larger than at the save")
            << "someDialog" << true << QPoint(20, 30) << QSize(640, 480) << none << QPoint(20, 30) << storedSize;
        // One pixel past the width is refused outright, position and size both, so the dialog
        // stays as it was before the show. A position equal to the width is still accepted, as the
        // edge case further down shows.
        QTest::newRow("right of the screen: nothing applied")
            << "someDialog" << true << QPoint(screen.width() + 1, 30) << screen << none << QPoint(1, 2)
            << QSize(200, 100);
        QTest::newRow("below the screen: nothing applied")
            << "someDialog" << true << QPoint(30, screen.height() + 1) << screen << none << QPoint(1, 2)
            << QSize(200, 100);
        // Applied, and then, as no part of the window would be on a screen, brought back the
        // shortest way into the available area.
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        // The correction fits the outer frame, not just the client area. QRect::right() is the
        // last pixel inside, hence the + 1 below: with an available area of 800 x 600 from (0, 0)
        // and no frame, a 500 x 300 window ends up at (300, 300).
        const QSize frame = storedSize + frame_decoration();
        QTest::newRow("exactly at the screen's edge: applied, then brought back onto it")
            << "someDialog" << true << QPoint(screen.width(), screen.height()) << screen << none
            << QPoint(avail.right() + 1 - frame.width(), avail.bottom() + 1 - frame.height()) << storedSize;
        // At x = -900 a window 500 wide ends at -400, so nothing of it can be seen. In the next
        // row -400 + 500 leaves 100 pixels in view, enough to keep the place.
        QTest::newRow("left of every screen: brought back to its left edge")
            << "someDialog" << true << QPoint(-900, 40) << screen << none << QPoint(avail.x(), 40) << storedSize;
        QTest::newRow("mostly left of the screen but within reach: kept")
            << "someDialog" << true << QPoint(-400, 40) << screen << none << QPoint(-400, 40) << storedSize;
    }

    void restore_places_dialog()
    {
        QFETCH(QString, objectName);
        QFETCH(bool, hasStored);
        QFETCH(QPoint, storedPos);
        QFETCH(QSize, storedScreen);
        QFETCH(int, modifiers);
        QFETCH(QPoint, expectedPos);
        QFETCH(QSize, expectedSize);

        use_test_placement();
        const QString title = QStringLiteral("Placed");
        if (hasStored)
            store_geometry(title, storedPos, QSize(500, 300), storedScreen);

        myDialog dialog;
        // The object name selects a placement row and the title selects the settings group, so
        // both are set before the show.
        dialog.setObjectName(objectName);
        dialog.setWindowTitle(title);
        dialog.resize(200, 100);
        dialog.move(1, 2);
        hold_modifiers(Qt::KeyboardModifiers(modifiers));
        dialog.show();
        hold_modifiers(Qt::NoModifier);
        // A first-run place is the client's size; a frame with borders beyond the title bar is
        // fitted into the row's cell.
        const int row = default_placement_row(objectName);
        if (!hasStored && row >= 0) {
            const QSize decoration = dialog.frameGeometry().size() - dialog.size();
            // Adds the decoration, cuts to the cell and takes the decoration off again. A 330 x
            // 140 client with 10 x 30 of frame in a 330 x 170 cell becomes 320 x 140; a frame that
            // fits leaves the size unchanged.
            expectedSize = (expectedSize + decoration).boundedTo(default_placement_cell(row).size()) - decoration;
        }

        QCOMPARE(dialog.pos(), expectedPos);
        QCOMPARE(dialog.size(), expectedSize);
        // A smaller screen is remembered, so the next show keeps the stored place again.
        if (storedScreen.width() > screen_size().width() || storedScreen.height() > screen_size().height()) {
            QCOMPARE(stored(title, "screen/width").toInt(), screen_size().width());
            QCOMPARE(stored(title, "screen/height").toInt(), screen_size().height());
        }
    }

    void first_run_uses_default_placement_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("row"); // -1: centred with the stored size
        QTest::newRow("dashboard, horizontal") << "dataDialogHoriz" << 1;
        QTest::newRow("dashboard, vertical") << "dataDialogVert" << 1;
        QTest::newRow("map") << "mapDialog" << 2;
        QTest::newRow("graph") << "graphDialog" << 3;
        QTest::newRow("control center") << "controlCenterDialog" << 4;
        QTest::newRow("any other dialog") << "aboutDialog" << -1;
    }

    void first_run_uses_default_placement()
    {
        QFETCH(QString, objectName);
        QFETCH(int, row);

        use_test_placement();
        const auto &table = kTestPlacement;
        firstRun = true;
        const QString title = QStringLiteral("First run");
        // A place is stored although this is a first run: the windows with a row must ignore it,
        // while any other dialog takes the size from it and is centred.
        store_geometry(title, QPoint(5, 6), QSize(500, 300), screen_size());

        const QSize screen = screen_size();
        const QPoint expectedPos = row >= 0 ? QPoint(table[row][0], table[row][1])
                                            : QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2);
        QSize expectedSize = row >= 0 ? QSize(table[row][2], table[row][3]) : QSize(500, 300);

        myDialog dialog;
        dialog.setObjectName(objectName);
        dialog.setWindowTitle(title);
        dialog.resize(200, 100);
        dialog.show();
        // The row's size is the client's; a frame larger than the client and the title bar the
        // table allows for (borders) is fitted into the row's cell.
        if (row >= 0) {
            const QSize decoration = dialog.frameGeometry().size() - dialog.size();
            expectedSize = (expectedSize + decoration).boundedTo(default_placement_cell(row).size()) - decoration;
        }
        QCOMPARE(dialog.pos(), expectedPos);
        QCOMPARE(dialog.size(), expectedSize);
        if (row >= 0)
            QVERIFY(default_placement_cell(row).contains(dialog.frameGeometry()));

        // The whole first run: a window moved away comes back on its next show.
        dialog.move(7, 8);
        dialog.hide();
        // Back to the size the expected centre was worked out from, since the centring goes by the
        // size before the show.
        dialog.resize(200, 100);
        dialog.show();
        QCOMPARE(dialog.pos(), expectedPos);
        QCOMPARE(dialog.size(), expectedSize);
    }

    void default_placement_uses_available_screen_area()
    {
        // Replaces rows an earlier test may have put into the table. The 250 reappears in the main
        // window's expected height: with 600 available and a title bar of 20, 600 - 250 - 40 =
        // 310.
        compute_default_placement(nullptr, 250);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Truncated, with the remainder taken by subtraction, so the two parts add up exactly: of
        // 1366 pixels A is 1024 and the map gets 342.
        const int A = int(0.75 * area.width());
        const int T = title_bar_height(nullptr);
        // The map row depends on the area and the title bar only.
        QCOMPARE(defaultPlacementTable[PlacementMap][0], area.x() + A);
        QCOMPARE(defaultPlacementTable[PlacementMap][1], area.y() + int(0.2 * area.height()));
        QCOMPARE(defaultPlacementTable[PlacementMap][2], area.width() - A);
        QCOMPARE(defaultPlacementTable[PlacementMap][3], area.height() - int(0.2 * area.height()) - T);
        QCOMPARE(defaultPlacementTable[PlacementMainWindow][3], area.height() - 250 - 2 * T);
    }

    void key_presses_are_swallowed_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    void key_presses_are_swallowed()
    {
        QFETCH(int, key);
        myDialog dialog;
        auto *button = new QPushButton("OK", &dialog);
        // Gives Return and Enter something to press: without a default button these two rows could
        // pass even if the dialog handed the keys on to QDialog.
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();

        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);

        QVERIFY(press.isAccepted());
        QVERIFY(dialog.isVisible());
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(finished.count(), 0);
    }

    void exec_and_delete_data()
    {
        QTest::addColumn<bool>("fixedSize");
        QTest::addColumn<QSize>("expectedSize");
        QTest::newRow("fixed: the form's size wins") << true << QSize(300, 200);
        QTest::newRow("resizable: the stored size") << false << QSize(500, 400);
    }

    void exec_and_delete()
    {
        QFETCH(bool, fixedSize);
        QFETCH(QSize, expectedSize);
        store_geometry("Modal", QPoint(30, 40), QSize(500, 400), screen_size());

        // On the heap because exec_and_delete() deletes it; the QPointer then turns null by
        // itself, which the test checks.
        QPointer<myDialog> dialog = new myDialog;
        dialog->setWindowTitle("Modal");
        dialog->resize(300, 200);
        QSize sizeWhileRunning;
        QPoint posWhileRunning;
        // Fires once the modal loop is running, which is the time to measure. The close ends that
        // loop; without it exec_and_delete() would not return. The captured locals outlive the
        // timer, as the call blocks.
        QTimer::singleShot(0, dialog, [&] {
            sizeWhileRunning = dialog->size();
            posWhileRunning = dialog->pos();
            dialog->close();
        });
        dialog->exec_and_delete(fixedSize);

        QVERIFY(dialog.isNull());
        QCOMPARE(sizeWhileRunning, expectedSize);
        QCOMPARE(posWhileRunning, QPoint(30, 40));
    }

    void exec_and_delete_survives_delete_on_close()
    {
        QPointer<myDialog> dialog = new myDialog;
        // With this attribute Qt deletes the dialog on its own once it is closed, so
        // exec_and_delete() must cope with an object that is already gone; a second delete would
        // corrupt the heap.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QTimer::singleShot(0, dialog, [&] { dialog->close(); });
        dialog->exec_and_delete(false);
        QVERIFY(dialog.isNull());
    }
};

QTEST_MAIN(MyDialogTest)
#include "tst_my_dialog.moc"
