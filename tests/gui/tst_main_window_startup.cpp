// The main window's start-up and close: what a user sees before any video is loaded, which
// companion windows come up, and what the close writes for the next start.

#include "configuration.h"
#include "control_center_dialog.h"
#include "data_dialog.h"
#include "cache_folder.h"
#include "fake_credential_backend.h"
#include "held_modifiers.h"
#include "graph_dialog.h"
#include "mainwindow.h"
#include "map_dialog.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "window_pointers.h"

#include <QtWidgets>
#include <QSettings>
#include <QtTest>

#include <memory>

// Starts the real main window against a throwaway settings store and a fake password store, then
// checks widgets, companion windows and what is left behind. init() renews that state before every
// test and data row, since the windows read and write globals such as config, mapWin and blocks
// that outlive a single test. Tests about stored values seed them through open_settings(), act on
// the window, then reopen the settings to see the result. The order matters: seeds meant for
// start-up must be written before MainWindow is constructed.
class MainWindowStartupTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SettingsSandbox> sandbox;
    FakeCredentialBackend *credentials = nullptr;

    // Answers every message box that comes up with the button whose text is given; a box
    // without such a button (a notice) is accepted.
    static void answer_message_boxes(const QString &buttonText, QTimer &timer)
    {
        // A modal box blocks the test inside its own event loop, so the answer has to come from a
        // timer firing in that loop. The text is captured by copy because the connection outlives
        // this call.
        QObject::connect(&timer, &QTimer::timeout, [buttonText] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The match is exact, including the spaces at both ends of texts such as " Yes, clear
            // all settings ".
            for (QAbstractButton *b : box->buttons())
                if (b->text() == buttonText) {
                    b->click();
                    // Leaving here keeps an answered box from also being accepted below.
                    return;
                }
            box->accept();
        });
        // The timer repeats, so boxes that follow one another are each answered on a later tick,
        // until the caller stops it.
        timer.start(20);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); } // cache folder too

    void init()
    {
        sandbox = std::make_unique<SettingsSandbox>();
        credentials = install_fake_credential_backend();
        // The global keeps values from the previous window; resetting it makes each start begin
        // from the defaults.
        config = Configuration();
    }

    void first_start_shows_an_idle_window_and_all_companions()
    {
        MainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Korvane"));
        QVERIFY(firstRun);

        auto *pause = window.findChild<QToolButton *>("pauseButton");
        QVERIFY(pause && !pause->isEnabled());
        QCOMPARE(window.findChild<QLabel *>("noGpsLoadedLabel")->text(), QString());
        QCOMPARE(window.findChild<QLabel *>("dateLabel")->text(), QStringLiteral("Korvane"));
        QCOMPARE(window.findChild<QComboBox *>("jumpToComboBoxMac")->itemText(0), QStringLiteral("Vmax"));
        for (const char *name : {"seekSlider", "masterSlider", "fasterButton", "geotagButton"})
            QVERIFY2(!window.findChild<QWidget *>(name)->isEnabled(), name);
        for (const char *name : {"exportDataAction", "switchToolbarAction", "mergeMoviesToolbarAction"})
            QVERIFY2(!window.findChild<QAction *>(name)->isEnabled(), name);
        QVERIFY(!window.findChild<QAction *>("zoomIn_2_ToolbarAction")->isVisible());
        // isHidden() is asked rather than !isVisible(), because a child of a window not yet shown
        // is invisible anyway and the check would prove nothing.
        QVERIFY(window.findChild<QWidget *>("volumeGroupBoxWin")->isHidden());
        QVERIFY(window.findChild<QWidget *>("videoWidget2")->isHidden());
        QCOMPARE(window.findChild<QSlider *>("brightnessSlider")->minimum(), -100);
        QCOMPARE(window.findChild<QToolBar *>("toolBar")->height(), 28);
        // Read from the configuration so the test holds for either default: if it is true,
        // vertical must be checked and horizontal unchecked.
        const bool vertical = config.dashboardVertical;
        QCOMPARE(window.findChild<QAction *>("dashboardVerticalAction")->isChecked(), vertical);
        QCOMPARE(window.findChild<QAction *>("dashboardHorizontalAction")->isChecked(), !vertical);

        QVERIFY(dataWin && mapWin && graphWin && controlCenterWin);
        for (QWidget *w : std::initializer_list<QWidget *>{dataWin, mapWin, graphWin, controlCenterWin})
            QVERIFY2(w->isVisible(), qPrintable(w->windowTitle()));
        QCOMPARE(nBlocks, 0);
        window.close();
    }

    // Only the first row may clear. The last two offer the "yes" answer as well, so there the held
    // keys alone must prevent it.
    void clear_all_prompt_needs_shift_alone_and_a_yes_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("shift, yes") << int(Qt::ShiftModifier) << " Yes, clear all settings " << true;
        QTest::newRow("shift, no") << int(Qt::ShiftModifier) << " No! Get me out of here! " << false;
        QTest::newRow("shift+ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier)
                                    << " Yes, clear all settings " << false;
        QTest::newRow("nothing held") << int(Qt::NoModifier) << " Yes, clear all settings " << false;
    }
    void clear_all_prompt_needs_shift_alone_and_a_yes()
    {
        QFETCH(int, modifiers);
        QFETCH(QString, answer);
        QFETCH(bool, cleared);

        MainWindow window;
        {
            // The inner scope destroys the QSettings object, which flushes the values before the
            // window opens the store itself.
            std::unique_ptr<QSettings> s = open_settings();
            s->setValue("configuration/confVersion", 1);
            s->setValue("mainWindow/size", QSize(800, 600));
        }
        const QString cache = make_cache_dir();
        QVERIFY(!cache.isEmpty());
        QFile cacheFile(cache + "/video.cache");
        QVERIFY(cacheFile.open(QIODevice::WriteOnly));
        cacheFile.close();
        credentials->entries.insert(kProxyPasswordEntry, QStringLiteral("proxy-Pw-3"));

        QTimer answering;
        answer_message_boxes(answer, answering);
        hold_modifiers(Qt::KeyboardModifiers(modifiers));
        const bool result = window.offer_clear_all_settings();
        // Released before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the keys held for later rows.
        hold_modifiers(Qt::NoModifier);
        answering.stop();

        QCOMPARE(result, cleared);
        std::unique_ptr<QSettings> s = open_settings();
        // Each seeded item must be present exactly when nothing was cleared: for "shift, yes"
        // cleared is true, so contains() must give false.
        QCOMPARE(s->contains("configuration/confVersion"), !cleared);
        QCOMPARE(s->contains("mainWindow/size"), !cleared);
        QCOMPARE(QFile::exists(cache + "/video.cache"), !cleared);
        QCOMPARE(credentials->entries.contains(kProxyPasswordEntry), !cleared);
        window.close();
    }

    void hidden_companions_stay_hidden_at_the_next_start()
    {
        {
            // Written and flushed before the window exists, as its start-up reads them. The data
            // window and control center have no stored value and must still appear.
            std::unique_ptr<QSettings> s = open_settings();
            s->setValue("Map/mapVis", false);
            s->setValue("Graph/graphVis", false);
        }
        MainWindow window;
        QVERIFY(!mapWin->isVisible());
        QVERIFY(!graphWin->isVisible());
        QVERIFY(dataWin->isVisible());
        QVERIFY(controlCenterWin->isVisible());
        window.close();
    }

    void close_writes_state_for_the_next_start_once()
    {
        MainWindow window;
        window.apply_saved_av_settings(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        mapWin->hide();
        window.resize(900, 600);
        window.file_close_slot();
        window.file_close_slot(); // "Quit" while the close is being handled

        std::unique_ptr<QSettings> s = open_settings();
        // One close on a fresh store leaves 2; a second call that counted again would not.
        QCOMPARE(s->value("configuration/startupCount").toInt(), 2);
        QCOMPARE(s->value("mainWindow/size").toSize(), QSize(900, 600));
        QVERIFY(s->contains("mainWindow/pos"));
        QCOMPARE(s->value("Map/mapVis").toBool(), false);
        // A missing key reads as false, so true here also proves that the value was written.
        QCOMPARE(s->value("Graph/graphVis").toBool(), true);
        QCOMPARE(s->value("Control Center/controlCenterVis").toBool(), true);
        QVERIFY(!s->childGroups().contains("pip")); // nothing loaded, nothing to remember
        // Nothing saved the preferences, so the next start is again a first run.
        QVERIFY(!s->contains("configuration/confVersion"));
        QVERIFY(!blocks[0].time); // point arrays released
        QVERIFY(!window.isVisible());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainWindowStartupTest)
#include "tst_main_window_startup.moc"
