// The keys and mouse gestures of the main window on a real load: three two-channel clips made
// with ffmpeg, loaded from their folder and played by the real players in a shown window.
// Channel layouts, frame steps, video jumps, play/pause, copying the position, screenshot and
// geotag keys, the wheel and dragging over both pictures, the view reset, and full screen
// with the companion windows coming back as they were.

#include "cache_folder.h"
#include "configuration.h"
#include "loaded_window_fixture.h"
#include "geotags.h"
#include "mainwindow.h"
#include "playlists.h"
#include "shared_tables.h"
#include "test_clips.h"
#include "time_offset.h"
#include "ui_mainwindow.h"
#include "ui_control_center_dialog.h"
#include "preferences_dialog.h"
#include "video_selection.h"
#include "video_geometry.h"
#include "window_pointers.h"
#include "control_center_dialog.h"
#include "data_dialog.h"
#include "graph_dialog.h"
#include "map_dialog.h"

#include <QMediaPlaylist>
#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

constexpr int kClips = 3;
constexpr int kClipSeconds = 20;
const QDateTime firstClipEnd(QDate(2019, 6, 3), QTime(14, 0, 20), Qt::UTC);

QString clip_name(int i, const char *channel)
{
    return QStringLiteral("20190603_1400%1_N%2.MP4")
        .arg(i * kClipSeconds, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(channel));
}

} // namespace

class VideoKeysTest : public LoadedWindowFixture
{
    Q_OBJECT

private:
    QTemporaryDir clipDir, pictures;

    Ui_MainWindow *ui() const { return window->form(); }
    QMediaPlayer *p1() const { return window->front_player(); }
    QMediaPlayer *p2() const { return window->rear_player(); }

    bool shows_play_icon() const
    {
        const QIcon play(QStringLiteral(":/images/play.png"));
        return ui()->pauseButton->icon().pixmap(16, 16).toImage() == play.pixmap(16, 16).toImage();
    }

    bool icon_is(const QIcon &icon, const char *resource) const
    {
        return icon.pixmap(24, 24).toImage() == QIcon(QString::fromLatin1(resource)).pixmap(24, 24).toImage();
    }

    // Video `block` current and loaded in both players, paused at `ms`.
    bool paused_at(int block, qint64 ms)
    {
        if (currentBlock != block)
            window->select_video(block);
        if (!QTest::qWaitFor(
                [&] {
                    return p1()->mediaStatus() >= QMediaPlayer::LoadedMedia
                           && p1()->mediaStatus() != QMediaPlayer::InvalidMedia
                           && frontPlaylist->currentIndex() == mBlock_index_of(block);
                },
                10000))
            return false;
        window->pause_playback();
        window->seek_players(ms);
        return QTest::qWaitFor([&] { return p1()->position() == ms && p2()->position() == ms; }, 5000);
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), k, modifiers);
    }

    // A mouse event as the window receives it from a child that passed it on.
    void mouse(QEvent::Type type, const QPoint &inArea, Qt::MouseButtons buttons)
    {
        const QPointF at = ui()->widget->mapTo(window.get(), inArea);
        QMouseEvent event(type, at, at, window->mapToGlobal(at.toPoint()),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &event);
    }

    void wheel(const QPoint &inArea, int delta)
    {
        const QPointF at = ui()->widget->mapTo(window.get(), inArea);
        QWheelEvent event(at, window->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.get(), &event);
    }

    // Back to front with rear picture-in-picture, whatever the last test left.
    void front_with_rear_pip()
    {
        for (int i = 0; i < 4 && window->channel_mode() != 0; ++i)
            window->switch_channels();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepare_settings());
        QVERIFY(clipDir.isValid() && cache.isValid() && pictures.isValid());
        cacheFolder = cache.path();
        for (int i = 0; i < kClips; ++i)
            for (const char *channel : {"F", "R"}) {
                const QString path = clipDir.filePath(clip_name(i, channel));
                // No sound: the keys need none, and a silent pipeline is quicker to switch.
                QVERIFY(make_test_clip(path, kClipSeconds,
                                       *channel == 'F' ? QStringLiteral("testsrc") : QStringLiteral("smptebars"),
                                       false));
                // Each clip ends on a whole second, where its track's points lie.
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(firstClipEnd.addSecs(kClipSeconds * i), QFileDevice::FileModificationTime));
            }
        QVERIFY(show_window(SavedAvSettings::Apply, QSize(1000, 700)));
        // Message boxes and the geotag's title question would wait for a click.
        connect(&boxCloser, &QTimer::timeout, this, [] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(w))
                    if (box->isVisible() && !box->buttons().isEmpty())
                        box->done(QMessageBox::Ok);
                if (auto *question = qobject_cast<QInputDialog *>(w))
                    if (question->isVisible())
                        question->accept();
            }
        });
        boxCloser.start(50);
        window->load_folder(clipDir.path());
        QCOMPARE(nBlocks, kClips);
        QCOMPARE(blocks[0].movieFile2.fileName(), clip_name(0, "R"));
        QCOMPARE(blocks[0].frameWidth, 160);
        QCOMPARE(window->channel_mode(), 0);
        // A first run has no stored picture-in-picture: it takes its default share of the
        // main picture as fitted to the shown window, not of the form's picture at start.
        QCOMPARE(ui()->videoWidget2->geometry(), default_pip_rect(ui()->videoWidget->geometry(), 160, 120));
        // Room for both pictures to zoom; the pictures come back after the resize pause.
        window->resize(1200, 900);
        QTRY_VERIFY(ui()->widget->height() > 400 && ui()->videoWidget->isVisible() && ui()->resizeLabel->isHidden());
    }

    void cleanupTestCase() { close_window(); }

    void init()
    {
        config.ignoreGps = false;
        config.aspectMaintain = true;
        config.invertMouseZoomDir = false;
        front_with_rear_pip();
        QVERIFY(paused_at(0, 0));
        QCOMPARE(int(nMBlocks), kClips);
        window->reset_view_slot();
    }

    // "R" cycles the four layouts; playback goes on in the same video at the same moment with
    // the other channel in the main picture. With a video hidden, the playlists keep to the
    // play order.
    void channel_key_cycles_the_layouts_data()
    {
        QTest::addColumn<int>("hidden");
        QTest::addColumn<int>("block");
        QTest::newRow("all shown, second video") << -1 << 1;
        QTest::newRow("second hidden, third video") << 1 << 2;
    }
    void channel_key_cycles_the_layouts()
    {
        QFETCH(int, hidden);
        QFETCH(int, block);
        if (hidden >= 0)
            rebuild_playlists(hidden, 1, false);
        const int position = mBlock_index_of(block);
        QVERIFY(paused_at(block, 5000));
        const struct {
            int mode;
            const char *icon;
            const char *mainChannel;
            bool pip;
        } cycle[] = {{1, ":/images/rear_front24.png", "R", true},
                     {2, ":/images/front24.png", "F", false},
                     {3, ":/images/rear24.png", "R", false},
                     {0, ":/images/front_rear24.png", "F", true}};
        for (const auto &step : cycle) {
            key(Qt::Key_R);
            QCOMPARE(window->channel_mode(), step.mode);
            QVERIFY(icon_is(ui()->switchToolbarAction->icon(), step.icon));
            QVERIFY(ui()->switchToolbarAction->isEnabled());
            QCOMPARE(int(currentBlock), block);
            for (int b = 0; b < kClips; ++b)
                QCOMPARE(blocks[b].movieFile.fileName(), clip_name(b, step.mainChannel));
            QCOMPARE(frontPlaylist->mediaCount(), int(nMBlocks));
            QCOMPARE(frontPlaylist->currentIndex(), position);
            QCOMPARE(frontPlaylist->currentMedia().request().url().fileName(), clip_name(block, step.mainChannel));
            QCOMPARE(rearPlaylist->currentMedia().request().url().fileName(),
                     clip_name(block, *step.mainChannel == 'F' ? "R" : "F"));
            QCOMPARE(window->is_dual_channel(), step.pip);
            QCOMPARE(ui()->videoWidget2->isVisible(), step.pip);
            QVERIFY(window->is_playing());
            QTRY_VERIFY_WITH_TIMEOUT(p1()->state() == QMediaPlayer::PlayingState && p1()->position() >= 5000
                                         && p1()->position() < 9000,
                                     10000);
            QVERIFY2(
                qAbs(p2()->position() - p1()->position()) < 1000,
                qPrintable(
                    QStringLiteral("front at %1 ms, rear at %2 ms").arg(p1()->position()).arg(p2()->position())));
        }
        if (hidden >= 0)
            rebuild_playlists(hidden, 1, true);
    }

    // Arrow keys step by the frame rate's step (3 s at 10 fps), pause, and stop at either end;
    // an unknown frame rate or time-lapse factor steps without dividing by zero.
    void frame_step_keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<float>("frameRate");
        QTest::addColumn<int>("timeLapse");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        const int none = Qt::NoModifier;
        QTest::newRow("right") << int(Qt::Key_Right) << none << 10.0f << 1 << qint64(1000) << qint64(4000);
        QTest::newRow("left") << int(Qt::Key_Left) << none << 10.0f << 1 << qint64(7500) << qint64(4500);
        QTest::newRow("left at the start") << int(Qt::Key_Left) << none << 10.0f << 1 << qint64(200) << qint64(0);
        QTest::newRow("shift+left like left")
            << int(Qt::Key_Left) << int(Qt::ShiftModifier) << 10.0f << 1 << qint64(7500) << qint64(4500);
        QTest::newRow("right at the end")
            << int(Qt::Key_Right) << none << 10.0f << 1 << qint64(kClipSeconds * 1000 - 300) << qint64(-1);
        QTest::newRow("time lapse ends at the video's own length")
            << int(Qt::Key_Right) << none << 10.0f << 5 << qint64(kClipSeconds * 1000 - 300) << qint64(-1);
        QTest::newRow("frame rate 0") << int(Qt::Key_Right) << none << 0.0f << 1 << qint64(1000) << qint64(1660);
        QTest::newRow("time-lapse factor 0")
            << int(Qt::Key_Right) << none << 10.0f << 0 << qint64(kClipSeconds * 1000 - 300) << qint64(-1);
    }
    void frame_step_keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(float, frameRate);
        QFETCH(int, timeLapse);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        MovieBlock &b = blocks[0];
        const float rate = b.frameRate;
        b.frameRate = frameRate;
        b.timeLapseFactor = timeLapse;
        const bool atAnEnd = to <= 0; // a step that stops at the start or the end
        if (to < 0)                   // the end: the measured duration in whole milliseconds
            to = qint64(double(b.duration) * 1000.0);
        QVERIFY(paused_at(0, from));
        window->start_playback();
        QVERIFY(window->is_playing());
        // Playback moves on before the key is handled (a few milliseconds, more on a busy
        // machine): the step counts from where the key found the player, no earlier than here.
        const qint64 played = p1()->position() - from;
        this->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        b.frameRate = rate;
        b.timeLapseFactor = 1;
        QVERIFY(!window->is_playing());
        QVERIFY(shows_play_icon());
        const auto stepped = [&](qint64 position) {
            constexpr qint64 kKeyLatencyMs = 500;
            return atAnEnd ? position == to : position >= to + played && position <= to + played + kKeyLatencyMs;
        };
        QTRY_VERIFY2(stepped(p1()->position()),
                     qPrintable(QStringLiteral("front at %1 ms, played %2 ms").arg(p1()->position()).arg(played)));
        QTRY_COMPARE(p2()->position(), p1()->position());
    }

    // Up/Down move one video along the play order, Page Up/Down ten, stopping at either end.
    void video_jump_keys_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("up") << 0 << int(Qt::Key_Up) << 1;
        QTest::newRow("down") << 2 << int(Qt::Key_Down) << 1;
        QTest::newRow("up on the last") << 2 << int(Qt::Key_Up) << 2;
        QTest::newRow("down on the first") << 0 << int(Qt::Key_Down) << 0;
        QTest::newRow("page up") << 1 << int(Qt::Key_PageUp) << 2;
        QTest::newRow("page down") << 2 << int(Qt::Key_PageDown) << 0;
    }
    void video_jump_keys()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        QVERIFY(paused_at(from, 0));
        this->key(Qt::Key(key));
        QCOMPARE(int(currentBlock), to);
        QCOMPARE(int(currentMBlock), to);
        QCOMPARE(frontPlaylist->currentIndex(), to);
        QCOMPARE(rearPlaylist->currentIndex(), to);
        QCOMPARE(ui()->trackNumberLabel->text(), QStringLiteral("%1 of 3 videos").arg(to + 1));
    }

    // Space toggles playback from the main window and from a companion window alike, also
    // while one of the main window's own buttons has the focus.
    void space_toggles_playback()
    {
        ui()->instantReplayButton->setFocus();
        for (QWidget *target : {static_cast<QWidget *>(window.get()), static_cast<QWidget *>(dataWin)}) {
            QVERIFY(target);
            QVERIFY(!window->is_playing());
            QTest::keyClick(target, Qt::Key_Space);
            QVERIFY(window->is_playing());
            QVERIFY(!shows_play_icon());
            QTRY_COMPARE(p1()->state(), QMediaPlayer::PlayingState);
            QTest::keyClick(target, Qt::Key_Space);
            QVERIFY(!window->is_playing());
            QVERIFY(shows_play_icon());
            QTRY_COMPARE(p1()->state(), QMediaPlayer::PausedState);
        }
    }

    // Keys belong to the widget that uses them. In a companion window a field that takes
    // text, a combo box and a list keep Space and "C", and a text field, spin box, combo box
    // or list keeps the arrows (a read-only field keeps the arrows, which move its cursor, but takes no
    // text); a focused button, check box or radio button keeps Space and leaves the arrows
    // to the videos. A modal dialog, a file chooser and any window other than the main
    // window and its companions keep every key.
    void keys_stay_with_the_widget_that_uses_them_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("place"); // companion, modal, other
        QTest::addColumn<bool>("spaceToVideo");
        QTest::addColumn<bool>("arrowsToVideo");
        QTest::newRow("line edit") << "line"
                                   << "companion" << false << false;
        QTest::newRow("text edit") << "text"
                                   << "companion" << false << false;
        QTest::newRow("plain text edit") << "plain"
                                         << "companion" << false << false;
        QTest::newRow("spin box") << "spin"
                                  << "companion" << false << false;
        QTest::newRow("editable combo box") << "combo"
                                            << "companion" << false << false;
        QTest::newRow("combo box of fixed choices") << "choice"
                                                    << "companion" << false << false;
        QTest::newRow("list") << "list"
                              << "companion" << false << false;
        QTest::newRow("read-only line edit") << "readonly"
                                             << "companion" << true << false;
        QTest::newRow("push button") << "button"
                                     << "companion" << false << true;
        QTest::newRow("check box") << "check"
                                   << "companion" << false << true;
        QTest::newRow("radio button") << "radio"
                                      << "companion" << false << true;
        QTest::newRow("modal dialog") << "readonly"
                                      << "modal" << false << false;
        QTest::newRow("file chooser") << "chooser"
                                      << "modal" << false << false;
        QTest::newRow("other window") << "readonly"
                                      << "other" << false << false;
        QTest::newRow("Preferences") << "preferences"
                                     << "modal" << false << false;
    }
    void keys_stay_with_the_widget_that_uses_them()
    {
        QFETCH(QString, kind);
        QFETCH(QString, place);
        QFETCH(bool, spaceToVideo);
        QFETCH(bool, arrowsToVideo);
        QVERIFY(graphWin);
        const bool graphShown = graphWin->isVisible();
        // The field's own window: a companion window, or a dialog of its own.
        std::unique_ptr<QDialog> own;
        if (kind == "chooser") {
            auto *chooser = new QFileDialog(nullptr, QStringLiteral("Save"), clipDir.path());
            chooser->setOption(QFileDialog::DontUseNativeDialog);
            own.reset(chooser);
        } else if (kind == "preferences") {
            own = std::make_unique<preferencesDialog>();
        } else if (place != "companion") {
            own = std::make_unique<QDialog>();
            own->setWindowTitle(QStringLiteral("Titel auf Deutsch"));
        }
        if (place == "modal")
            own->setWindowModality(Qt::ApplicationModal);
        QWidget *host = own ? own.get() : static_cast<QWidget *>(graphWin);
        QWidget *field = nullptr;
        QAbstractButton *button = nullptr;
        std::function<QString()> text;
        if (kind == "line" || kind == "readonly") {
            auto *w = new QLineEdit(QStringLiteral("xyz"), host);
            w->setReadOnly(kind != "line");
            field = w;
            text = [w] { return w->text(); };
        } else if (kind == "text") {
            auto *w = new QTextEdit(host);
            field = w;
            text = [w] { return w->toPlainText(); };
        } else if (kind == "plain") {
            auto *w = new QPlainTextEdit(host);
            field = w;
            text = [w] { return w->toPlainText(); };
        } else if (kind == "spin") {
            // Letters and spaces do not fit a number: the key still reaches the field, which
            // keeps its text.
            auto *w = new QSpinBox(host);
            field = w;
            text = [w] { return w->text(); };
        } else if (kind == "combo") {
            auto *w = new QComboBox(host);
            w->setEditable(true);
            field = w;
            text = [w] { return w->currentText(); };
        } else if (kind == "choice") {
            auto *w = new QComboBox(host);
            w->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
            field = w;
            text = [w] { return w->currentText(); };
        } else if (kind == "list") {
            auto *w = new QListWidget(host);
            w->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
            w->setCurrentRow(1);
            field = w;
            text = [w] { return QString::number(w->currentRow()); };
        } else if (kind == "chooser" || kind == "preferences") {
            field = host;
            text = [] { return QString(); };
        } else {
            if (kind == "check")
                button = new QCheckBox(QStringLiteral("Box"), host);
            else if (kind == "radio")
                button = new QRadioButton(QStringLiteral("Radio"), host);
            else
                button = new QPushButton(QStringLiteral("OK"), host);
            field = button;
            text = [] { return QString(); };
        }
        const std::unique_ptr<QWidget> added(own || field == host ? nullptr : field);
        int presses = 0;
        if (button)
            connect(button, &QAbstractButton::clicked, [&presses] { ++presses; });
        field->show();
        host->show();
        host->activateWindow();
        QApplication::setActiveWindow(host);
        if (field != host)
            field->setFocus();
        QVERIFY(QTest::qWaitFor([&] {
            QWidget *focus = QApplication::focusWidget();
            return focus && (focus == field || field->isAncestorOf(focus));
        }));
        QWidget *receiver = QApplication::focusWidget();

        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        QTest::keyClicks(receiver, QStringLiteral("a c"));
        if (kind == "text" || kind == "plain" || kind == "combo")
            QCOMPARE(text(), QStringLiteral("a c"));
        if (kind == "line")
            QCOMPARE(text(), QStringLiteral("xyza c"));
        // Space reached the field or toggled playback, never both.
        if (button)
            QCOMPARE(presses, 1);
        if (kind == "check" || kind == "radio")
            QVERIFY(button->isChecked());
        QCOMPARE(window->is_playing(), spaceToVideo);
        QCOMPARE(QGuiApplication::clipboard()->text() != QStringLiteral("untouched"), spaceToVideo);
        window->pause_playback();
        if (kind == "choice") // Space opened its choices
            static_cast<QComboBox *>(field)->hidePopup();

        // Left steps the video back or stays in the widget (moving a cursor there); Up goes
        // on to the next video or stays.
        QVERIFY(paused_at(0, 7500));
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setCursorPosition(line->text().size());
        const QString before = text();
        QTest::keyClick(receiver, Qt::Key_Left);
        if (arrowsToVideo)
            QTRY_COMPARE(p1()->position(), qint64(4500));
        QTest::keyClick(receiver, Qt::Key_Up);
        QCOMPARE(int(currentBlock), arrowsToVideo ? 1 : 0);
        if (!arrowsToVideo) {
            QTest::qWait(200);
            QCOMPARE(p1()->position(), qint64(7500));
        }
        if (auto *line = qobject_cast<QLineEdit *>(field))
            QCOMPARE(line->cursorPosition(), line->text().size() - 1);
        if (kind == "spin")
            QCOMPARE(text(), QStringLiteral("1"));
        if (kind == "list")
            QCOMPARE(text(), QStringLiteral("0"));
        if (kind == "check" || kind == "radio" || kind == "button")
            QCOMPARE(text(), before);
        host->setVisible(host == graphWin && graphShown);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }

    // A companion window as it is activated gives the arrows to the videos, whatever it
    // focuses first; the control center's lists take no keyboard focus, so a row clicked
    // there changes nothing.
    void arrows_drive_the_videos_from_every_companion_window()
    {
        QVERIFY(graphWin && dataWin && mapWin && controlCenterWin);
        for (QWidget *companion : std::initializer_list<QWidget *>{graphWin, dataWin, mapWin, controlCenterWin}) {
            const bool shown = companion->isVisible();
            companion->show();
            QApplication::setActiveWindow(companion);
            QTRY_COMPARE(QApplication::activeWindow(), companion);
            if (companion == controlCenterWin) {
                QListWidget *list = controlCenterWin->form()->videosListWidget;
                QTRY_VERIFY(list->itemWidget(list->item(1)));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualItemRect(list->item(1)).center());
                QVERIFY(QApplication::focusWidget() != list);
            }
            QVERIFY(paused_at(0, 7500));
            QWidget *focus = QApplication::focusWidget();
            QWidget *receiver = focus && focus->window() == companion ? focus : companion;
            QTest::keyClick(receiver, Qt::Key_Up);
            QVERIFY2(currentBlock == 1, receiver->metaObject()->className());
            companion->setVisible(shown);
        }
        QApplication::setActiveWindow(window.get());
    }

    // "C" copies the GPS point at the playback moment: the first point at or after its whole
    // second, or two zeros when the moment lies past the last point. The time offset puts the
    // track's first point 2 s before the video's start.
    void copy_key_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("copied");
        QTest::newRow("on a point") << qint64(1000) << "50.003000, 8.123457";
        QTest::newRow("within that point's second") << qint64(1900) << "50.003000, 8.123457";
        QTest::newRow("the next second") << qint64(2000) << "50.004000, 8.123457";
        QTest::newRow("past the last point") << qint64(15000) << "0.000000, 0.000000";
    }
    void copy_key()
    {
        QFETCH(qint64, position);
        QFETCH(QString, copied);
        MovieBlock &b = blocks[0];
        const qint64 start = firstClipEnd.toSecsSinceEpoch() - kClipSeconds;
        b.nPoints = 10;
        for (int k = 0; k < b.nPoints; ++k) {
            b.time[k] = int32_t(start + k);
            b.lat[k] = 50.0 + 0.001 * k;
            b.lon[k] = 8.1234567;
        }
        const float measured = b.duration;
        b.duration = kClipSeconds;
        QVERIFY(paused_at(0, position));
        // As making the video current does once it has points.
        // The time bias moves the offset by as much, in its own direction.
        config.timeBias = 3;
        QVERIFY(update_movie_time_offset());
        QCOMPARE(config.timeOffset, 5);
        config.timeBias = 0;
        QVERIFY(update_movie_time_offset());
        QCOMPARE(config.timeOffset, 2);
        key(Qt::Key_C);
        b.nPoints = 0;
        b.duration = measured;
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        bool flashed = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w))
                flashed |= box->isVisible()
                           && box->text() == QStringLiteral("'%1' copied to clipboard!").arg(copied);
        QVERIFY(flashed);
        // The notice blocks nothing: a key from the window system still reaches the window.
        QTest::keyClick(window->windowHandle(), Qt::Key_R);
        QCOMPARE(window->channel_mode(), 1);
    }

    // "P" saves the video area into the stored folder without asking; "G" adds a geotag.
    void screenshot_and_geotag_keys()
    {
        open_settings()->setValue(QStringLiteral("imageExportDirectory"), pictures.path());
        const int tags = nGeotags;
        key(Qt::Key_P);
        QCOMPARE(QDir(pictures.path()).entryList(QDir::Files).size(), 1);
        key(Qt::Key_G);
        QCOMPARE(nGeotags, tags + 1);
    }

    // Wheel and drag over the picture-in-picture act on it alone; "0" and a double click put
    // both pictures back. Pressing outside both pictures drags nothing.
    void wheel_drag_and_reset()
    {
        QWidget *main = ui()->videoWidget;
        QWidget *pip = ui()->videoWidget2;
        const QRect fitted = main->geometry();
        const QRect pipHome = pip->geometry();
        QCOMPARE(fitted, fit_main_rect(ui()->widget->size(), 160, 120, true));
        QCOMPARE(pipHome, default_pip_rect(fitted, 160, 120));
        QVERIFY(pip->isVisible());

        wheel(pipHome.center(), 120);
        QCOMPARE(main->geometry(), fitted);
        QCOMPARE(pip->width(), int(pipHome.width() * 1.25));

        const QRect pipZoomed = pip->geometry();
        mouse(QEvent::MouseButtonPress, pipZoomed.center(), Qt::LeftButton);
        mouse(QEvent::MouseMove, pipZoomed.center() + QPoint(40, 30), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, pipZoomed.center() + QPoint(40, 30), Qt::NoButton);
        QCOMPARE(pip->geometry(), pipZoomed.translated(40, 30));
        QCOMPARE(main->geometry(), fitted);

        // Outside both pictures (the area's left margin beside the 4:3 picture).
        const QPoint margin(fitted.left() / 2, fitted.bottom() - 5);
        QVERIFY(!pip->geometry().contains(margin) && !fitted.contains(margin));
        mouse(QEvent::MouseButtonPress, margin, Qt::LeftButton);
        mouse(QEvent::MouseMove, margin + QPoint(50, 50), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, margin + QPoint(50, 50), Qt::NoButton);
        QCOMPARE(pip->geometry(), pipZoomed.translated(40, 30));
        QCOMPARE(main->geometry(), fitted);

        // The main picture: wheel outside the picture-in-picture, then drag.
        wheel(fitted.center() + QPoint(0, fitted.height() / 4), 120);
        QCOMPARE(main->width(), int(fitted.width() * 1.25));
        const QRect zoomed = main->geometry();
        mouse(QEvent::MouseButtonPress, fitted.center(), Qt::LeftButton);
        mouse(QEvent::MouseMove, fitted.center() + QPoint(-30, 10), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, fitted.center() + QPoint(-30, 10), Qt::NoButton);
        QCOMPARE(main->geometry(), zoomed.translated(-30, 10));

        key(Qt::Key_0);
        QCOMPARE(main->geometry(), fitted);
        QCOMPARE(pip->geometry(), pipHome);

        // In a single-channel layout the wheel over the hidden picture's place zooms the main one.
        key(Qt::Key_R);
        key(Qt::Key_R);
        QCOMPARE(window->channel_mode(), 2);
        QVERIFY(!pip->isVisible());
        const QRect single = main->geometry();
        wheel(pipHome.center(), 120);
        QCOMPARE(main->width(), int(single.width() * 1.25));
        QCOMPARE(pip->geometry(), pipHome);
        const QPoint inside = ui()->widget->mapTo(window.get(), single.center());
        QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, inside);
        QCOMPARE(main->geometry(), fit_main_rect(ui()->widget->size(), 160, 120, true));
    }

    // Full screen hides the companion windows and brings back exactly those that were shown,
    // also when the key comes twice before the window has changed state.
    void full_screen_round_trip_data()
    {
        QTest::addColumn<int>("enterKey");
        QTest::addColumn<int>("enterModifiers");
        QTest::addColumn<bool>("twiceAtOnce");
        QTest::newRow("F11") << int(Qt::Key_F11) << int(Qt::NoModifier) << false;
        QTest::newRow("Alt+Return") << int(Qt::Key_Return) << int(Qt::AltModifier) << false;
        QTest::newRow("F11 twice at once") << int(Qt::Key_F11) << int(Qt::NoModifier) << true;
    }
    void full_screen_round_trip()
    {
        QFETCH(int, enterKey);
        QFETCH(int, enterModifiers);
        QFETCH(bool, twiceAtOnce);
        QVERIFY(graphWin && mapWin && dataWin && controlCenterWin);
        graphWin->show();
        dataWin->show();
        mapWin->hide();
        controlCenterWin->hide();
        const int menuHeight = window->menuBar()->height();

        // Ctrl+Return is no full-screen key.
        key(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!window->isFullScreen());
        QVERIFY(graphWin->isVisible());

        const Qt::Key k = Qt::Key(enterKey);
        const Qt::KeyboardModifiers m(enterModifiers);
        key(k, m);
        QVERIFY(!graphWin->isVisible() && !dataWin->isVisible());
        bool hint = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w))
                hint |= box->isVisible() && box->text() == QStringLiteral("Use Ctrl+F to toggle fullscreen mode.");
        QVERIFY(hint);
        if (!twiceAtOnce) {
            QTRY_VERIFY(window->isFullScreen());
            QCOMPARE(window->menuBar()->height(), 0);
        }
        key(k, m);
        QTRY_VERIFY(!window->isFullScreen());
        QTest::qWait(50);
        QVERIFY(!window->isFullScreen());
        QVERIFY(graphWin->isVisible());
        QVERIFY(dataWin->isVisible());
        QVERIFY(!mapWin->isVisible());
        QVERIFY(!controlCenterWin->isVisible());
        QTRY_COMPARE(window->menuBar()->height(), menuHeight);
    }
};

QTEST_MAIN(VideoKeysTest)
#include "tst_video_keys.moc"
