// Moving through the videos in the main window (previous/next and ten-video jumps, the end of
// a video, clicks on the sliders, showing and hiding videos), the sound and picture controls,
// and the entry points through which other windows reach the main window.

// Mouse events go through the window system so the application sees the held button.
#define QTEST_QPA_MOUSE_HANDLING

#include "configuration.h"
#include "control_center_dialog.h"
#include "fresh_window_fixture.h"
#include "mainwindow.h"
#include "play_order.h"
#include "playlists.h"
#include "shared_tables.h"
#include "ui_mainwindow.h"
#include "user_notice.h"
#include "window_forwarders.h"
#include "window_pointers.h"

#include <QtTest>
#include <QtWidgets>
#include <QMediaPlaylist>

#include <memory>

// Receives the addresses handed to the desktop instead of opening them.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Addresses are kept in the order they were opened. Tests read them with value(i), which gives
    // an empty QUrl when nothing arrived, so a missing call fails a comparison instead of
    // crashing.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this method by its name at run time, so it has to stay a slot taking
    // one QUrl, and a rename must be repeated in the setUrlHandler() calls.
    void open(const QUrl &url) { urls << url; }
};

// Most checks pair two numbers: `currentBlock` indexes the table of all videos, `currentMBlock` is
// the position among the enabled ones. They are equal only while no earlier video is hidden, which
// is why many rows hide some.
class NavigationTest : public FreshWindowFixture
{
    Q_OBJECT

private:
    // One directory serves the whole run, so a file created by one test is still there for the
    // next. The reveal test needs v0.mp4 to be absent at its start; the start-time test creates
    // v1.mp4 only.
    QTemporaryDir videos;

    Ui_MainWindow *ui() const { return window->form(); }

    // `count` videos named v<i>.mp4 (the files need not exist), `hidden` disabled; the play
    // order, the playlists and the counter as the control center leaves them.
    void load(int count, const QList<int> &hidden = {}, bool secondChannel = false)
    {
        // The loop below never switches a video on, so load() relies on this reset to leave each
        // video outside `hidden` enabled.
        reset_movie_blocks(1.0);
        nBlocks = count;
        for (int b = 0; b < count; ++b) {
            blocks[b].movieFile = QFileInfo(videos.filePath(QStringLiteral("v%1.mp4").arg(b)));
            if (secondChannel)
                blocks[b].movieFile2 = QFileInfo(videos.filePath(QStringLiteral("r%1.mp4").arg(b)));
            blocks[b].duration = 60.0f;
        }
        for (int b : hidden)
            blocks[b].enabled = false;
        // Starts on the first enabled video, provided that a list hiding video 0 leaves video 1
        // enabled.
        currentBlock = hidden.contains(0) ? 1 : 0;
        // load() does not fill the play order or nMBlocks itself. The enabled flags and the
        // current video must be final before this call, and the counter is written after it
        // because its total is the number of enabled videos.
        rebuild_playlists_on_invert();
        update_video_counter();
    }

    // Height of the middle of the slider's groove (the tick marks lie outside it).
    static int groove_middle(QSlider *slider)
    {
        // QSlider's own initStyleOption() is protected, so the option is filled by hand with the
        // fields that decide where the style puts the groove.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.tickPosition = slider->tickPosition();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.subControls = QStyle::SC_All;
        return slider->style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider)
            .center()
            .y();
    }

    // Names come back in playlist order and without their directory, so one comparison checks both
    // which videos are in the playlist and their sequence.
    QStringList front_playlist_files() const
    {
        QStringList files;
        for (int i = 0; i < frontPlaylist->mediaCount(); ++i)
            files << QFileInfo(frontPlaylist->media(i).request().url().toLocalFile()).fileName();
        return files;
    }

private slots:
    // Must run before the first window opens: from here on QStandardPaths gives test locations
    // instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test runs this before every test function and again for each data row, so no row inherits
    // the window of the row before.
    void init()
    {
        open_fresh_window();
        window->apply_saved_av_settings(window.get());
        window->enable_actions(false);
    }

    // Runs after a failed check too, since a failing QCOMPARE only returns from the test function.
    void cleanup() { close_fresh_window(); }

    void jump_buttons_data()
    {
        // `from` and `position` count along the play order; `block` is the index in the table of
        // all videos.
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("block");

        QTest::newRow("next") << 12 << QList<int>{} << 3 << "forwardXFilesButton" << 4 << 4;
        QTest::newRow("previous") << 12 << QList<int>{} << 3 << "backXFilesButton" << 2 << 2;
        QTest::newRow("next on the last") << 12 << QList<int>{} << 11 << "forwardXFilesButton" << 11 << 11;
        QTest::newRow("previous on the first") << 12 << QList<int>{} << 0 << "backXFilesButton" << 0 << 0;
        QTest::newRow("ten on") << 25 << QList<int>{} << 2 << "forwardYFilesButton" << 12 << 12;
        // 5 + 10 = 15 lies past the last position, so the jump stops at 11 instead of being
        // refused. The next row does the same at the other end: 7 - 10 = -3 becomes 0.
        QTest::newRow("ten on, near the end") << 12 << QList<int>{} << 5 << "forwardYFilesButton" << 11 << 11;
        QTest::newRow("ten back, near the start") << 12 << QList<int>{} << 7 << "backYFilesButton" << 0 << 0;
        // Positions count enabled videos only.
        QTest::newRow("next over hidden ones") << 8 << QList<int>{2, 3} << 1 << "forwardXFilesButton" << 2 << 4;
        // Without 0, 5 and 13 the play order is 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12. From position
        // 1 ten on would be 11, the last position is 10, and that holds video 12.
        QTest::newRow("ten on with hidden ones")
            << 14 << QList<int>{0, 5, 13} << 1 << "forwardYFilesButton" << 10 << 12;
    }
    void jump_buttons()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, hidden);
        QFETCH(int, from);
        QFETCH(QString, button);
        QFETCH(int, position);
        QFETCH(int, block);

        load(count, hidden);
        // The slider brings the window to the starting position. With `from` 0 the value does not
        // change and no signal is sent, but load() has already made that position current.
        ui()->masterSlider->setValue(from);
        window->findChild<QToolButton *>(button)->click();
        QCOMPARE(int(currentMBlock), position);
        QCOMPARE(int(currentBlock), block);
        QCOMPARE(ui()->trackNumberLabel->text(), QStringLiteral("%1 of %2 videos").arg(position + 1).arg(nMBlocks));
    }

    // The video shown is the one the front playlist holds: it moves on by itself at the end of
    // a video, and past a video the player cannot play without any end of its own. With an
    // earlier video hidden, the second channel goes to the same play-order position as the
    // first, and the labels follow.
    void labels_follow_the_front_playlist()
    {
        // With video 1 hidden the play order is 0, 2, 3, 4, so position 1 is video 2 and position
        // 3 is video 4.
        load(5, {1}, true);
        window->update_channel_actions(0, 0); // front with rear picture-in-picture
        window->select_video(0);
        QCOMPARE(int(currentMBlock), 0);

        // The playlist moves before the end is reported, as when the player goes on by itself. The
        // slot therefore finds index 1 already current and must not step a second time.
        frontPlaylist->next();
        window->media_status_changed_slot(QMediaPlayer::EndOfMedia);
        QCOMPARE(int(currentBlock), 2);
        QCOMPARE(int(currentMBlock), 1);
        QCOMPARE(rearPlaylist->currentIndex(), 1);
        QCOMPARE(ui()->trackNumberLabel->text(), QStringLiteral("2 of 4 videos"));
        QCOMPARE(ui()->masterSlider->value(), 1);
        QCOMPARE(ui()->fileNameLabel->text(), QStringLiteral("v2.mp4"));
        QVERIFY(!ui()->videoWidget2->isHidden());

        // Video 3 cannot be played: the player goes on to video 4 with no end reported.
        frontPlaylist->setCurrentIndex(3);
        // No status was reported this time; the change of the playlist's index alone has to bring
        // everything along.
        QCOMPARE(int(currentBlock), 4);
        QCOMPARE(int(currentMBlock), 3);
        QCOMPARE(rearPlaylist->currentIndex(), 3);
        QCOMPARE(ui()->trackNumberLabel->text(), QStringLiteral("4 of 4 videos"));
        QCOMPARE(ui()->fileNameLabel->text(), QStringLiteral("v4.mp4"));
        window->pause_playback();
    }

    // The end of the last video stops playback with the position on it, whether or not the
    // program thought it was playing.
    void end_of_the_last_video_data()
    {
        QTest::addColumn<bool>("playingBefore");
        QTest::newRow("while playing: stops") << true;
        QTest::newRow("while paused: stays stopped") << false;
    }
    void end_of_the_last_video()
    {
        QFETCH(bool, playingBefore);
        load(3);
        window->select_video(2);
        // Selecting a video starts playback, so the paused row has to pause explicitly.
        if (playingBefore)
            window->start_playback();
        else
            window->pause_playback();

        window->media_status_changed_slot(QMediaPlayer::EndOfMedia);
        QVERIFY(!window->is_playing());
        QCOMPARE(int(currentMBlock), 2);
        QCOMPARE(int(currentBlock), 2);
        window->pause_playback();
    }

    void showing_and_hiding_videos_data()
    {
        // `first` and `count` give the range of videos to switch. `current` is an index in the
        // table of all videos, while the counter text shows the position in the play order,
        // counted from one.
        QTest::addColumn<QList<int>>("hiddenBefore");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<QStringList>("playlist");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("counter");

        // Hiding 3 and 4 makes the next enabled video, 5, current. Three enabled videos precede
        // it, hence "4 of 8".
        QTest::newRow("hide a trip") << QList<int>{} << 3 << 2 << false
                                     << QStringList{"v0.mp4", "v1.mp4", "v2.mp4", "v5.mp4",
                                                    "v6.mp4", "v7.mp4", "v8.mp4", "v9.mp4"}
                                     << 5 << "4 of 8 videos";
        // Showing a range makes its first video current: video 3, again the fourth in the order.
        QTest::newRow("show it again") << QList<int>{3, 4} << 3 << 2 << true
                                       << QStringList{"v0.mp4", "v1.mp4", "v2.mp4", "v3.mp4", "v4.mp4",
                                                      "v5.mp4", "v6.mp4", "v7.mp4", "v8.mp4", "v9.mp4"}
                                       << 3 << "4 of 10 videos";
        QTest::newRow("hide all") << QList<int>{} << 0 << 10 << false << QStringList{} << 0 << "0 of 0 videos";
    }
    void showing_and_hiding_videos()
    {
        QFETCH(QList<int>, hiddenBefore);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(bool, enable);
        QFETCH(QStringList, playlist);
        QFETCH(int, current);
        QFETCH(QString, counter);

        load(10, hiddenBefore);
        rebuild_playlists(first, count, enable);
        QCOMPARE(front_playlist_files(), playlist);
        // No rear files were named in load(), yet the rear playlist must have as many entries as
        // the front one, so that one index serves both channels.
        QCOMPARE(rearPlaylist->mediaCount(), playlist.size());
        QCOMPARE(int(nMBlocks), playlist.size());
        QCOMPARE(int(currentBlock), current);
        QCOMPARE(ui()->trackNumberLabel->text(), counter);
        // An empty play order would give a maximum of -1, below the minimum; the range stays 0 to
        // 0 instead.
        QCOMPARE(ui()->masterSlider->maximum(), qMax(0, playlist.size() - 1));
        QCOMPARE(ui()->masterSlider->minimum(), 0);
    }

    void one_check_box_selects_the_next_enabled_video()
    {
        load(6);
        // The order becomes 0, 1, 3, 4, 5: position 2 now holds video 3.
        rebuild_playlists_on_toggle(2, false);
        QCOMPARE(int(nMBlocks), 5);
        QCOMPARE(int(currentBlock), 3);
        QCOMPARE(int(currentMBlock), 2);
    }

    void slider_clicks_jump_to_the_click()
    {
        load(8);
        window->resize(1200, 800);
        window->show();
        // The click points are computed from the sliders' widths, which are settled only once the
        // window has been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QSlider *seek = ui()->seekSlider;
        seek->setRange(0, 60000);

        const QPoint threeQuarters(seek->width() * 3 / 4, groove_middle(seek));
        // The cursor goes to the same point as the event, so the result is the same whether the
        // position is read from the event or from the cursor.
        QCursor::setPos(seek->mapToGlobal(threeQuarters));
        QTest::mousePress(seek, Qt::LeftButton, Qt::NoModifier, threeQuarters);
        QTest::mouseRelease(seek, Qt::LeftButton, Qt::NoModifier, threeQuarters);
        // One pixel is worth 60000 / width, and the extra 1 covers integer division. At a width of
        // 600 the value may be 101 off 45000.
        QVERIFY2(qAbs(seek->value() - 45000) <= 60000 / seek->width() + 1,
                 qPrintable(QString::number(seek->value())));

        // A value set by the program, with no button held, stays as it is.
        seek->setValue(1000);
        // The cursor still rests at three quarters of the slider, so a jump made without looking
        // at the button would give about 45000 here.
        QCOMPARE(seek->value(), 1000);

        QSlider *master = ui()->masterSlider;
        QCOMPARE(master->maximum(), 7);
        // Eight videos give the range 0 to 7, so six sevenths of the width is value 6.
        const QPoint nearEnd(master->width() * 6 / 7, groove_middle(master));
        QCursor::setPos(master->mapToGlobal(nearEnd));
        QTest::mousePress(master, Qt::LeftButton, Qt::NoModifier, nearEnd);
        QTest::mouseRelease(master, Qt::LeftButton, Qt::NoModifier, nearEnd);
        QCOMPARE(int(currentBlock), 6);
        QCOMPARE(int(currentMBlock), 6);
        window->pause_playback();
    }

    void sound_and_picture_controls_apply_and_remember()
    {
        QMediaPlayer *player = window->front_player();
        // Read rather than assumed, because init() applied the saved settings. The second click
        // below puts the setting back.
        const bool mutedBefore = player->isMuted();
        window->mute_clicked_slot();
        QCOMPARE(player->isMuted(), !mutedBefore);
        QCOMPARE(config.muted, !mutedBefore);
        window->mute_clicked_slot();
        QCOMPARE(config.muted, mutedBefore);

        // The slot takes a percentage, the configuration holds a fraction: 40 becomes 0.4.
        window->volume_changed_slot(40);
        QCOMPARE(player->volume(), 40);
        QCOMPARE(config.volume, 0.4f);

        window->brightness_changed_slot(-30);
        QCOMPARE(config.brightness, -30);
        QCOMPARE(ui()->videoWidget->brightness(), -30);
        // Set by hand so that the reset has a slider position to bring back to 0.
        ui()->brightnessSlider->setValue(-30);
        window->brightness_reset_slot();
        QCOMPARE(config.brightness, 0);
        QCOMPARE(ui()->brightnessSlider->value(), 0);
        QCOMPARE(ui()->videoWidget->brightness(), 0);

        window->contrast_changed_slot(25);
        QCOMPARE(ui()->videoWidget->contrast(), 25);
        window->contrast_reset_slot();
        QCOMPARE(config.contrast, 0);
        QCOMPARE(ui()->contrastSlider->value(), 0);

        // Saved at once: a fresh read of the store sees the last values.
        config = Configuration();
        // The values in memory were just discarded, so the checks below see what was read back,
        // not what the slots left behind.
        read_configuration();
        QCOMPARE(config.volume, 0.4f);
        QCOMPARE(config.brightness, 0);
    }

    void start_time_of_the_current_video_data()
    {
        QTest::addColumn<float>("duration");
        QTest::addColumn<int>("timeLapse");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QTime>("start");

        QTest::newRow("a minute") << 60.0f << 1 << true << QTime(12, 0, 0);
        // The start is the file's modification time, 12:01:00, less duration times time-lapse
        // factor: 10 s x 6 = 60 s gives 12:00:00.
        QTest::newRow("time-lapse 10 s at 6x") << 10.0f << 6 << true << QTime(12, 0, 0);
        QTest::newRow("half a second") << 0.5f << 1 << true << QTime(12, 0, 59, 500);
        QTest::newRow("unknown, paused") << -1.0f << 1 << false << QTime();
    }
    void start_time_of_the_current_video()
    {
        QFETCH(float, duration);
        QFETCH(int, timeLapse);
        QFETCH(bool, known);
        QFETCH(QTime, start);

        load(2);
        QFile file(blocks[1].movieFile.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QDateTime modified(QDate(2024, 5, 1), QTime(12, 1, 0));
        // Needs the file to be open. Nothing is written afterwards, so closing it leaves this time
        // in place.
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        // QFileInfo caches what it read, and this one was made before the file existed.
        blocks[1].movieFile.refresh();
        blocks[1].duration = duration;
        blocks[1].timeLapseFactor = timeLapse;
        currentMBlock = 1;
        window->show_video_info(1);

        QDateTime out(QDate(1999, 1, 1), QTime(0, 0));
        // A value no video can have, so the check after a failure shows that the output was left
        // untouched.
        int block = -5;
        QCOMPARE(current_video_start_time(&out, &block), known);
        if (known) {
            QCOMPARE(out, QDateTime(QDate(2024, 5, 1), start));
            QCOMPARE(block, 1);
        } else {
            QCOMPARE(block, -5);
        }
    }

    void video_fits_its_container_data()
    {
        QTest::addColumn<bool>("keepAspect");
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<int>("frameHeight");
        QTest::addColumn<QRect>("geometry");

        // The container is 1000 x 500. At full height the width is 500 x 1920 / 1080 = 888, and
        // (1000 - 888) / 2 = 56 centres it. For 4:3 the width is 666 and the margin 167.
        QTest::newRow("kept, 16:9 in 2:1") << true << 1920 << 1080 << QRect(56, 0, 888, 500);
        QTest::newRow("kept, 4:3") << true << 640 << 480 << QRect(167, 0, 666, 500);
        QTest::newRow("not kept") << false << 1920 << 1080 << QRect(0, 0, 1000, 500);
        // With no frame size there is no ratio to keep, so the picture fills the container.
        QTest::newRow("frame size unknown") << true << 0 << 0 << QRect(0, 0, 1000, 500);
    }
    void video_fits_its_container()
    {
        QFETCH(bool, keepAspect);
        QFETCH(int, frameWidth);
        QFETCH(int, frameHeight);
        QFETCH(QRect, geometry);

        load(1);
        currentBlock = 0;
        blocks[0].frameWidth = frameWidth;
        blocks[0].frameHeight = frameHeight;
        config.aspectMaintain = keepAspect;
        ui()->widget->resize(1000, 500);
        fit_video_aspect();
        QCOMPARE(ui()->videoWidget->geometry(), geometry);
    }

    void trip_rows_of_the_control_center_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("row");
        QTest::newRow("first trip") << 0 << 0;
        QTest::newRow("last of the second trip") << 6 << 1;
        QTest::newRow("start of the third trip") << 7 << 2;
        // A video in no trip falls back to row 0.
        QTest::newRow("outside every trip") << 12 << 0;
    }
    void trip_rows_of_the_control_center()
    {
        QFETCH(int, block);
        QFETCH(int, row);

        QListWidget *trips = controlCenterWin->tripsListWidget;
        trips->clear();
        // Trips of videos 0-2, 3-6 and 7-9, and a row without its numbers.
        for (const QStringList &data :
             {QStringList{"0", "3"}, QStringList{"3", "4"}, QStringList{"7", "3", "extra"}, QStringList{}}) {
            auto *item = new QListWidgetItem(QStringLiteral("trip"), trips);
            // Each row carries its first video and its number of videos as strings; further
            // entries are ignored.
            item->setData(Qt::UserRole, data);
        }
        QCOMPARE(control_center_row_for_index(block), row);

        int first = -1, end = -1;
        QVERIFY(control_center_row_range(1, &first, &end));
        QCOMPARE(first, 3);
        // The end is exclusive: 3 + 4 = 7, the first video of the next trip.
        QCOMPARE(end, 7);
        first = end = -1;
        // A row without numbers and a row that does not exist both return false and leave the
        // outputs alone.
        QVERIFY(!control_center_row_range(3, &first, &end));
        QVERIFY(!control_center_row_range(9, &first, &end));
        QCOMPARE(first, -1);
        QCOMPARE(end, -1);
    }

    void warnings_of_widget_free_code_become_message_boxes()
    {
        QString caption, text;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                caption = box->windowTitle();
                text = box->text();
                box->accept();
            }
        });
        // Has to start first: warn_user() returns only once its box is closed, and the timer
        // closes it from inside the box's own event loop. Ticks before the box is up find no modal
        // widget and do nothing.
        answer.start(20);
        warn_user(QStringLiteral("ffprobe is missing"));
        answer.stop();
        QCOMPARE(caption, QStringLiteral("Korvane"));
        QCOMPARE(text, QStringLiteral("ffprobe is missing"));
    }

    void status_message_shows_and_goes_away()
    {
        show_status_message(QStringLiteral("'48.100000, 11.500000' copied to clipboard!"), 1);
        // Searches anew on each call instead of keeping a pointer, which could dangle once the box
        // has gone.
        auto notice = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w))
                    if (box->isVisible() && box->text().contains("copied to clipboard"))
                        return box;
            // The cast gives both return statements the same type, as a lambda without a declared
            // return type requires.
            return static_cast<QMessageBox *>(nullptr);
        };
        QMessageBox *box = notice();
        QVERIFY(box);
        // With no button to press, the box has to go away by itself.
        QVERIFY(box->buttons().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!notice(), 3000);
    }

    void reveal_and_open_hand_the_desktop_the_right_address()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        QDesktopServices::setUrlHandler("https", &catcher, "open");

        load(1);
        currentMBlock = 0;
        window->show_video_info(0);
        window->show_in_finder_slot(); // the file does not exist: nothing happens
        QVERIFY(catcher.urls.isEmpty());

        QFile file(blocks[0].movieFile.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        window->show_in_finder_slot();
        // The desktop is given the folder, not the video, which it would play.
        QCOMPARE(catcher.urls.value(0), QUrl::fromLocalFile(videos.path()));

        open_url(QStringLiteral("https://example.com/release notes"));
        QCOMPARE(catcher.urls.value(1).toEncoded(), QByteArray("https://example.com/release%20notes"));

        // The handlers apply to the whole process and point at a local object, so they are removed
        // before it is destroyed.
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("https");
    }
};

// Supplies main() with a QApplication and runs the private slots in the order they are declared.
// The .moc include must follow the classes, because Q_OBJECT is used in a source file here.
QTEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
