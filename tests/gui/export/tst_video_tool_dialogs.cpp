// The clip exporter and the merge tool driven like a user would, with their questions
// answered from a script: remembered choices, a clip at 2.0x, picture-in-picture, a failed
// first pass that runs no reverse pass, a merge with its GPX track and rate pass, and a
// failed merge that runs no rate pass and reports no success.

#include "configuration.h"
#include "export_clip_dialog.h"
#include "file_chooser_watch.h"
#include "loaded_videos.h"
#include "merge_dialog.h"
#include "play_order.h"
#include "private_temp.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "test_clips.h"
#include "ui_export_clip_dialog.h"
#include "ui_merge_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// Drives the real exporter and merge dialogs, with each prompt they raise answered and logged by a
// Script, and then judges the files ffmpeg left in the output folder. Before each test, init()
// empties that folder and refills the shared video tables, so a test may change the tables freely.
// A test then builds its dialog, sets the form fields, calls the slot directly and compares the
// event log with the folder's contents. A dialog has to be built after the tables are loaded,
// because its lists and labels show what they held at that moment. Choices remembered in the
// sandboxed settings do pass from one dialog to the next.
constexpr int kClips = 3;
constexpr int kClipSeconds = 2;

// Records every question and message; answers yes only to texts that hold `yesTo`.
struct Script {
    // Each entry starts with the kind of prompt and a colon, so a test can filter on "ask:" or
    // compare the whole log to prove that nothing else came up.
    QStringList events;
    QString folder;
    QString saveAs;
    QString yesTo;

    // The callbacks hold a pointer to this Script, so it must outlive the dialog that gets them.
    // They read the fields when called: changing `yesTo` or `saveAs` later also changes the
    // answers of a dialog already set up.
    VideoToolPrompts prompts()
    {
        VideoToolPrompts p;
        p.chooseFolder = [this](const QString &caption, const QString &) {
            events << "folder:" + caption;
            return folder;
        };
        p.chooseSaveFile = [this](const QString &caption, const QString &path, const QString &filter) {
            // Only the file name is logged, not its folder, so the expected text does not depend
            // on where the temporary folder lies.
            events << QString("save:%1|%2|%3").arg(caption, QFileInfo(path).fileName(), filter);
            return saveAs;
        };
        p.askYesNo = [this](const QString &text) {
            events << "ask:" + text;
            // The first check is needed because every QString contains the empty string: without
            // it, a script with no `yesTo` would answer yes to everything.
            return !yesTo.isEmpty() && text.contains(yesTo);
        };
        p.inform = [this](const QString &text) { events << "inform:" + text; };
        p.warn = [this](const QString &text) { events << "warn:" + text; };
        p.reveal = [this](const QString &path) { events << "reveal:" + path; };
        return p;
    }
};

} // namespace

class VideoToolDialogsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SettingsSandbox> sandbox;
    QTemporaryDir root;
    QString clips, out;

    // Fills the shared tables by hand, without reading the videos, so a file that is no video can
    // stand in the list like the others. The rear video is the same file for every block.
    void load(const QStringList &fronts)
    {
        QVERIFY(load_video_names(QDir(clips), fronts));
        for (int b = 0; b < fronts.size(); ++b) {
            blocks[b].enabled = 1;
            blocks[b].duration = kClipSeconds;
            blocks[b].timeLapseFactor = 1;
            blocks[b].frameWidth = 160;
            blocks[b].frameRate = 10;
            blocks[b].movieFile2 = QFileInfo(clips + "/rear.mp4");
            blocks[b].nPoints = 2;
            for (int i = 0; i < 2; ++i) {
                blocks[b].lat[i] = 50 + b;
                blocks[b].lon[i] = 8;
                // Two points a second apart, with the blocks following on from each other: block 0
                // has seconds 0 and 1, block 1 has 2 and 3, block 2 has 4 and 5. A merge of all
                // three therefore has six track points.
                blocks[b].time[i] = 1560000000 + 2 * b + i;
            }
        }
        currentBlock = 0;
        // Comes after the enabled flags are set, since the order is rebuilt from the blocks as
        // they stand now.
        rebuild_play_order();
        currentMBlock = 0;
    }

    // Returns a new dialog each time, which is how the tests see what was remembered. Mode 2 keeps
    // the picture-in-picture question away; mode 0 stands for a window showing both channels. The
    // script must be declared before the dialog so that it is destroyed after it.
    std::unique_ptr<exportClipDialog> clip_dialog(Script &script, int channelMode = 2)
    {
        auto dialog = std::make_unique<exportClipDialog>();
        dialog->prompts = script.prompts();
        dialog->channelMode = [channelMode] { return channelMode; };
        return dialog;
    }

    // Sets the start and the duration only. The stop field is left as it is, so tests that use
    // this helper must not rely on it.
    void set_range(exportClipDialog *d, const QString &startSecs, const QString &duration)
    {
        d->ui->startMins->setText("0");
        d->ui->startSecs->setText(startSecs);
        d->ui->duration->setText(duration);
    }

    // Hidden files are listed too, so a partial output with a leading dot left behind by an export
    // makes the comparison fail. Sorting by name gives the expected lists a fixed order.
    QStringList made() const { return QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private slots:
    void initTestCase()
    {
        // Must come before anything asks for a standard folder, so that the paths handed out are
        // Qt's test locations and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        sandbox = std::make_unique<SettingsSandbox>();
        QVERIFY(root.isValid());
        clips = root.filePath("clips");
        out = root.filePath("out");
        QVERIFY(QDir().mkpath(clips) && QDir().mkpath(out));
        for (int i = 0; i < kClips; ++i)
            QVERIFY(make_test_clip(clips + QString("/clip%1.MP4").arg(i), kClipSeconds));
        QVERIFY(make_test_clip(clips + "/rear.mp4", kClipSeconds, "smptebars", false));
        // A file with a video's name and 4096 bytes of text, which ffmpeg cannot open. The failure
        // tests load it to make a pass fail for real.
        QFile junk(clips + "/junk.MP4");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }

    void init()
    {
        // An empty folder also restarts the numbering of exported files, so each test can expect
        // its first clip to be numbered 000.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        load({"clip0.MP4", "clip1.MP4", "clip2.MP4"});
    }

    // The clip exporter's and the merge tool's choosers open in front of the dialog that
    // asks (which may stay on top), not behind it.
    void choosers_open_in_front()
    {
        exportClipDialog clip;
        mergeDialog merge;
        // The casts give both list elements the same type, without which the braced list would not
        // compile in a range-for.
        for (QDialog *d : {static_cast<QDialog *>(&clip), static_cast<QDialog *>(&merge)}) {
            d->show();
            const VideoToolPrompts &prompts = d == &clip ? clip.prompts : merge.prompts;
            // A new watch for each dialog, so the count below is two for each of them and the
            // parents belong to this dialog alone.
            FileChooserWatch watch;
            prompts.chooseFolder(QStringLiteral("Folder"), out);
            prompts.chooseSaveFile(QStringLiteral("File"), out + "/merged.mp4", QStringLiteral("Videos (*.mp4)"));
            QCOMPARE(watch.seen(), 2);
            for (const QPointer<QWidget> &parent : watch.parents)
                QCOMPARE(parent.data(), static_cast<QWidget *>(d));
            d->hide();
        }
    }

    // Each round ends with the cancel button and a new dialog reads the settings back. The
    // picture-in-picture size is held between 5 and 50 percent: 70 is stored as 50, and 2 as 5.
    void remembered_choices()
    {
        Script script;
        auto d = clip_dialog(script);
        QCOMPARE(d->ui->movieName->text(), QString("clip0.MP4"));
        QCOMPARE(d->ui->info->text(), QString("Movie Duration: 2 seconds"));
        QCOMPARE(d->ui->playbackRateCombo->currentText(), QString("1.0x"));
        d->ui->pipSize->setText("70");
        d->ui->exportAllFramesCheckbox->setChecked(true);
        d->ui->reverseCheckBox->setChecked(true);
        d->cancel_btn_slot();
        // Cancel still ends the dialog as accepted, and the choices are stored on this path as
        // well.
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(open_settings()->value("pipSizePercentage").toFloat(), 50.0f);
        // The new dialog is built before the assignment destroys the old one, so the choices must
        // already be stored by the cancel slot and not by the destructor.
        d = clip_dialog(script);
        QVERIFY(d->ui->exportAllFramesCheckbox->isChecked());
        QVERIFY(!d->ui->exportImageFrequency->isEnabled());
        QVERIFY(d->ui->reverseCheckBox->isChecked());
        QCOMPARE(d->ui->pipSize->text(), QString("50"));
        d->ui->pipSize->setText("2");
        d->ui->exportAllFramesCheckbox->setChecked(false);
        d->ui->reverseCheckBox->setChecked(false);
        d->cancel_btn_slot();
        QCOMPARE(open_settings()->value("pipSizePercentage").toFloat(), 5.0f);

        // Typing the stop moves the duration, typing the duration moves the stop.
        d = clip_dialog(script);
        d->ui->stopSecs->setText("1.5");
        // setText() does not emit textEdited, which Qt keeps for typing, so the test emits it by
        // hand to set off the link between the two fields. With the start at 0, a stop of 1.5
        // gives a duration of 1.5.
        emit d->ui->stopSecs->textEdited("1.5");
        QCOMPARE(d->ui->duration->text(), QString("1.5"));
        d->ui->duration->setText("0.5");
        emit d->ui->duration->textEdited("0.5");
        QCOMPARE(d->ui->stopSecs->text(), QString("0.5"));
    }

    // A video whose header gave no length: the player's length stands in; when the player
    // knows none either, the refusal says so instead of naming a negative bound.
    void clip_of_unknown_length()
    {
        Script script;
        script.folder = out;
        blocks[0].duration = -1;
        auto d = clip_dialog(script);
        // Replaces the player's length. It is set after the dialog is built and still counts, so
        // the length is asked for when the times are checked.
        d->playerLength = [] { return 2.0; };
        set_range(d.get(), "0", "1.5");
        double start = -1, duration = -1;
        // Both outputs start at -1, so the 1.5 compared next can only have been written by the
        // check.
        QVERIFY(d->validate_times(&start, &duration));
        QCOMPARE(duration, 1.5);
        // With a length of 2 seconds the bound is 1.9, so a clip of the video's whole length is
        // refused although 1.5 passed.
        set_range(d.get(), "0", "2");
        QVERIFY(!d->validate_times(&start, &duration));
        QCOMPARE(script.events.last(), QString("warn:Duration must be shorter than 1.9 seconds."));

        d->playerLength = [] { return 0.0; };
        set_range(d.get(), "0", "1.5");
        QVERIFY(!d->validate_times(&start, &duration));
        QCOMPARE(script.events.last(),
                 QString("warn:The length of this video is unknown, so no clip can be cut from it."));
        blocks[0].duration = kClipSeconds;
    }

    // Rate index 4 is 2.0x. The clip's name has no rate in it, so the speed shows only in the
    // length of the file.
    void clip_at_double_rate()
    {
        Script script;
        script.folder = out;
        script.yesTo = "Reveal";
        // Files of the user's whose names the exporter once used for its log and its partial
        // output: neither is touched.
        const QStringList own{".clip0_000.partial.mov", "export_log.txt"};
        for (const QString &name : own) {
            QFile f(out + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the user's " + name.toUtf8());
        }
        auto d = clip_dialog(script);
        set_range(d.get(), "0", "1.5");
        d->ui->playbackRateCombo->setCurrentIndex(4);
        d->export_clip_slot();
        // The user's two files and the one clip: neither a log nor a partial output of the
        // exporter stays in the folder.
        QCOMPARE(made(), (QStringList{".clip0_000.partial.mov", "clip0_000.mov", "export_log.txt"}));
        for (const QString &name : own) {
            QFile f(out + "/" + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), "the user's " + name.toUtf8());
        }
        // 1.5 seconds at double rate last 0.75. The tolerance allows for frame rounding but still
        // fails a clip left at 1.5.
        QVERIFY(qAbs(probe_duration(out + "/clip0_000.mov") - 0.75) < 0.3);
        QCOMPARE(script.events.last(), "reveal:" + out + "/clip0_000.mov");
        QVERIFY(script.events.contains("ask:Export Complete! clip0_000.mov created. Reveal in File Manager?"));
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(open_settings()->value("movieExportDirectory").toString(), out);

        // A refused range runs nothing and asks for no folder.
        script.events.clear();
        d = clip_dialog(script);
        // A start of 1 plus 1.5 ends at 2.5, past the bound of 1.9. The one-entry log shows that
        // the refusal came before the folder question.
        set_range(d.get(), "1", "1.5");
        d->export_clip_slot();
        QCOMPARE(script.events, QStringList{"warn:Start Time plus duration must be shorter than 1.9 seconds."});
    }

    // Exporting the same range twice must not overwrite the first result: the number rises from
    // 000 to 001. The list also shows that the forward clip made on the way to a reversed one is
    // not left in the folder.
    void reverse_twice_and_pip()
    {
        Script script;
        script.folder = out;
        for (int i = 0; i < 2; ++i) {
            auto d = clip_dialog(script);
            set_range(d.get(), "0", "1");
            d->ui->reverseCheckBox->setChecked(true);
            d->export_clip_slot();
        }
        QCOMPARE(made(), (QStringList{"clip0_reversed_000.mov", "clip0_reversed_001.mov"}));

        // Picture-in-picture when the window shows both channels and the user says yes.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        script.yesTo = "picture-in-picture";
        auto d = clip_dialog(script, 0);
        set_range(d.get(), "0", "1");
        // Cleared explicitly because the checkbox is a remembered choice and the exports above had
        // it set; the clip would otherwise be a reversed one with another name.
        d->ui->reverseCheckBox->setChecked(false);
        d->export_clip_slot();
        QVERIFY(script.events.contains(
            "ask:Do you want to export this clip as picture-in-picture? Note: Playback rate will be 1x."));
        const QStringList streams = probe_streams(out + "/clip0_000.mov");
        // A single video stream means that the rear picture was drawn into the front one, not
        // added as a second stream.
        QCOMPARE(streams.filter("video"), QStringList{"video:160"});
    }

    void failed_first_pass_runs_no_reverse()
    {
        // The unreadable file comes first because load() makes block 0 the current video, the one
        // the dialog exports.
        load({"junk.MP4", "clip1.MP4"});
        Script script;
        script.folder = out;
        script.yesTo = "Reveal";
        auto d = clip_dialog(script);
        set_range(d.get(), "0", "1");
        d->ui->reverseCheckBox->setChecked(true);
        d->export_clip_slot();
        QCOMPARE(made(), QStringList{});
        QCOMPARE(script.events.filter("ask:").size(), 0);
        QVERIFY(script.events.last().startsWith("warn:ffmpeg could not complete the export"));
        // The log it names outlives the program: not in this run's private folder.
        const QString named = script.events.last().section("Its messages are in ", 1).chopped(1);
        QVERIFY2(QFileInfo(named).isFile(), qPrintable(named));
        QVERIFY2(!named.startsWith(private_temp_path()), qPrintable(named));
        QVERIFY2(!named.startsWith(out), qPrintable(named));
        QVERIFY(d->result() != int(QDialog::Accepted));
        // The log is the first pass's: the reverse pass never ran.
        QFile log(named);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The input's own name in the log ties these messages to the pass that read it.
        QVERIFY(log.readAll().contains("junk.MP4"));
    }

    // The frequency field holds the seconds between images: 1.5 seconds at one image per 0.5 gives
    // three. The second half goes just below the lowest interval, 0.25, and must be refused before
    // any folder is asked for.
    void image_sequence()
    {
        Script script;
        script.folder = out;
        auto d = clip_dialog(script);
        set_range(d.get(), "0", "1.5");
        d->ui->exportAllFramesCheckbox->setChecked(false);
        d->ui->exportImageFrequency->setText("0.5");
        d->export_image_sequence_slot();
        QCOMPARE(made(), (QStringList{"out0001.jpg", "out0002.jpg", "out0003.jpg"}));
        QVERIFY(script.events.contains("ask:Export Complete! Image files created. Reveal in File Manager?"));

        script.events.clear();
        d = clip_dialog(script);
        set_range(d.get(), "0", "1");
        d->ui->exportImageFrequency->setText("0.24");
        d->export_image_sequence_slot();
        QCOMPARE(script.events, QStringList{"warn:Image freqency must be between 0.25 and 1 seconds."});
    }

    void merge_with_track_and_rate()
    {
        Script script;
        // The upper-case ending is deliberate: the files are expected with a lower-case .mov, and
        // the track and the rate copy take their names from the same base.
        script.saveAs = out + "/merged_dashcam_videos.MOV";
        script.yesTo = "Reveal";
        mergeDialog d;
        d.prompts = script.prompts();
        QCOMPARE(d.ui->firstMovieCombo->count(), 3);
        // The list for the last video starts at the second one, so its index is one behind the
        // first list's: index 1 is clip2, and the merge takes all three videos.
        QCOMPARE(d.ui->lastMovieCombo->itemText(0), QString("clip1.MP4"));
        d.ui->lastMovieCombo->setCurrentIndex(1);
        d.ui->playbackRateCombo->setCurrentIndex(4);
        d.merge_movies_slot();
        QCOMPARE(made(), (QStringList{"merged_dashcam_videos.gpx", "merged_dashcam_videos.mov",
                                      "merged_dashcam_videos_2.0x.mov"}));
        // Three clips of 2 seconds make 6, and the 2.0x copy lasts half of that, 3. The merged
        // file at normal speed is kept beside the copy.
        QVERIFY(qAbs(probe_duration(out + "/merged_dashcam_videos.mov") - 6.0) < 0.6);
        QVERIFY(qAbs(probe_duration(out + "/merged_dashcam_videos_2.0x.mov") - 3.0) < 0.6);
        QFile gpx(out + "/merged_dashcam_videos.gpx");
        QVERIFY(gpx.open(QIODevice::ReadOnly));
        // Three videos with two points each.
        QCOMPARE(gpx.readAll().count("<trkpt "), 6);
        // The dialog's note tells of the track written beside the merged video.
        QVERIFY(d.ui->plainTextEdit->toPlainText().contains(QStringLiteral("GPX file")));
        QVERIFY(script.events.contains("save:Merge Videos|merged_dashcam_videos.mov|Video Files (*.mov)"));
        QCOMPARE(script.events.last(), "reveal:" + out + "/merged_dashcam_videos_2.0x.mov");

        // The files beside the chosen name are asked about once, before anything is
        // written; No leaves them as they were.
        script.events.clear();
        const QFileInfo before(out + "/merged_dashcam_videos.gpx");
        {
            mergeDialog declined;
            declined.prompts = script.prompts();
            // This merge would take two videos and last 4 seconds, so a length still near 6
            // afterwards proves that the file was not replaced.
            declined.ui->lastMovieCombo->setCurrentIndex(0);
            declined.merge_movies_slot();
        }
        // `yesTo` is still "Reveal", so the question about existing files gets a No. It must also
        // be the last event, with no completion or failure message after it.
        QCOMPARE(script.events.filter("ask:").size(), 1);
        QVERIFY(script.events.last().startsWith("ask:2 files already exist"));
        QCOMPARE(QFileInfo(out + "/merged_dashcam_videos.gpx").lastModified(), before.lastModified());
        QVERIFY(qAbs(probe_duration(out + "/merged_dashcam_videos.mov") - 6.0) < 0.6);

        // Merging again over the same name replaces the file only with a complete one.
        script.events.clear();
        script.yesTo = "replace";
        mergeDialog again;
        again.prompts = script.prompts();
        again.ui->lastMovieCombo->setCurrentIndex(0);
        again.merge_movies_slot();
        // Two clips of 2 seconds make 4, which the tolerance keeps apart from the 6 of the file
        // being replaced.
        QVERIFY(qAbs(probe_duration(out + "/merged_dashcam_videos.mov") - 4.0) < 0.6);
    }

    void merge_refusals_and_failure()
    {
        Script script;
        script.saveAs = out + "/m.mov";
        {
            mergeDialog d;
            d.prompts = script.prompts();
            // Index 1 of the first list and index 0 of the last list are both clip1, because the
            // last list starts one video later. The same video at both ends is refused too.
            d.ui->firstMovieCombo->setCurrentIndex(1);
            d.ui->lastMovieCombo->setCurrentIndex(0);
            d.merge_movies_slot();
            QCOMPARE(script.events, QStringList{"warn:The first file must come before the last file."});
        }
        // A video ffmpeg cannot read: no success, no rate pass, no output.
        load({"clip0.MP4", "junk.MP4"});
        // The tables changed, so a new dialog is built for the failing merge; the log is cleared
        // first to leave only that merge's events.
        script.events.clear();
        mergeDialog d;
        d.prompts = script.prompts();
        d.ui->playbackRateCombo->setCurrentIndex(5);
        d.merge_movies_slot();
        QVERIFY(script.events.last().startsWith("warn:ffmpeg could not complete the export"));
        // The log it names outlives the program: not in this run's private folder.
        const QString named = script.events.last().section("Its messages are in ", 1).chopped(1);
        QVERIFY2(QFileInfo(named).isFile(), qPrintable(named));
        QVERIFY2(!named.startsWith(private_temp_path()), qPrintable(named));
        QCOMPARE(script.events.filter("ask:").size(), 0);
        QCOMPARE(made(), QStringList{}); // not even the track of the video that was not made

        load({"clip0.MP4"});
        script.events.clear();
        mergeDialog one;
        one.prompts = script.prompts();
        // With one video there is no second one to start from, so the last list falls back to that
        // video. The merge is then refused before a file name is asked for.
        QCOMPARE(one.ui->lastMovieCombo->itemText(0), QString("clip0.MP4"));
        one.merge_movies_slot();
        QCOMPARE(script.events, QStringList{"warn:You must have at least 2 videos loaded to use this feature."});
    }
};

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// below, or the program would not link.
QTEST_MAIN(VideoToolDialogsTest)
#include "tst_video_tool_dialogs.moc"
