// Audio events through the main window: the analysis takes only the shown videos not analysed
// yet, keeps what was analysed before, and the graph window's button shows the total; the
// toolbar command opens the graph window on its speed tab with the audio controls.
// The clip (two loud clicks, at 1 s and 3 s) is made with ffmpeg when the test starts.

#include "audio_events.h"
#include "configuration.h"
#include "fake_credential_backend.h"
#include "graph_dialog.h"
#include "mainwindow.h"
#include "play_order.h"
#include "process_runner.h"
#include "program_paths.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "window_pointers.h"

#include <QGroupBox>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <memory>

// Runs the audio analysis on real sound and checks which blocks it fills and what the graph window
// then says. All tests share one main window and the global block table, and they run in the order
// they are declared: the first one fills four blocks with the same clip, and the later ones only
// free the samples and change which videos are shown. A test that changes the threshold or the
// shown videos has to leave them as the next one expects. Timers queued before a blocking call act
// as the user while it runs.
class AudioEventsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> sandbox;
    // Holds the clip, and later serves as a search path that has no ffprobe in it.
    QTemporaryDir dir;
    QString clip;
    std::unique_ptr<MainWindow> window;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        sandbox = std::make_unique<SettingsSandbox>();
        install_fake_credential_backend();
        QString ffmpeg, ffprobe;
        // Skipping here skips every test in the class and leaves `window` null.
        if (!find_ffmpeg(&ffmpeg) || !find_ffprobe(&ffprobe))
            QSKIP("ffmpeg and ffprobe are needed");
        QVERIFY(dir.isValid());
        clip = dir.filePath(QStringLiteral("clicks.mp4"));
        ProcessRun run;
        run.program = ffmpeg;
        // The sound is silence but for two single samples at 44100 Hz: sample 44100 is 1 second
        // in, and 132300 is 3 seconds. The commas are escaped because ffmpeg would otherwise read
        // them as the end of the filter.
        run.arguments = QStringList{
            "-nostdin",  "-y",    "-loglevel", "error",
            "-f",        "lavfi", "-i",        "aevalsrc=if(eq(n\\,44100)+eq(n\\,132300)\\,0.9\\,0):s=44100:d=4",
            "-f",        "lavfi", "-i",        "color=c=black:s=64x48:d=4:r=5",
            "-c:a",      "aac",   "-c:v",      "libx264",
            "-shortest", clip};
        run.timeoutMs = 60000;
        QVERIFY(run_process(run).succeeded());
        window = std::make_unique<MainWindow>();
        window->apply_saved_av_settings(window.get()); // makes it the program's main window
        // Set after the window is built, so the tests start from the default choices whatever the
        // start-up put there. The labels expected below rely on the default threshold of 10.
        config = Configuration();
    }

    void cleanupTestCase()
    {
        // The window is null when the set-up skipped or failed early.
        if (window) {
            window->file_close_slot();
            window.reset();
        }
    }

    void analysis_of_the_shown_videos_not_analysed_yet()
    {
        reset_movie_blocks(config.speedFactor);
        free_audio_arrays();
        nBlocks = 4;
        for (int i = 0; i < nBlocks; ++i) {
            blocks[i].movieFile = QFileInfo(clip);
            blocks[i].duration = 4.0f;
        }
        // Hidden before the order is rebuilt below, so the analysis passes over it.
        blocks[1].enabled = false;
        // Video 2 was analysed by an earlier run: five samples, one loud.
        MovieBlock &earlier = blocks[2];
        earlier.audioSampleCount = 5;
        // The arrays are handed over to the block, so they must be allocated with new[] and hold
        // as many entries as audioSampleCount says.
        earlier.audioTime = new double[5]{0.5, 1.0, 1.5, 2.0, 2.5};
        earlier.audioLevel = new double[5]{0.0, 0.1, 1.0, 0.1, 0.0};
        earlier.audioLevelMin = 0.0;
        earlier.audioLevelRange = 1.0;
        earlier.audioLoaded = true;
        rebuild_play_order();

        QVERIFY(window->process_audio());
        QVERIFY(blocks[0].audioLoaded);
        QVERIFY(!blocks[1].audioLoaded); // hidden: neither analysed nor counted
        // Still the five samples made by hand. A new analysis of this clip would give more than
        // 100, as block 3 shows.
        QCOMPARE(blocks[2].audioSampleCount, 5);
        QVERIFY(blocks[3].audioLoaded);
        QVERIFY(blocks[3].audioSampleCount > 100);

        // 2 + 1 + 2 events.
        QCOMPARE(sum_audio_events(), 5);
        QCOMPARE(graphWin->findAudioEventsBtn->text(), QStringLiteral("5 Audio Events Detected at Threshold 10"));
        // The new threshold must reach the configuration, the spin box and the button together.
        // The total stays at 5 because the clicks stand far above the near silence around them.
        graphWin->threshold_value_changed_slot(1);
        QCOMPARE(config.threshold, 1);
        QCOMPARE(graphWin->thresholdSpinBox->value(), 1);
        QCOMPARE(graphWin->findAudioEventsBtn->text(), QStringLiteral("5 Audio Events Detected at Threshold 1"));
        // Put back because later tests expect their labels at threshold 10.
        graphWin->threshold_value_changed_slot(10);
    }

    void cancel_keeps_the_video_being_analysed()
    {
        // Drops the handmade samples of block 2 too, so all four videos are due again and the
        // label counts to 4.
        free_audio_arrays();
        for (int i = 0; i < nBlocks; ++i)
            blocks[i].enabled = true;
        rebuild_play_order();
        // Cancel as soon as the first video's ffprobe runs.
        QString label;
        // Queued before the call, this fires once process_audio() runs the event loop while it
        // waits, when the progress dialog exists.
        QTimer::singleShot(0, window.get(), [&]() {
            if (auto *progress = window->findChild<QProgressDialog *>()) {
                label = progress->labelText();
                progress->cancel();
            }
        });
        // Cancelling is not a failure: the call still returns true, and the video already begun is
        // kept.
        QVERIFY(window->process_audio());
        QCOMPARE(label, QStringLiteral("Processing Audio 1 of 4..."));
        QVERIFY(blocks[0].audioLoaded);
        for (int i = 1; i < nBlocks; ++i)
            QVERIFY(!blocks[i].audioLoaded);
        // The next run takes the others, counting them from 1.
        QTimer::singleShot(0, window.get(), [&]() {
            if (auto *progress = window->findChild<QProgressDialog *>())
                label = progress->labelText();
        });
        QVERIFY(window->process_audio());
        QCOMPARE(label, QStringLiteral("Processing Audio 1 of 3..."));
        for (int i = 0; i < nBlocks; ++i)
            QVERIFY(blocks[i].audioLoaded);
        // Leaves three videos shown, which the next test's total of 6 depends on.
        blocks[1].enabled = false;
        rebuild_play_order();
    }

    void find_button_counts_the_events()
    {
        free_audio_arrays();
        graphWin->set_audio_events_label(-1);
        // Until a load the controls are off; a load turns them on.
        QVERIFY(!graphWin->findAudioEventsBtn->isEnabled());
        // Does what a load would do here. click() on a disabled button does nothing, so without
        // this the analysis would never start.
        graphWin->set_audio_controls_disabled(false);
        graphWin->findAudioEventsBtn->click();
        // Three shown videos with two clicks each.
        QCOMPARE(graphWin->findAudioEventsBtn->text(), QStringLiteral("6 Audio Events Detected at Threshold 10"));
        QVERIFY(!window->is_playing());
    }

    void missing_ffprobe_warns_and_analyses_nothing()
    {
        free_audio_arrays();
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit()); // a folder without ffprobe
        QString text;
        // The warning is modal and blocks process_audio(), so its text has to be read and the box
        // closed from a timer; otherwise the test would wait for ever.
        QTimer::singleShot(0, window.get(), [&]() {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        const bool ran = window->process_audio();
        // Restored before the first check, because a failing QVERIFY returns at once and would
        // leave the later tests without their programs.
        qputenv("PATH", path);
        QVERIFY(!ran);
        QVERIFY2(text.startsWith(QStringLiteral("Could not find ffprobe here: ")), qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("Please copy ffprobe to this location and restart the program.")));
        for (int i = 0; i < nBlocks; ++i)
            QVERIFY(!blocks[i].audioLoaded);
    }

    void toolbar_command_opens_the_audio_controls()
    {
        // Starts from a hidden window and another tab, so that the checks below can only pass
        // through what the command itself does.
        graphWin->hide();
        graphWin->show_hide_audio_slot();
        graphWin->set_current_tab(2);
        window->audio_events_slot();
        QVERIFY(graphWin->isVisible());
        QCOMPARE(graphWin->tabWidget->currentIndex(), 0);
        QVERIFY(!graphWin->audioGroup->isHidden());
        QVERIFY(config.showAudioWidgets);
    }
};

QTEST_MAIN(AudioEventsTest)
#include "tst_audio_events.moc"
