// Playback on the real players: the timers that run at each rate, the tick's labels, making a
// video current, the jump-to list, moving to a position with or without playback running,
// three clips played in order and the second channel kept with the first, a cut-off clip
// among them, Play after the end, hiding videos while playing and the start skip.
// The clips are made with ffmpeg when the test starts.

#include "audio_events.h"
#include "binary_fixtures.h"
#include "test_clips.h"
#include "configuration.h"
#include "data_dialog.h"
#include "formatting.h"
#include "gauge_geometry.h"
#include "graph_dialog.h"
#include "qc_gauge_items.h"
#include "qc_gauge_widget.h"
#include "loaded_window_fixture.h"
#include "mainwindow.h"
#include "formatting.h"
#include "playback_clock.h"
#include "playlists.h"
#include "preferences_dialog.h"
#include "ui_preferences_dialog.h"
#include "process_runner.h"
#include "program_paths.h"
#include "shared_tables.h"
#include "test_artifacts.h"
#include "video_selection.h"
#include "window_forwarders.h"
#include "window_pointers.h"

#include <QAbstractEventDispatcher>
#include <QMediaPlaylist>
#include <QtTest>
#include <QtWidgets>

#include <algorithm>
#include <memory>

namespace {

constexpr int kClips = 3;
constexpr int kClipSeconds = 4;
const QDateTime firstClipEnd(QDate(2019, 6, 3), QTime(14, 0, 4));

// The playback timers of an object, longest first.
QList<int> playback_timers(QObject *owner)
{
    QList<int> intervals;
    for (const QAbstractEventDispatcher::TimerInfo &t :
         QAbstractEventDispatcher::instance()->registeredTimers(owner))
        if (t.interval == kRefreshTickMs || t.interval == kDashTickMs || t.interval == kFastTickMs)
            intervals << t.interval;
    std::sort(intervals.begin(), intervals.end(), std::greater<int>());
    return intervals;
}

// The dashboard's gauge item of that kind at that radius; null when there is none.
template <typename T> T *gauge_item(float radius)
{
    if (!dataWin)
        return nullptr;
    for (QcItem *item : dataWin->findChild<QcGaugeWidget *>()->items())
        if (auto *found = qobject_cast<T *>(item); found && found->position() == radius)
            return found;
    return nullptr;
}

// What the graph of the current tab shows of the moment: its cursor line, the value in the
// box above it and the date under the plot.
QStringList graph_cursor_texts()
{
    QStringList texts;
    const int kind = graphWin ? graphWin->current_graph_kind() : -1;
    if (kind < 0 || !graphWin->axis(kind).scene)
        return texts;
    for (QGraphicsItem *item : graphWin->axis(kind).scene->items()) {
        if (auto *line = dynamic_cast<QGraphicsLineItem *>(item);
            line && line->pen().color() == Qt::red && line->pen().style() == Qt::DashLine)
            texts << QStringLiteral("cursor");
        if (auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(item))
            texts << text->text();
    }
    return texts;
}

} // namespace

class PlaybackTest : public LoadedWindowFixture
{
    Q_OBJECT

private:
    QTemporaryDir clipDir;
    QStringList frontClips, rearClips;
    QString cutClip; // the first half of a front clip: its index is missing, it cannot play

    QMediaPlayer *p1() const { return window->front_player(); }
    QMediaPlayer *p2() const { return window->rear_player(); }
    template <typename T> T *form(const char *name) const { return window->findChild<T *>(name); }

    bool make_clip(const QString &path, const QString &pattern, const QDateTime &modified)
    {
        return make_test_clip(path, kClipSeconds, pattern, true) && set_file_time(path, modified);
    }

    // Two-channel videos, each with one GPS point per second from its start; the speeds of
    // block i are 10 (i + 1) + k km/h at second k. Played in order through both playlists.
    void load_videos(const QStringList &front, const QStringList &rear)
    {
        window->pause_playback();
        // The test before may have left a player setting up its video (the last picture held
        // after the end goes in afresh): GStreamer aborts when a pipeline is stopped in the
        // middle of that, and no load of the program's stops one then.
        QTRY_VERIFY_WITH_TIMEOUT(p1()->mediaStatus() != QMediaPlayer::LoadingMedia
                                     && p2()->mediaStatus() != QMediaPlayer::LoadingMedia,
                                 kPlayerPatienceMs);
        p1()->stop();
        p2()->stop();
        window->reset_video_lists();
        window->reset_current_sample();
        nBlocks = front.size();
        nMBlocks = 0;
        for (int i = 0; i < nBlocks; ++i) {
            MovieBlock &b = blocks[i];
            b.movieFile = QFileInfo(front[i]);
            b.movieFile2 = QFileInfo(rear[i]);
            b.duration = kClipSeconds;
            b.frameRate = 10.0f;
            b.frameWidth = 160;
            b.frameHeight = 120;
            b.nPoints = kClipSeconds + 1;
            const QDateTime start = b.movieFile.lastModified().addSecs(-kClipSeconds);
            for (int k = 0; k < b.nPoints; ++k) {
                b.time[k] = int32_t(start.toSecsSinceEpoch() + k);
                b.speed[k] = 10.0f * (i + 1) + k;
                b.dist[k] = k ? 0.01 : 0.0;
                b.lat[k] = 50.0;
                b.lon[k] = 8.0 + 0.001 * k;
            }
            b.totalDist = 0.01 * kClipSeconds;
            mBlock[nMBlocks++] = i;
            frontPlaylist->addMedia(QUrl::fromLocalFile(b.movieFile.absoluteFilePath()));
            rearPlaylist->addMedia(QUrl::fromLocalFile(b.movieFile2.absoluteFilePath()));
        }
        // As a load does: the players take the first entries from the playlists.
        frontPlaylist->setCurrentIndex(0);
        rearPlaylist->setCurrentIndex(0);
        currentBlock = 0;
        currentMBlock = 0;
        window->update_channel_actions(0, 0);
    }
    void load_clips() { load_videos(frontClips, rearClips); }

    // The play button shows the play picture (nothing plays) rather than the pause picture.
    bool shows_play_icon() const
    {
        const QIcon play(QStringLiteral(":/images/play.png"));
        return form<QToolButton>("pauseButton")->icon().pixmap(16, 16).toImage() == play.pixmap(16, 16).toImage();
    }

    // Labels, GPS block, rear playlist and `playing` all tell the video the front player holds.
    void verify_shows_the_front_playlist(const QStringList &front, bool playing)
    {
        const int index = frontPlaylist->currentIndex();
        QVERIFY(index >= 0);
        QCOMPARE(int(currentMBlock), index);
        QCOMPARE(int(currentBlock), mBlock[index]);
        QCOMPARE(rearPlaylist->currentIndex(), index);
        QCOMPARE(form<QLabel>("fileNameLabel")->text(), QFileInfo(front[index]).fileName());
        QCOMPARE(form<QLabel>("trackNumberLabel")->text(),
                 QStringLiteral("%1 of %2 videos").arg(index + 1).arg(front.size()));
        QCOMPARE(window->is_playing(), playing);
        QCOMPARE(shows_play_icon(), !playing);
        QCOMPARE(playback_timers(window.get()).isEmpty(), !playing);
    }

    bool playing_at(int block)
    {
        return currentBlock == block && p1()->state() == QMediaPlayer::PlayingState
               && frontPlaylist->currentIndex() == mBlock_index_of(block);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepare_settings());
        QVERIFY(clipDir.isValid());
        for (int i = 0; i < kClips; ++i) {
            const QDateTime end = firstClipEnd.addSecs(kClipSeconds * i);
            frontClips << clipDir.filePath(QString("clip%1F.mp4").arg(i));
            rearClips << clipDir.filePath(QString("clip%1R.mp4").arg(i));
            QVERIFY(make_clip(frontClips.last(), "testsrc", end));
            QVERIFY(make_clip(rearClips.last(), "smptebars", end));
        }
        // A clip whose recording broke off before anything was written.
        cutClip = clipDir.filePath("cutF.mp4");
        QFile cut(cutClip);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        QVERIFY(cut.setFileTime(firstClipEnd.addSecs(kClipSeconds), QFileDevice::FileModificationTime));
        cut.close();
        QVERIFY(show_window(SavedAvSettings::Apply));
        form<QWidget>("videoWidget")->show();
    }

    void cleanupTestCase() { close_window(); }

    void init()
    {
        config.ignoreGps = false;
        config.outUnits = 1;
        config.speedFactor = 1.0;
        config.timeOffset = 0;
        config.clockBias = 0;
        config.skip = 0.0f;
        window->pause_playback();
        window->reset_playback_rate();
    }

    void timers_follow_playback_and_rate_data()
    {
        QTest::addColumn<QString>("steps"); // S start, P pause, + faster, - slower, L load
        QTest::addColumn<QList<int>>("timers");
        QTest::addColumn<QString>("rate");
        const QList<int> normal{1000, 100}, fast{1000, 100, 33}, none;
        QTest::newRow("start at 1x") << "S" << normal << "1x";
        QTest::newRow("pause") << "SP" << none << "1x";
        QTest::newRow("faster while stopped") << "+" << none << "2x";
        QTest::newRow("start at 2x") << "+S" << fast << "2x";
        QTest::newRow("faster while playing") << "S+" << fast << "2x";
        QTest::newRow("slower while playing") << "S-" << fast << "x/2";
        QTest::newRow("2x back to 1x while playing") << "S+-" << normal << "1x";
        QTest::newRow("pause at 2x") << "+SP" << none << "2x";
        QTest::newRow("up stops at 5x") << "S+++++" << fast << "5x";
        QTest::newRow("down stops at x/32") << "---------" << none << "x/32";
        QTest::newRow("a load puts back 1x") << "S++L" << normal << "1x";
    }
    void timers_follow_playback_and_rate()
    {
        QFETCH(QString, steps);
        QFETCH(QList<int>, timers);
        QFETCH(QString, rate);
        // Playback starts only with a video in the play order. The players are not given it:
        // the timers follow the commands without a picture to decode.
        if (frontPlaylist->isEmpty()) {
            frontPlaylist->addMedia(QUrl::fromLocalFile(frontClips[0]));
            rearPlaylist->addMedia(QUrl::fromLocalFile(rearClips[0]));
            frontPlaylist->setCurrentIndex(0);
            nBlocks = nMBlocks = 1;
            mBlock[0] = currentBlock = currentMBlock = 0;
        }
        for (QChar step : steps) {
            switch (step.toLatin1()) {
            case 'S': window->start_playback(); break;
            case 'P': window->pause_playback(); break;
            case '+': window->faster_slot(); break;
            case '-': window->slower_slot(); break;
            case 'L': window->reset_playback_rate(); break;
            }
        }
        QCOMPARE(playback_timers(window.get()), timers);
        QCOMPARE(form<QLabel>("rate")->text(), rate);
        int row = 0;
        while (QString::fromLatin1(playbackRateTable[row].label) != rate)
            ++row;
        QCOMPARE(p1()->playbackRate(), qreal(playbackRateTable[row].factor));
        QCOMPARE(p2()->playbackRate(), qreal(playbackRateTable[row].factor));
    }

    void select_video_shows_the_video_and_plays()
    {
        load_clips();
        window->select_video(1);
        QCOMPARE(currentBlock, 1);
        QCOMPARE(currentMBlock, 1);
        QCOMPARE(rearPlaylist->currentIndex(), 1);
        QCOMPARE(form<QLabel>("trackNumberLabel")->text(), QStringLiteral("2 of 3 videos"));
        QCOMPARE(form<QLabel>("fileNameLabel")->text(), QStringLiteral("clip1F.mp4"));
        const double mb = double(QFileInfo(frontClips[1]).size() / 1024) / 1000.0;
        QCOMPARE(form<QLabel>("fileSizeLabel")->text(), QString::asprintf("%0.2f MB, 10 fps, 160x120", mb));
        QCOMPARE(form<QToolButton>("movieToolButton")->toolTip(), frontClips[1]);
        QCOMPARE(form<QSlider>("masterSlider")->sliderPosition(), 1);
        QVERIFY(form<QAction>("switchToolbarAction")->isEnabled());
        QWidget *pip = form<QWidget>("videoWidget2");
        QVERIFY(pip->isVisible());
        QCOMPARE(pip->width(), pip->height() * 160 / 120);
        QCOMPARE(playback_timers(window.get()), (QList<int>{1000, 100}));
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(1), kPlayerPatienceMs);

        // A block without a known frame height keeps the picture-in-picture's width.
        blocks[2].frameHeight = 0;
        pip->resize(77, pip->height());
        window->select_video(2);
        QCOMPARE(pip->width(), 77);

        // A hidden video has no play-order position; nothing outside the load is selected.
        blocks[0].enabled = false;
        mBlock[0] = 1;
        mBlock[1] = 2;
        nMBlocks = 2;
        window->select_video(0);
        QCOMPARE(currentMBlock, -1);
        QCOMPARE(form<QLabel>("trackNumberLabel")->text(), QStringLiteral("0 of 2 videos"));
        window->select_video(kClips);
        window->select_video(-1);
        QCOMPARE(currentBlock, 0);
    }

    void forced_tick_writes_the_labels()
    {
        load_clips();
        window->select_video(2);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(2), kPlayerPatienceMs);
        window->pause_playback();
        p1()->setPosition(2000);
        QTRY_COMPARE_WITH_TIMEOUT(p1()->position(), qint64(2000), kPlayerPatienceMs);

        // Selecting the video set the offset that lines its points up with the picture
        // (first point time less start time, plus 2 s); the readings below are of the
        // track as it is, without it.
        QCOMPARE(config.timeOffset, 2);
        config.timeOffset = 0;
        config.clockBias = 3600;
        refresh_main_window();
        QCOMPARE(form<QLabel>("durationLabel")->text(), QStringLiteral("00:02 of 00:04"));
        // Second 2 of block 2: 30 + 2 km/h.
        QCOMPARE(form<QLabel>("speedLabel")->text(), QStringLiteral("32 km/h"));
        const QDateTime shown = firstClipEnd.addSecs(kClipSeconds * 2 - kClipSeconds + 2 + 3600);
        QCOMPARE(form<QLabel>("dateLabel")->text(), date_label_text(shown));
        QCOMPARE(currentSample.speed, 32.0);
        QVERIFY(qAbs(currentSample.distanceSoFar - 0.10) < 1e-9);

        // A unit chosen in Preferences while paused shows at once, not at the next tick.
        {
            preferencesDialog prefs;
            prefs.ui->outMilesRadioButton->click();
            const QString miles = form<QLabel>("speedLabel")->text();
            QVERIFY2(miles.endsWith(QStringLiteral(" mph")), qPrintable(miles));
            refresh_main_window();
            QCOMPARE(form<QLabel>("speedLabel")->text(), miles); // as the next tick shows it
            prefs.ui->outKmRadioButton->click();
            const QString km = form<QLabel>("speedLabel")->text();
            QVERIFY2(km.endsWith(QStringLiteral(" km/h")), qPrintable(km));
            refresh_main_window();
            QCOMPARE(form<QLabel>("speedLabel")->text(), km);
        }
        // Preferences also set the offset of the current video again.
        config.timeOffset = 0;
        refresh_main_window();

        // Past the last point the last sample found stays.
        config.timeOffset = 100;
        refresh_main_window();
        QCOMPARE(form<QLabel>("speedLabel")->text(), QStringLiteral("32 km/h"));

        // "Ignore GPS data": the tick touches nothing, not even the time.
        config.timeOffset = 0;
        config.ignoreGps = true;
        for (const char *name : {"durationLabel", "speedLabel", "dateLabel"})
            form<QLabel>(name)->setText("unchanged");
        p1()->setPosition(1000);
        QTRY_COMPARE_WITH_TIMEOUT(p1()->position(), qint64(1000), kPlayerPatienceMs);
        window->timerEvent(nullptr);
        for (const char *name : {"durationLabel", "speedLabel", "dateLabel"})
            QCOMPARE(form<QLabel>(name)->text(), QStringLiteral("unchanged"));

        // A new load forgets the sample of the previous one: past the last point the tick
        // falls back to an empty sample, not to the 32 km/h of before.
        config.ignoreGps = false;
        config.timeOffset = 100;
        refresh_main_window();
        QCOMPARE(form<QLabel>("speedLabel")->text(), QStringLiteral("32 km/h"));
        window->reset_current_sample();
        refresh_main_window();
        QCOMPARE(form<QLabel>("speedLabel")->text(), QStringLiteral("0 km/h"));
        QCOMPARE(currentSample.distanceSoFar, 0.0);
    }

    // While paused, whatever draws the companion windows anew, or moves playback, ends with
    // the moment shown in every window as the main window shows it: the dashboard's needle,
    // its number and the distance on the gauge, and the graph's cursor, value and date.
    void paused_moment_shows_in_every_window_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("Preferences closed without a change") << "preferences";
        QTest::newRow("unit changed in Preferences") << "unit";
        QTest::newRow("unit swapped on the dashboard") << "swap";
        QTest::newRow("jump from the route or the graph") << "jump";
        QTest::newRow("dashboard built vertical") << "vertical";
        QTest::newRow("dashboard built horizontal") << "horizontal";
        QTest::newRow("audio events found") << "audio";
    }
    void paused_moment_shows_in_every_window()
    {
        QFETCH(QString, action);
        QVERIFY(dataWin && dataWin->isVisible() && graphWin && graphWin->isVisible());
        load_clips();
        window->select_video(2);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(2), kPlayerPatienceMs);
        window->pause_playback();
        window->seek_players(2000);
        QTRY_COMPARE_WITH_TIMEOUT(p1()->position(), qint64(2000), kPlayerPatienceMs);
        refresh_main_window();
        // The needle still glides towards a speed of the last played moment.
        const QDateTime played = QDateTime::fromSecsSinceEpoch(1700000000);
        dataWin->update_speed_heading(played, 85.0f, 0.0);
        dataWin->update_speed_heading(played.addMSecs(100), 85.0f, 0.0);

        if (action == QLatin1String("preferences") || action == QLatin1String("unit")) {
            preferencesDialog prefs;
            prefs.show();
            if (action == QLatin1String("unit"))
                prefs.ui->outMilesRadioButton->click();
            prefs.close();
        } else if (action == QLatin1String("swap")) {
            dataWin->swap_units_slot();
        } else if (action == QLatin1String("vertical") || action == QLatin1String("horizontal")) {
            if (action == QLatin1String("vertical"))
                window->dashboard_vert_slot();
            else
                window->dashboard_horiz_slot();
            QVERIFY(dataWin && dataWin->isVisible());
        } else if (action == QLatin1String("audio")) {
            QString ffprobe;
            if (!find_ffprobe(&ffprobe))
                QSKIP("ffprobe is needed");
            find_audio_events();
            QVERIFY(blocks[currentBlock].audioLoaded);
        } else {
            goto_video_position(1, 2500);
            QCOMPARE(currentBlock, 1);
        }
        QVERIFY(!window->is_playing());

        const float speed = float(currentSample.speed * config.speedFactor);
        QCOMPARE(form<QLabel>("speedLabel")->text(), speed_label_text(speed, config.outUnits));
        auto *needle = gauge_item<QcNeedleItem>(60.0f);
        QVERIFY(needle);
        QCOMPARE(needle->currentValue(), speed);
        auto *number = gauge_item<QcLabelItem>(60.0f);
        QVERIFY(number);
        QCOMPARE(number->text(), needle_label_text(speed));
        QString distance;
        format_distance(&distance, currentSample.distanceSoFar * config.speedFactor);
        auto *distanceLabel = gauge_item<QcLabelItem>(35.0f);
        QVERIFY(distanceLabel);
        QCOMPARE(distanceLabel->text(), distance);
        auto *latitude = dataWin->findChild<QLCDNumber *>(QStringLiteral("latitudeNumber"));
        QVERIFY(latitude);
        QVERIFY2(qAbs(latitude->value() - qAbs(currentSample.lat)) < 1e-5,
                 qPrintable(QString::number(latitude->value())));
        const QStringList graph = graph_cursor_texts();
        QVERIFY2(graph.contains(QStringLiteral("cursor")), qPrintable(graph.join(" | ")));
        QVERIFY2(
            graph.contains(QLocale().toString(
                displayed_date_time(playback_date_time(QFileInfo(frontClips[currentBlock]).lastModified(),
                                                       window->video_duration_ms(),
                                                       valid_player_position(p1()->position()), config.timeOffset),
                                    config.timeOffset, config.clockBias),
                QLocale::LongFormat)),
            qPrintable(graph.join(" | ")));

        if (action == QLatin1String("unit")) {
            preferencesDialog prefs;
            prefs.ui->outKmRadioButton->click();
        } else if (action == QLatin1String("swap")) {
            dataWin->swap_units_slot();
        } else if (action == QLatin1String("vertical")) {
            window->dashboard_horiz_slot();
        }
        QCOMPARE(config.outUnits, 1);
        QVERIFY(!config.dashboardVertical);
    }

    void goto_position_keeps_playback_as_it_was_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("wasPlaying");
        QTest::addColumn<int>("to");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("other video while playing") << 0 << true << 2 << qint64(1500);
        QTest::newRow("other video while paused") << 0 << false << 1 << qint64(2500);
        QTest::newRow("same video while paused") << 1 << false << 1 << qint64(500);
        QTest::newRow("same video while playing") << 1 << true << 1 << qint64(2000);
    }
    void goto_position_keeps_playback_as_it_was()
    {
        QFETCH(int, from);
        QFETCH(bool, wasPlaying);
        QFETCH(int, to);
        QFETCH(qint64, ms);
        load_clips();
        window->select_video(from);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(from), kPlayerPatienceMs);
        if (!wasPlaying) {
            window->pause_playback();
            QTRY_COMPARE_WITH_TIMEOUT(p1()->state(), QMediaPlayer::PausedState, kPlayerPatienceMs);
        }

        goto_video_position(to, ms);
        QCOMPARE(currentBlock, to);
        QCOMPARE(currentMBlock, mBlock_index_of(to));
        QCOMPARE(frontPlaylist->currentIndex(), currentMBlock);
        QCOMPARE(p1()->state() == QMediaPlayer::PlayingState, wasPlaying);
        QCOMPARE(playback_timers(window.get()).isEmpty(), !wasPlaying);
        if (wasPlaying) {
            QTRY_VERIFY_WITH_TIMEOUT(p1()->position() >= ms + 200, kPlayerPatienceMs);
            QTRY_VERIFY_WITH_TIMEOUT(p2()->position() >= ms + 200, kPlayerPatienceMs);
        } else {
            // The new video may have run for a moment before it was paused again.
            QTRY_VERIFY_WITH_TIMEOUT(p1()->position() >= ms && p1()->position() < ms + 300, kPlayerPatienceMs);
            QTRY_VERIFY_WITH_TIMEOUT(p2()->position() >= ms && p2()->position() < ms + 300, kPlayerPatienceMs);
            const qint64 stopped = p1()->position();
            QTest::qWait(300);
            QCOMPARE(p1()->state(), QMediaPlayer::PausedState);
            QCOMPARE(p1()->position(), stopped);
        }
        QVERIFY(p1()->position() < ms + 2000); // not started over from the beginning
    }

    void goto_position_without_gps_moves_only_the_players()
    {
        load_clips();
        window->select_video(0);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(0), kPlayerPatienceMs);
        window->pause_playback();
        config.ignoreGps = true;
        form<QLabel>("durationLabel")->setText("unchanged");
        goto_video_position(1, 3000);
        QCOMPARE(currentBlock, 1);
        QTRY_COMPARE_WITH_TIMEOUT(p1()->position(), qint64(3000), kPlayerPatienceMs);
        QCOMPARE(form<QLabel>("durationLabel")->text(), QStringLiteral("unchanged"));
        // Nothing outside the load.
        goto_video_position(kClips, 0);
        QCOMPARE(currentBlock, 1);
    }

    // The Vmax entry shows whole at the window's width and at the desktop's font, and a
    // speed unit chosen in Preferences shows in it at once, not at the next load.
    void jump_to_vmax_shows_whole_in_the_unit()
    {
        load_clips();
        config.outUnits = 0;
        config.speedFactor = 0.621371;
        blocks[1].speed[3] = 110.0f;
        window->fill_jump_to_list();
        auto *list = form<QComboBox>("jumpToComboBoxMac");
        list->setCurrentIndex(0);
        QCOMPARE(list->currentText(), QStringLiteral("Vmax (68 mph)"));
        const auto shown_whole = [list] {
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.currentText = list->currentText();
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            return field.width() >= list->fontMetrics().horizontalAdvance(list->currentText());
        };
        QTRY_VERIFY(shown_whole());
        save_test_artifact(list->parentWidget(), QStringLiteral("jump-to-vmax-mph"));
        {
            preferencesDialog prefs;
            prefs.ui->outKmRadioButton->click();
        }
        list->setCurrentIndex(0);
        QCOMPARE(list->currentText(), QStringLiteral("Vmax (110 km/h)"));
        QTRY_VERIFY(shown_whole());
        save_test_artifact(list->parentWidget(), QStringLiteral("jump-to-vmax-kmh"));
    }

    void jump_to_list_and_vmax()
    {
        load_clips();
        config.timeFormat = 1;
        blocks[1].speed[3] = 200.0f; // the peak: block 1, three seconds in
        blocks[2].enabled = false;
        window->fill_jump_to_list();
        auto *list = form<QComboBox>("jumpToComboBoxMac");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QStringLiteral("Vmax (200 km/h)"));
        QVERIFY(list->itemText(1).startsWith("clip0F.mp4 ["));
        QVERIFY(list->itemText(2).startsWith("clip1F.mp4 ["));
        QVERIFY(list->itemText(2).endsWith(" [00:04]"));

        window->select_video(0);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(0), kPlayerPatienceMs);
        window->pause_playback();
        window->jump_to_activated_slot(0);
        QCOMPARE(currentBlock, 1);
        QCOMPARE(currentMBlock, 1);
        QCOMPARE(frontPlaylist->currentIndex(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(p1()->position(), qint64(2000), kPlayerPatienceMs);

        // Entry k is the k-th enabled video.
        mBlock[0] = 0;
        mBlock[1] = 1;
        nMBlocks = 2;
        window->jump_to_activated_slot(1);
        QCOMPARE(currentBlock, 0);
        window->jump_to_activated_slot(3); // beyond the play order
        QCOMPARE(currentBlock, 0);

        // The peak in a hidden video: a warning and no jump.
        blocks[1].enabled = false;
        QString warning;
        QTimer answering;
        connect(&answering, &QTimer::timeout, [&warning] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->accept();
            }
        });
        answering.start(20);
        window->jump_to_activated_slot(0);
        answering.stop();
        QCOMPARE(warning, QStringLiteral("The movie containing the highest speed is hidden."));
        QCOMPARE(currentBlock, 0);
        // A refused jump leaves the play-order position alone (-1 would make the end of the
        // video go on to the first one).
        QCOMPARE(currentMBlock, 0);
    }

    // Played to its end, the last video keeps its last picture in the player, paused, and the
    // slider stays at the end; Play starts it again from its beginning.
    void the_last_video_ends_on_its_last_picture()
    {
        load_clips();
        window->select_video(kClips - 1);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(kClips - 1), kPlayerPatienceMs);
        window->seek_players(3000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->is_playing(), kPlayerPatienceMs);
        auto *slider = form<QSlider>("seekSlider");
        QTRY_COMPARE_WITH_TIMEOUT(p1()->state(), QMediaPlayer::PausedState, kPlayerPatienceMs);
        QCOMPARE(p1()->currentMedia().request().url(), QUrl::fromLocalFile(frontClips[kClips - 1]));
        QCOMPARE(p2()->currentMedia().request().url(), QUrl::fromLocalFile(rearClips[kClips - 1]));
        // The picture comes back once the player has loaded the video again, a frame before
        // its end, and stays there.
        QTRY_VERIFY_WITH_TIMEOUT(p1()->isVideoAvailable() && p1()->mediaStatus() != QMediaPlayer::LoadingMedia
                                     && p1()->position() > 3000,
                                 kPlayerPatienceMs);
        const qint64 held = p1()->position();
        QTest::qWait(500);
        QVERIFY2(p1()->state() == QMediaPlayer::PausedState,
                 qPrintable(QString("state %1, status %2").arg(p1()->state()).arg(p1()->mediaStatus())));
        QCOMPARE(p1()->position(), held);
        QVERIFY(slider->maximum() >= 3900);
        QCOMPARE(slider->value(), slider->maximum());
        QCOMPARE(frontPlaylist->currentIndex(), kClips - 1);
        QVERIFY(shows_play_icon());
        QVERIFY(playback_timers(window.get()).isEmpty());

        window->pause_button_slot();
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(kClips - 1) && p1()->position() > 200, kPlayerPatienceMs);
        QVERIFY2(p1()->position() < 2500, qPrintable(QString::number(p1()->position())));
        QVERIFY(slider->value() < 2500);
        window->pause_playback();
    }

    void second_player_follows_a_seek_of_the_first()
    {
        load_clips();
        window->select_video(0);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(0), kPlayerPatienceMs);
        window->pause_playback();
        // Through the program: the rear video may still be on its way into its player.
        window->seek_players(300);
        QTRY_COMPARE_WITH_TIMEOUT(p2()->position(), qint64(300), kPlayerPatienceMs);
        // The first player is moved directly below, as no part of the program moves a player that
        // is still loading its video: GStreamer drops a seek given before it has paused on a picture.
        QTRY_VERIFY_WITH_TIMEOUT(p1()->mediaStatus() == QMediaPlayer::LoadedMedia
                                     || p1()->mediaStatus() == QMediaPlayer::BufferedMedia,
                                 kPlayerPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(p1()->position(), qint64(300), kPlayerPatienceMs);

        // Within half a second the second player is left alone.
        p1()->setPosition(800);
        QTRY_COMPARE_WITH_TIMEOUT(p1()->position(), qint64(800), kPlayerPatienceMs);
        refresh_main_window();
        QTest::qWait(200);
        QCOMPARE(p2()->position(), qint64(300));

        // Further apart it is moved to the first player's position.
        p1()->setPosition(2500);
        QTRY_COMPARE_WITH_TIMEOUT(p1()->position(), qint64(2500), kPlayerPatienceMs);
        refresh_main_window();
        QTRY_COMPARE_WITH_TIMEOUT(p2()->position(), qint64(2500), kPlayerPatienceMs);

        // While playing, the one-second tick does it by itself. Left alone, the second player
        // would stay as far behind as it was when the first one jumped; the tick may come at
        // any moment after the jump (on a busy machine even before the test sees it), so what
        // shows it is the gap closing while both still play their first video.
        p1()->setPosition(0);
        p2()->setPosition(0);
        QTRY_VERIFY_WITH_TIMEOUT(p1()->position() < 100 && p2()->position() < 100, kPlayerPatienceMs);
        window->start_playback();
        QTRY_VERIFY_WITH_TIMEOUT(p1()->position() > 100, kPlayerPatienceMs);
        const qint64 jumpedFrom = p1()->position();
        p1()->setPosition(jumpedFrom + 1500);
        const auto caught_up = [this] {
            return frontPlaylist->currentIndex() == 0 && rearPlaylist->currentIndex() == 0
                   && qAbs(p1()->position() - p2()->position()) <= kResyncToleranceMs
                   && p1()->state() == QMediaPlayer::PlayingState;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(caught_up() && p1()->position() >= jumpedFrom + 1500,
                                  qPrintable(QString("at %1/%2, %3 and %4 ms")
                                                 .arg(frontPlaylist->currentIndex())
                                                 .arg(rearPlaylist->currentIndex())
                                                 .arg(p1()->position())
                                                 .arg(p2()->position())),
                                  kPlayerPatienceMs);
        QCOMPARE(currentBlock, 0);
    }

    void clips_play_in_order_on_both_players()
    {
        load_clips();
        QStringList front, rear;
        auto add = [](const QMediaContent &m, QStringList *into) {
            const QString name = QFileInfo(m.request().url().toLocalFile()).fileName();
            if (!name.isEmpty() && (into->isEmpty() || into->last() != name))
                *into << name;
        };
        // The recording ends with this scope, also when a check below returns early.
        QObject recording;
        auto record = [add, &recording](QMediaPlayer *player, QStringList *into) {
            connect(player, &QMediaPlayer::currentMediaChanged, &recording,
                    [add, into](const QMediaContent &m) { add(m, into); });
        };
        record(p1(), &front);
        record(p2(), &rear);
        window->select_video(0);
        // The first entry may have been current before the selection.
        if (front.isEmpty())
            add(p1()->currentMedia(), &front);
        if (rear.isEmpty())
            add(p2()->currentMedia(), &rear);
        QTRY_VERIFY_WITH_TIMEOUT(p1()->position() > 500 && p2()->position() > 500, kPlayerPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(frontPlaylist->currentIndex(), 1, kPlayerPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(p1()->position() > 500 && p2()->position() > 500, kPlayerPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(frontPlaylist->currentIndex(), 2, kPlayerPatienceMs);
        // The end: playback is over, the last picture stays in the player.
        QTRY_VERIFY_WITH_TIMEOUT(!window->is_playing() && p1()->state() != QMediaPlayer::PlayingState,
                                 kPlayerPatienceMs);
        QCOMPARE(front, (QStringList{"clip0F.mp4", "clip1F.mp4", "clip2F.mp4"}));
        QCOMPARE(rear, (QStringList{"clip0R.mp4", "clip1R.mp4", "clip2R.mp4"}));
    }

    // Transport-stream videos (".TS", as many dashcams write them) play like the others; the
    // console video sink, whose probe would hold up every player, stays out of the players'
    // choice unless the user ranked the plugins himself.
    void transport_stream_clips_play()
    {
        QCOMPARE(qgetenv("GST_PLUGIN_FEATURE_RANK"), QByteArray("kmssink:NONE"));
        const QStringList front{clipDir.filePath("streamF.TS")}, rear{clipDir.filePath("streamR.TS")};
        const QDateTime end = firstClipEnd.addSecs(kClipSeconds * kClips);
        QVERIFY(make_test_clip(front[0], kClipSeconds, "testsrc", true, "mpegts") && set_file_time(front[0], end));
        QVERIFY(make_test_clip(rear[0], kClipSeconds, "smptebars", true, "mpegts") && set_file_time(rear[0], end));
        load_videos(front, rear);
        window->select_video(0);
        // A player that has not moved for a while takes its video afresh where it stood, and
        // reports that position while it loads, before it knows the video has a picture again.
        QTRY_VERIFY_WITH_TIMEOUT(p1()->position() > 500 && p2()->position() > 500
                                     && p1()->mediaStatus() != QMediaPlayer::LoadingMedia
                                     && p1()->isVideoAvailable(),
                                 kPlayerPatienceMs);
        QCOMPARE(p1()->error(), QMediaPlayer::NoError);
        QVERIFY(p1()->isVideoAvailable());
    }

    // A cut-off clip among four: the player skips it by itself. The labels, the GPS block, the
    // rear playlist and the play state follow the video on screen throughout; after the end,
    // Play plays the video the labels show.
    void a_cut_off_clip_is_passed_and_play_after_the_end()
    {
        const QStringList front{frontClips[0], cutClip, frontClips[1], frontClips[2]};
        const QStringList rear{rearClips[0], rearClips[1], rearClips[1], rearClips[2]};
        load_videos(front, rear);
        // What the player went through, for the message when it does not get past the clip.
        QStringList seen;
        auto statuses = std::make_unique<QObject>();
        connect(p1(), &QMediaPlayer::mediaStatusChanged, statuses.get(), [&seen](QMediaPlayer::MediaStatus status) {
            seen << QString("status %1 at %2").arg(status).arg(frontPlaylist->currentIndex());
        });
        const auto where = [this, &seen] {
            return seen.join(", ")
                   + QString("; now at %1, %2 ms, state %3, status %4")
                         .arg(frontPlaylist->currentIndex())
                         .arg(p1()->position())
                         .arg(p1()->state())
                         .arg(p1()->mediaStatus());
        };
        window->select_video(0);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(0), kPlayerPatienceMs);
        window->seek_players(3000);

        // The player refuses the cut-off clip, and the play order goes on with the clip after
        // it (once: the refusal and its error must not skip that one too); everything follows.
        QTRY_VERIFY2_WITH_TIMEOUT(frontPlaylist->currentIndex() == 2 && p1()->state() == QMediaPlayer::PlayingState
                                      && p1()->position() > 200,
                                  qPrintable(where()), kPlayerPatienceMs);
        verify_shows_the_front_playlist(front, true);
        refresh_main_window();
        // One of the first seconds of the video on screen (the time offset puts the sample two
        // seconds on): its own speeds, 10 (block + 1) + k km/h.
        const double base = 10.0 * (currentBlock + 1);
        QVERIFY2(currentSample.speed >= base && currentSample.speed < base + 4.0,
                 qPrintable(QString::number(currentSample.speed)));

        if (frontPlaylist->currentIndex() == 2) {
            window->seek_players(3000);
            QTRY_VERIFY2_WITH_TIMEOUT(frontPlaylist->currentIndex() == 3 && p1()->position() > 200,
                                      qPrintable(where()), kPlayerPatienceMs);
            verify_shows_the_front_playlist(front, true);
        }
        window->seek_players(3000);
        QTRY_VERIFY2_WITH_TIMEOUT(!window->is_playing() && p1()->state() != QMediaPlayer::PlayingState,
                                  qPrintable(where()), kPlayerPatienceMs);
        statuses.reset();
        QTest::qWait(200);
        QVERIFY(!window->is_playing());
        QVERIFY(shows_play_icon());
        QVERIFY(playback_timers(window.get()).isEmpty());
        QCOMPARE(int(currentMBlock), 3);
        QCOMPARE(form<QLabel>("fileNameLabel")->text(), QStringLiteral("clip2F.mp4"));

        // Play after the end: the last video again, from its start.
        window->pause_button_slot();
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(3) && p1()->position() > 200, kPlayerPatienceMs);
        QVERIFY(p1()->position() < 2500);
        verify_shows_the_front_playlist(front, true);
        QCOMPARE(p1()->currentMedia().request().url(), QUrl::fromLocalFile(frontClips[2]));
        window->pause_playback();
    }

    // No player is given other media while it still sets up the media before: GStreamer can
    // then abort the program. Selections in quick succession, over a cut-off clip too, wait for
    // the players, which end on the video selected last with both channels.
    void no_media_change_while_a_player_loads()
    {
        const QStringList front{frontClips[0], cutClip, frontClips[1], frontClips[2]};
        const QStringList rear{rearClips[0], rearClips[1], rearClips[1], rearClips[2]};
        load_videos(front, rear);
        QStringList early;
        auto watching = std::make_unique<QObject>();
        auto watch = [&early, &watching](QMediaPlayer *player, const QString &name) {
            connect(player, &QMediaPlayer::currentMediaChanged, watching.get(),
                    [&early, player, name](const QMediaContent &media) {
                        if (player->mediaStatus() == QMediaPlayer::LoadingMedia)
                            early << name + " to " + media.request().url().fileName();
                    });
        };
        watch(p1(), "front");
        watch(p2(), "rear");
        for (int round = 0; round < 3; ++round)
            for (int block : {0, 2, 3, 1, 2})
                window->select_video(block);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(2) && p1()->position() > 200, kPlayerPatienceMs);
        watching.reset();
        QVERIFY2(early.isEmpty(), qPrintable(early.join(", ")));
        verify_shows_the_front_playlist(front, true);
        QCOMPARE(p1()->currentMedia().request().url(), QUrl::fromLocalFile(frontClips[1]));
        QTRY_COMPARE_WITH_TIMEOUT(p2()->currentMedia().request().url(), QUrl::fromLocalFile(rearClips[1]),
                                  kPlayerPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(p2()->state(), QMediaPlayer::PlayingState, kPlayerPatienceMs);
        window->pause_playback();
    }

    // Hiding videos while playing refills the playlists, which empties the players: playback
    // goes on with the current video where it stood, or stops for good when nothing is left.
    void hiding_videos_while_playing()
    {
        load_clips();
        window->select_video(0);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(0) && p1()->position() > 1000, kPlayerPatienceMs);
        const qint64 before = p1()->position();

        // Hiding the last video: the rule of the range picks no video to show.
        rebuild_playlists(2, 1, false);
        QTRY_VERIFY2_WITH_TIMEOUT(playing_at(0) && p1()->position() > before,
                                  qPrintable(QString("at %1, %2 ms, state %3, status %4")
                                                 .arg(frontPlaylist->currentIndex())
                                                 .arg(p1()->position())
                                                 .arg(p1()->state())
                                                 .arg(p1()->mediaStatus())),
                                  kPlayerPatienceMs);
        QVERIFY(window->is_playing());
        QVERIFY(!shows_play_icon());

        // While paused it stays paused, where it was. (Showing video 2 again makes it current.)
        rebuild_playlists_on_toggle(2, true);
        QCOMPARE(int(currentBlock), 2);
        window->select_video(0);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(0) && p1()->position() > 500, kPlayerPatienceMs);
        window->pause_playback();
        QTRY_COMPARE_WITH_TIMEOUT(p1()->state(), QMediaPlayer::PausedState, kPlayerPatienceMs);
        const qint64 pausedAt = p1()->position();
        rebuild_playlists_on_toggle(2, false);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(p1()->position() - pausedAt) < 300, kPlayerPatienceMs);
        QTest::qWait(300);
        QVERIFY(p1()->state() != QMediaPlayer::PlayingState);
        QVERIFY(!window->is_playing());
        QCOMPARE(int(currentBlock), 0);

        // Hiding every video: nothing plays, and the play button says so.
        window->start_playback();
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(0), kPlayerPatienceMs);
        rebuild_playlists(0, 3, false);
        QTRY_VERIFY_WITH_TIMEOUT(p1()->state() != QMediaPlayer::PlayingState, kPlayerPatienceMs);
        QVERIFY(!window->is_playing());
        QVERIFY(shows_play_icon());
        QVERIFY(playback_timers(window.get()).isEmpty());
        // Play with no video in the play order starts nothing.
        window->pause_button_slot();
        QTest::qWait(300);
        QVERIFY(p1()->state() != QMediaPlayer::PlayingState);
        QVERIFY(!window->is_playing());
        QVERIFY(shows_play_icon());
    }

    // The start skip applies to a video that starts from its beginning by itself, never to
    // a jump into its first seconds.
    void start_skip_only_from_the_beginning()
    {
        load_clips();
        config.skip = 2.0f;
        window->select_video(0);
        QTRY_VERIFY_WITH_TIMEOUT(playing_at(0), kPlayerPatienceMs);
        window->pause_playback();
        QTRY_COMPARE_WITH_TIMEOUT(p1()->state(), QMediaPlayer::PausedState, kPlayerPatienceMs);

        // A jump (map, graph, "Vmax") 0.5 s into the next video lands there.
        goto_video_position(1, 500);
        QTRY_VERIFY_WITH_TIMEOUT(p1()->position() >= 500 && p1()->position() < 900, kPlayerPatienceMs);
        QTest::qWait(1000);
        QVERIFY2(p1()->position() < 900, qPrintable(QString::number(p1()->position())));

        // The video after it starts by itself, at the skip point: played from its beginning it
        // would pass through the second before it, however long the player takes to start.
        QVector<qint64> seenInNext;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [this, &seenInNext] {
            if (frontPlaylist->currentIndex() == 2)
                seenInNext << p1()->position();
        });
        watch.start(20);
        window->seek_players(3200);
        window->start_playback();
        QTRY_COMPARE_WITH_TIMEOUT(frontPlaylist->currentIndex(), 2, kPlayerPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(p1()->position() >= 2000, kPlayerPatienceMs);
        watch.stop();
        for (qint64 seen : seenInNext)
            QVERIFY2(seen < 1000 || seen >= 2000, qPrintable(QString::number(seen)));
        config.skip = 0.0f;
        window->pause_playback();
    }
};

QTEST_MAIN(PlaybackTest)
#include "tst_playback.moc"
