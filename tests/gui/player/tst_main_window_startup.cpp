// The main window's start-up and close: what a user sees before any video is loaded, which
// companion windows come up, what the close writes for the next start, closing while a load
// waits, and the fatal start without ffmpeg (run in a child copy of this test program).

#include "application_font.h"
#include "configuration.h"
#include "control_center_dialog.h"
#include "data_dialog.h"
#include "cache_folder.h"
#include "fake_credential_backend.h"
#include "fake_tracks.h"
#include "held_modifiers.h"
#include "graph_dialog.h"
#include "loaded_videos.h"
#include "mainwindow.h"
#include "formatting.h"
#include "playback_clock.h"
#include "map_dialog.h"
#include "nmea_reader.h"
#include "process_runner.h"
#include "reader_progress_dialog.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "temp_tree.h"
#include "test_clips.h"
#include "load_guard.h"
#include "window_pointers.h"
#include "ui_mainwindow.h"

#include <QtWidgets>
#include <QSettings>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// The child run: builds the main window where no ffmpeg can be found, printing the text of
// every message box that comes up (and accepting it) on standard output.
const char kMissingFfmpegChild[] = "KORVANE_TEST_MISSING_FFMPEG";

int run_missing_ffmpeg_child(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
    QApplication app(argc, argv);
    install_fake_credential_backend();
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::fputs(box->text().toUtf8().constData(), stdout);
            std::fputs("\n", stdout);
            std::fflush(stdout);
            box->accept();
        }
    });
    answering.start(20);
    MainWindow window;
    std::fputs("window built\n", stdout);
    return 3;
}

} // namespace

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
        QObject::connect(&timer, &QTimer::timeout, [buttonText] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *b : box->buttons())
                if (b->text() == buttonText) {
                    b->click();
                    return;
                }
            box->accept();
        });
        timer.start(20);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); } // cache folder too

    void init()
    {
        sandbox = std::make_unique<SettingsSandbox>();
        credentials = install_fake_credential_backend();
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
        auto *date = window.findChild<QLabel *>("dateLabel");
        QCOMPARE(date->text(), QStringLiteral("Korvane"));
        // The whole date and time fits, even for a long day and month name late in the day.
        const QString longest = date_label_text(QDateTime(QDate(2026, 9, 30), QTime(23, 59, 59), Qt::UTC));
        QVERIFY2(date->fontMetrics().horizontalAdvance(longest) <= date->width(), qPrintable(longest));
        QVERIFY(date->width() >= 380);
        QCOMPARE(window.findChild<QComboBox *>("jumpToComboBoxMac")->itemText(0), QStringLiteral("Vmax"));
        for (const char *name : {"seekSlider", "masterSlider", "fasterButton", "geotagButton"})
            QVERIFY2(!window.findChild<QWidget *>(name)->isEnabled(), name);
        for (const char *name : {"exportDataAction", "switchToolbarAction", "mergeMoviesToolbarAction"})
            QVERIFY2(!window.findChild<QAction *>(name)->isEnabled(), name);
        QVERIFY(!window.findChild<QAction *>("zoomIn_2_ToolbarAction")->isVisible());
        QVERIFY(window.findChild<QWidget *>("volumeGroupBoxWin")->isHidden());
        QVERIFY(window.findChild<QWidget *>("videoWidget2")->isHidden());
        QCOMPARE(window.findChild<QSlider *>("brightnessSlider")->minimum(), -100);
        QCOMPARE(window.findChild<QToolBar *>("toolBar")->height(), 28);
        // File > Quit answers the platform's quit key, Ctrl+Q as on Linux desktops.
        QCOMPARE(window.findChild<QAction *>("quitAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        const bool vertical = config.dashboardVertical;
        QCOMPARE(window.findChild<QAction *>("dashboardVerticalAction")->isChecked(), vertical);
        QCOMPARE(window.findChild<QAction *>("dashboardHorizontalAction")->isChecked(), !vertical);

        QVERIFY(dataWin && mapWin && graphWin && controlCenterWin);
        for (QWidget *w : std::initializer_list<QWidget *>{dataWin, mapWin, graphWin, controlCenterWin})
            QVERIFY2(w->isVisible(), qPrintable(w->windowTitle()));
        QCOMPARE(nBlocks, 0);
        window.close();
    }

    // The stepping buttons keep their whole texts at the window's least width, in a font
    // larger than the one the form was drawn for (as Linux desktops often use).
    void stepping_buttons_read_whole_in_a_larger_font()
    {
        const ApplicationFont larger(QApplication::font().pointSize() * 3 / 2);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(1, window.height());
        QTRY_COMPARE(window.width(), window.minimumWidth());
        QCoreApplication::processEvents();
        for (const char *name :
             {"backYFilesButton", "backXFilesButton", "forwardXFilesButton", "forwardYFilesButton"}) {
            auto *button = window.findChild<QToolButton *>(name);
            QString text = button->text();
            text.remove(QLatin1Char('&'));
            const int needed = button->fontMetrics().horizontalAdvance(text);
            QVERIFY2(button->width() >= needed, qPrintable(QStringLiteral("%1 \"%2\": %3 px of %4")
                                                               .arg(QLatin1String(name), text)
                                                               .arg(button->width())
                                                               .arg(needed)));
        }
        window.close();
    }

    // What a load writes into the main window (the playback position, the video count, the
    // fastest speed in the Jump To box) fits in the room the window had before it: its least
    // width stays, so that a load does not widen it over the control center and the map beside
    // it on a small screen.
    void a_load_keeps_the_least_width_data()
    {
        QTest::addColumn<int>("pointSize");
        for (int points : {8, 9, 12})
            QTest::newRow(qPrintable(QStringLiteral("%1 pt").arg(points))) << points;
    }
    void a_load_keeps_the_least_width()
    {
        QFETCH(int, pointSize);
        const ApplicationFont font(pointSize);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int before = window.minimumSizeHint().width();
        Ui_MainWindow *ui = window.form();
        const int jumpToBefore = ui->jumpToComboBoxMac->minimumWidth();
        // A video whose fastest speed has three digits.
        QVERIFY(prepare_track_table(1));
        fill_track(0, 10, 48.1, 11.5, 0.0001, 0.0001, 150.0f, 10.0f);
        nBlocks = 1;
        const auto emptied = qScopeGuard([] { nBlocks = 0; });
        ui->durationLabel->setText(duration_label_text(12 * 60000 + 34000, 56 * 60000 + 7000));
        ui->trackNumberLabel->setText(QCoreApplication::translate("MainWindow", "%1 of %2 videos").arg(1).arg(1));
        window.fill_jump_to_list();
        const QString vmax = ui->jumpToComboBoxMac->itemText(0);
        QVERIFY2(QRegularExpression(QStringLiteral("^Vmax \\(\\d{3} ")).match(vmax).hasMatch(), qPrintable(vmax));
        QCOMPARE(ui->jumpToComboBoxMac->minimumWidth(), jumpToBefore);
        QCOMPARE(window.minimumSizeHint().width(), before);
        window.close();
    }

    void clear_all_prompt_needs_shift_alone_and_a_yes_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("shift, yes") << int(Qt::ShiftModifier) << " Yes, clear all settings " << true;
        QTest::newRow("shift, no") << int(Qt::ShiftModifier) << " No! Get me out of here! " << false;
        QTest::newRow("shift+ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier) << " Yes, clear all settings "
                                    << false;
        QTest::newRow("nothing held") << int(Qt::NoModifier) << " Yes, clear all settings " << false;
    }
    void clear_all_prompt_needs_shift_alone_and_a_yes()
    {
        QFETCH(int, modifiers);
        QFETCH(QString, answer);
        QFETCH(bool, cleared);

        MainWindow window;
        {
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
        hold_modifiers(Qt::NoModifier);
        answering.stop();

        QCOMPARE(result, cleared);
        std::unique_ptr<QSettings> s = open_settings();
        QCOMPARE(s->contains("configuration/confVersion"), !cleared);
        QCOMPARE(s->contains("mainWindow/size"), !cleared);
        QCOMPARE(QFile::exists(cache + "/video.cache"), !cleared);
        QCOMPARE(credentials->entries.contains(kProxyPasswordEntry), !cleared);
        window.close();
    }

    void hidden_companions_stay_hidden_at_the_next_start()
    {
        {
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
        auto window = std::make_unique<MainWindow>();
        window->apply_saved_av_settings(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        mapWin->hide();
        // A size above the window's least one, whatever the fonts.
        const QSize chosen = QSize(900, 600).expandedTo(window->minimumSize() + QSize(20, 20));
        window->resize(chosen);
        window->file_close_slot();
        // "Quit" while the close is being handled: nothing is written a second time.
        window->resize(700, 500);
        config.startupCount = 41;
        window->file_close_slot();

        std::unique_ptr<QSettings> s = open_settings();
        QCOMPARE(s->value("configuration/startupCount").toInt(), 2);
        QCOMPARE(s->value("mainWindow/size").toSize(), chosen);
        QVERIFY(s->contains("mainWindow/pos"));
        QCOMPARE(s->value("Map/mapVis").toBool(), false);
        QCOMPARE(s->value("Graph/graphVis").toBool(), true);
        QCOMPARE(s->value("Control Center/controlCenterVis").toBool(), true);
        QVERIFY(!s->childGroups().contains("pip")); // nothing loaded, nothing to remember
        // Nothing saved the preferences, so the next start is again a first run.
        QVERIFY(!s->contains("configuration/confVersion"));
        QVERIFY(!window->isVisible());
        QVERIFY(closingDown);
        // The arrays outlive the close (a wait may still be unwinding) and go with the window.
        QVERIFY(blocks[0].time);
        window.reset();
        QVERIFY(!blocks[0].time);
        QVERIFY(!sharedTextBuffer);
    }

    // The window closes while a load waits: first in a side-file reader's progress step, then
    // in an external program's wait. Both waits end at once, the reader writes nothing after
    // its step, and the tables stay valid until the window is gone. (Before, the close freed
    // the point arrays under the reader, which then wrote through null pointers.)
    void closing_while_a_load_waits()
    {
        TempTree tree;
        const QByteArray fix = "$GPRMC,123456.00,A,4807.038,N,01131.000,W,022.4,084.4,230324,003.1,W*57\n";
        for (const char *name : {"V0.nmea", "V1.nmea", "V2.nmea"})
            QVERIFY(tree.write(name, fix));
        auto window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(load_video_names(tree.dir(), {"V0.MP4", "V1.MP4", "V2.MP4"}));

        // The close arrives while the progress dialog runs pending events before video 0.
        QTimer::singleShot(0, window.get(), &QWidget::close);
        {
            ReaderProgressDialog progress(window.get());
            progress.begin(3);
            QCOMPARE(load_gps_data_nmea(progress, tree.dir(), 3), 0);
        }
        QVERIFY(closingDown);
        QVERIFY(!window->isVisible());
        QCOMPARE(nBlocks, 0); // the load ends at the video it was about to read
        QCOMPARE(blocks[0].nPoints, 0);
        QVERIFY(blocks[0].time);

        // A program started after the close, or running when it happens, is ended at once.
        ProcessRun run;
        run.program = QStringLiteral("sleep");
        run.arguments = QStringList{"300"};
        QElapsedTimer clock;
        clock.start();
        const ProcessResult result = run_process(run);
        QVERIFY(result.cancelled);
        QVERIFY(!result.succeeded());
        QVERIFY2(clock.elapsed() < 50000, qPrintable(QString::number(clock.elapsed())));
        // Whatever the caller still writes before it returns lands in live memory.
        blocks[0].time[0] = 1;
        sharedTextBuffer[0] = 'x';
        window.reset();
        QVERIFY(!blocks[0].time);
    }

    void close_during_a_program_wait_ends_the_wait()
    {
        auto window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTimer::singleShot(200, window.get(), &QWidget::close);
        ProcessRun run;
        run.program = QStringLiteral("sleep");
        run.arguments = QStringList{"300"};
        QElapsedTimer clock;
        clock.start();
        const ProcessResult result = run_process(run);
        QVERIFY(result.cancelled);
        QVERIFY2(clock.elapsed() < 50000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(closingDown);
        blocks[kMaxBlocks - 1].lat[kMaxPoints - 1] = 1.0;
        window.reset();
    }

    // Videos named on the command line load into a window that already stands on the desktop,
    // the load's progress over it, not behind a desktop of companion windows alone. They take
    // the place of the autoload folder.
    void command_line_load_shows_the_window_first()
    {
        MainWindow window;                       // a new window, not closing as the one before: programs run again
        window.apply_saved_av_settings(&window); // as the start does
        TempTree tree;
        QVERIFY(QDir().mkpath(tree.path("clips")) && QDir().mkpath(tree.path("auto")));
        QVERIFY(make_test_clip(tree.path("clips/a.mp4"), 2, QStringLiteral("testsrc"), false));
        QVERIFY(make_test_clip(tree.path("auto/b.mp4"), 2, QStringLiteral("testsrc"), false));
        config.autoload = true;
        config.autoloadDir = tree.path("auto");
        QTimer boxes;
        answer_message_boxes(QString(), boxes);
        int ticks = 0, hidden = 0, exposed = 0, autoloaded = 0;
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!load_in_progress())
                return;
            ++ticks;
            hidden += !window.isVisible();
            exposed += window.windowHandle() && window.windowHandle()->isExposed();
            autoloaded += nBlocks > 0 && blocks[0].movieFile.fileName() == QLatin1String("b.mp4");
        });
        watch.start();
        window.process_command_line({"korvane", "--input=" + tree.path("clips")});
        watch.stop();
        QVERIFY(ticks > 0);
        QCOMPARE(hidden, 0);
        QVERIFY(exposed > 0);
        QCOMPARE(autoloaded, 0);
        QCOMPARE(nBlocks, 1);
        QCOMPARE(blocks[0].movieFile.fileName(), QStringLiteral("a.mp4"));
        window.show(); // as the start does after the command line: nothing more loads
        QCOMPARE(nBlocks, 1);
        QCOMPARE(blocks[0].movieFile.fileName(), QStringLiteral("a.mp4"));
        window.close();
        nBlocks = 0;
        mainWin = nullptr;
    }

    // Only the first show places the window: a later show (after it was minimised or hidden)
    // keeps the size and place the user gave it.
    void only_the_first_show_restores_the_window()
    {
        {
            std::unique_ptr<QSettings> s = open_settings();
            s->setValue("configuration/confVersion", 1);
            s->setValue("mainWindow/size", QSize(1000, 700));
        }
        MainWindow window;
        QVERIFY(!firstRun);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(1000, 700));
        window.resize(1100, 760);
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(1100, 760));
        window.close();
    }

    // A first run that ended in a crash saved its preferences but no window's place: the next
    // start puts every window where the first run put it, not the companions at the screen's
    // centre, one over the other.
    void windows_without_stored_places_take_their_first_run_places()
    {
        const auto places = [] {
            QVector<QRect> rects;
            for (QWidget *w : std::initializer_list<QWidget *>{dataWin, mapWin, graphWin, controlCenterWin})
                rects << (w && w->isVisible() ? QRect(w->pos(), w->size()) : QRect());
            return rects;
        };
        QVector<QRect> firstRunPlaces;
        {
            MainWindow window;
            QVERIFY(firstRun);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            firstRunPlaces = places();
            window.close();
        }
        sandbox = std::make_unique<SettingsSandbox>();
        {
            std::unique_ptr<QSettings> s = open_settings();
            s->setValue("configuration/confVersion", 1);
        }
        MainWindow window;
        QVERIFY(!firstRun);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(places(), firstRunPlaces);
        QVERIFY(!firstRunPlaces.contains(QRect()));
        window.close();
    }

    // Without ffmpeg the program says where it looked and ends with status 0 before it writes
    // any setting.
    void missing_ffmpeg_ends_the_start()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QDir(home.path()).mkpath("bin");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kMissingFfmpegChild, "1");
        env.insert("PATH", home.filePath("bin"));
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QString searched = QDir(QCoreApplication::applicationDirPath()).filePath("ffmpeg");
        QVERIFY2(out.contains("Could not find ffmpeg here: " + searched + "."), qPrintable(out));
        QVERIFY2(out.contains("Please copy ffmpeg to this location and restart the program."), qPrintable(out));
        QVERIFY2(!out.contains("window built"), qPrintable(out));
        QVERIFY(QFileInfo(home.filePath("config")).isDir() == false
                || QDir(home.filePath("config")).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        QDirIterator files(home.path(), QDir::Files, QDirIterator::Subdirectories);
        QStringList written;
        while (files.hasNext()) {
            const QString f = files.next();
            if (f.endsWith(".conf") || f.endsWith(".ini") || f.endsWith(".kvx"))
                written << f;
        }
        QVERIFY2(written.isEmpty(), qPrintable(written.join(", ")));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kMissingFfmpegChild))
        return run_missing_ffmpeg_child(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    MainWindowStartupTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_main_window_startup.moc"
