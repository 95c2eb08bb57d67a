// A folder loads end to end: three two-channel clips made with ffmpeg, an NMEA side file
// each, loaded through the command line, then again from the caches; drops, the refusal of
// a second load while one runs, a folder without GPS data and a video ffmpeg cannot read.

#include "binary_fixtures.h"
#include "test_clips.h"
#include "cache_folder.h"
#include "configuration.h"
#include "control_center_dialog.h"
#include "geotags.h"
#include "gps_cache.h"
#include "load_guard.h"
#include "loaded_window_fixture.h"
#include "mainwindow.h"
#include "process_runner.h"
#include "program_paths.h"
#include "shared_tables.h"
#include "ui_mainwindow.h"
#include "window_forwarders.h"
#include "window_pointers.h"

#include <QListWidget>
#include <QLocale>
#include <QMediaPlaylist>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QTextCodec>
#include <QtEndian>
#include <QtTest>
#include <QtWidgets>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

constexpr int kClips = 3;
constexpr int kClipSeconds = 4;
const QDateTime firstClipEnd(QDate(2019, 6, 3), QTime(14, 0, 4), Qt::UTC);

QString clip_stem(int i)
{
    return QLocale::c().toString(firstClipEnd.addSecs(kClipSeconds * i - kClipSeconds),
                                 QStringLiteral("yyyyMMdd_HHmmss"));
}

// One RMC sentence per second of the clip, starting at its start; latitude 50 + i/10.
QByteArray nmea_for_clip(int i)
{
    QByteArray text;
    const QDateTime start = firstClipEnd.addSecs(kClipSeconds * i - kClipSeconds);
    for (int k = 0; k <= kClipSeconds; ++k) {
        const QDateTime t = start.addSecs(k);
        text += QString("$GPRMC,%1.00,A,50%2.000,N,00800.%3,E,010.0,090.0,%4,,,A\n")
                    .arg(QLocale::c().toString(t, QStringLiteral("HHmmss")))
                    .arg(6 * i, 2, 10, QChar('0'))
                    .arg(100 * k, 3, 10, QChar('0'))
                    .arg(QLocale::c().toString(t, QStringLiteral("ddMMyy")))
                    .toLatin1();
    }
    return text;
}

} // namespace

class LoadPipelineTest : public LoadedWindowFixture
{
    Q_OBJECT

private:
    QString clipFolder, noGpsFolder, brokenFolder;

    template <typename T> T *form(const char *name) const { return window->findChild<T *>(name); }

    bool make_clip(const QString &path, const QString &pattern, const QDateTime &modified)
    {
        return make_test_clip(path, kClipSeconds, pattern, false) && set_file_time(path, modified.toLocalTime());
    }

    QString cache_file(int kind, int block) const { return cache_file_name(kind, blocks[block].movieFile); }

    // A drag entering the window and dropped there, as a file manager makes it; true when
    // the window accepted the drag.
    bool drop(const QStringList &paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &event);
        return event.isAccepted();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepare_settings());
        clipFolder = root.filePath("clips");
        noGpsFolder = root.filePath("nogps");
        brokenFolder = root.filePath("broken");
        QVERIFY(QDir().mkpath(clipFolder) && QDir().mkpath(noGpsFolder) && QDir().mkpath(brokenFolder));
        for (int i = 0; i < kClips; ++i) {
            const QDateTime end = firstClipEnd.addSecs(kClipSeconds * i);
            QVERIFY(make_clip(clipFolder + "/" + clip_stem(i) + "_NF.MP4", "testsrc", end));
            QVERIFY(make_clip(clipFolder + "/" + clip_stem(i) + "_NR.MP4", "smptebars", end));
            // The side file's name differs in letter case from the video's.
            QFile side(clipFolder + "/" + clip_stem(i) + "_nf.nmea");
            QVERIFY(side.open(QIODevice::WriteOnly));
            side.write(nmea_for_clip(i));
        }
        QVERIFY(QFile::copy(clipFolder + "/" + clip_stem(0) + "_NF.MP4", noGpsFolder + "/plain.mp4"));
        QVERIFY(QFile::copy(clipFolder + "/" + clip_stem(0) + "_NF.MP4", brokenFolder + "/a.mp4"));
        QVERIFY(QDir().mkpath(root.filePath("rears")));
        QVERIFY(QFile::copy(clipFolder + "/" + clip_stem(0) + "_NR.MP4", root.filePath("rears/clipR.MP4")));
        QFile broken(brokenFolder + "/b.mp4");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
        broken.close();

        QVERIFY(open_window(SavedAvSettings::Apply));
    }

    void cleanupTestCase() { close_window(); }

    void init() { boxTexts.clear(); }

    void command_line_load_then_cache()
    {
        config.dateSort = true;
        QString printed;
        window->process_command_line({"korvane", "--input=" + clipFolder});
        QCOMPARE(nBlocks, kClips);
        QCOMPARE(nMBlocks, kClips);
        for (int i = 0; i < kClips; ++i) {
            const MovieBlock &b = blocks[i];
            QCOMPARE(b.movieFile.fileName(), clip_stem(i) + "_NF.MP4");
            QCOMPARE(b.movieFile2.fileName(), clip_stem(i) + "_NR.MP4");
            QCOMPARE(b.gpsFile.fileName(), clip_stem(i) + "_nf.nmea");
            QCOMPARE(b.nPoints, kClipSeconds + 1);
            QCOMPARE(b.lat[0], 50.0 + 0.1 * i);
            QCOMPARE(b.time[0], int32_t(firstClipEnd.addSecs(kClipSeconds * (i - 1)).toSecsSinceEpoch()));
            QVERIFY(qAbs(b.duration - kClipSeconds) < 0.5f);
            QCOMPARE(b.frameWidth, 160);
            QCOMPARE(mBlock[i], i);
            // The analysis leaves a ".cacheF"; side files never go into the GPS cache.
            QVERIFY(QFile::exists(cache_file(kVideoInfoCacheKind, i)));
            QVERIFY(!QFile::exists(cache_file(kGpsCacheKind, i)));
        }
        QCOMPARE(probe_index, 1);
        QCOMPARE(form<QLabel>("trackNumberLabel")->text(), QString("1 of 3 videos"));
        QVERIFY(form<QLabel>("noGpsLoadedLabel")->text().isEmpty());
        QCOMPARE(frontPlaylist->mediaCount(), kClips);
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), kPlayerPatienceMs);
        QCOMPARE(open_settings()->value("movieDirectory").toString(), QDir(clipFolder).absolutePath());
        QVERIFY2(boxes_besides_player_wait().isEmpty(), qPrintable(boxes_besides_player_wait().join(" | ")));

        // A value only the cache holds shows that the second load's analysis reads it.
        QVERIFY(QFile::remove(cache_file(kVideoInfoCacheKind, 0)));
        blocks[0].duration = 3.25f;
        QCOMPARE(save_video_info_cache(0), kCacheDone);
        window->process_command_line({"korvane", "--input=" + clipFolder});
        QCOMPARE(nBlocks, kClips);
        QCOMPARE(blocks[0].duration, 3.25f);
        QCOMPARE(blocks[2].nPoints, kClipSeconds + 1);
        QCOMPARE(blocks[2].lat[0], 50.2);
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), kPlayerPatienceMs);
    }

    // While a load fills the tables no video is current: the window shows no moment of it (a
    // forced refresh, which the companion windows' redraws during a load ask for, waits for
    // the load) and no notice of a resize (the window manager places the window meanwhile).
    // Once a video shows, a resize puts up the notice with its whole text, and takes it down.
    void a_load_shows_nothing_stale()
    {
        config.dateSort = true;
        QLabel *speed = form<QLabel>("speedLabel");
        QLabel *date = form<QLabel>("dateLabel");
        QLabel *resizing = form<QLabel>("resizeLabel");
        const QSize size = window->size();
        bool seen = false;
        bool noticeDuring = false;
        QStringList during;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (seen || !load_in_progress() || nBlocks == 0)
                return;
            seen = true;
            speed->setText("as before");
            date->setText("as before");
            refresh_main_window();
            during << speed->text() << date->text();
            window->resize(size + QSize(0, 8));
            QCoreApplication::processEvents();
            noticeDuring = resizing->isVisible();
        });
        watch.start(5);
        window->process_command_line({"korvane", "--input=" + clipFolder});
        watch.stop();
        QVERIFY(seen);
        QCOMPARE(during, QStringList({"as before", "as before"}));
        QVERIFY(!noticeDuring);

        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), kPlayerPatienceMs);
        window->resize(size);
        QTRY_VERIFY(resizing->isVisible());
        const int needed = resizing->fontMetrics().horizontalAdvance(resizing->text());
        QVERIFY2(resizing->contentsRect().width() >= needed,
                 qPrintable(QString("%1 px of %2").arg(resizing->contentsRect().width()).arg(needed)));
        QTRY_VERIFY_WITH_TIMEOUT(!resizing->isVisible(), 5000);
    }

    // Doors used while a load runs are refused; the running load ends as it began.
    // Videos of a Novatek-family camera, with no side file: the chain tells the camera from
    // the GPS box, its reader gives every fix, the GPS cache keeps them and the videos play.
    void novatek_videos_load_through_the_chain()
    {
        const QString folder = root.filePath("novatek");
        QVERIFY(QDir().mkpath(folder));
        const QDateTime start(QDate(2023, 5, 13), QTime(8, 30, 0), Qt::UTC);
        for (int i = 0; i < 2; ++i) {
            const QString path = QString("%1/FILE000%2.MP4").arg(folder).arg(i + 1);
            const QDateTime clipStart = start.addSecs(kClipSeconds * i);
            QVERIFY(make_test_clip(path, kClipSeconds, "testsrc", false));
            QVERIFY(add_novatek_track(path, clipStart, kClipSeconds + 1));
            QVERIFY(set_file_time(path, clipStart.addSecs(kClipSeconds).toLocalTime()));
        }
        window->process_command_line({"korvane", "--input=" + folder});
        QCOMPARE(nBlocks, 2);
        for (int i = 0; i < 2; ++i) {
            const MovieBlock &b = blocks[i];
            QCOMPARE(b.nPoints, kClipSeconds + 1);
            QCOMPARE(b.time[0], int32_t(start.addSecs(kClipSeconds * i).toSecsSinceEpoch()));
            QVERIFY(qAbs(b.lat[2] - (48.0 + 0.3 / 60.0)) < 1e-5);
            QVERIFY(qAbs(b.lon[0] - (8.0 + 0.5 / 60.0)) < 1e-5);
            QVERIFY(qAbs(b.speed[1] - 20.0 * 1.852) < 0.01);
            QVERIFY(QFile::exists(cache_file(kGpsCacheKind, i)));
        }
        QVERIFY(form<QLabel>("noGpsLoadedLabel")->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), kPlayerPatienceMs);
        QVERIFY2(boxes_besides_player_wait().isEmpty(), qPrintable(boxes_besides_player_wait().join(" | ")));
    }

    void second_load_refused_while_one_runs()
    {
        bool duringLoad = false;
        bool accepted = true;
        QTimer::singleShot(0, this, [&] {
            duringLoad = load_in_progress();
            accepted = drop({noGpsFolder});
            window->load_folder(noGpsFolder);
        });
        window->load_folder(clipFolder);
        QVERIFY(duringLoad);
        QVERIFY(!accepted);
        QCOMPARE(nBlocks, kClips);
        QCOMPARE(blocks[0].movieFile.absolutePath(), QDir(clipFolder).absolutePath());
        QVERIFY(!load_in_progress());

        LoadInProgress held;
        QVERIFY(!drop({noGpsFolder}));
        window->process_command_line({"korvane", "--input=" + noGpsFolder});
        QCOMPARE(blocks[0].movieFile.absolutePath(), QDir(clipFolder).absolutePath());
    }

    // The companion windows have no parent, so the load's progress dialogs do not block them:
    // their commands, and the main window's, are refused while a load fills the tables.
    void table_commands_refused_while_a_load_runs()
    {
        config.dateSort = true;
        window->load_folder(clipFolder); // rows, trips and a play order to click on
        QCOMPARE(nBlocks, kClips);
        QVERIFY(controlCenterWin);
        auto *invert = controlCenterWin->findChild<QToolButton *>("invertButton");
        // The row's own button: rows of the load before may still wait for their deletion.
        QListWidget *trips = controlCenterWin->tripsListWidget;
        QWidget *tripRow = trips && trips->count() > 0 ? trips->itemWidget(trips->item(0)) : nullptr;
        auto *hideTrip = tripRow ? tripRow->findChild<QPushButton *>("disableButton0000") : nullptr;
        auto *rows = controlCenterWin->findChild<QListWidget *>("videosListWidget");
        QVERIFY(invert && hideTrip && rows && rows->count() >= kClips);
        int tried = 0;
        QTimer clicker;
        clicker.setInterval(0);
        connect(&clicker, &QTimer::timeout, this, [&] {
            // Once the tables hold the new videos, in the middle of the load.
            if (tried || !load_in_progress() || nBlocks < kClips)
                return;
            ++tried;
            QTest::mouseClick(invert, Qt::LeftButton);
            QTest::mouseClick(hideTrip, Qt::LeftButton);
            QMetaObject::invokeMethod(controlCenterWin, "movie_item_double_clicked_slot",
                                      Q_ARG(QListWidgetItem *, rows->item(rows->count() - 1)));
            window->make_geotag_slot();
            window->jump_videos(1);
            goto_video_position(kClips - 1, 1000);
        });
        clicker.start();
        window->load_folder(clipFolder);
        clicker.stop();
        QCOMPARE(tried, 1);
        QCOMPARE(nMBlocks, kClips);
        for (int i = 0; i < kClips; ++i)
            QVERIFY2(blocks[i].enabled, qPrintable(QString::number(i)));
        QCOMPARE(nGeotags, 0);
        QCOMPARE(currentBlock, 0);
        QCOMPARE(form<QLabel>("trackNumberLabel")->text(), QString("1 of 3 videos"));
    }

    // Every door that would change the videos or the channels under a load is shut while it
    // runs: the channel key and button, Merge and Export Clip are tried once the videos are
    // paired.
    void channel_switch_merge_and_clip_export_refused_during_a_load()
    {
        const int modeBefore = window->channel_mode();
        bool tried = false;
        QStringList dialogsShown;
        QTimer doors;
        connect(&doors, &QTimer::timeout, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                if (!qobject_cast<QProgressDialog *>(modal) && !qobject_cast<QMessageBox *>(modal)) {
                    dialogsShown << QString::fromLatin1(modal->metaObject()->className());
                    modal->close();
                }
            }
            if (tried || !load_in_progress() || nBlocks != kClips || blocks[0].movieFile2.filePath().isEmpty())
                return;
            tried = true;
            QTest::keyClick(window.get(), Qt::Key_R);
            QMetaObject::invokeMethod(window.get(), "switch_channels_slot");
            QMetaObject::invokeMethod(window.get(), "merge_movies_slot");
            QMetaObject::invokeMethod(window.get(), "export_movie_slot");
        });
        doors.start(5);
        window->load_folder(clipFolder);
        doors.stop();
        QVERIFY(tried);
        QVERIFY2(dialogsShown.isEmpty(), qPrintable(dialogsShown.join(", ")));
        QCOMPARE(window->channel_mode(), modeBefore);
        for (int i = 0; i < kClips; ++i) {
            QCOMPARE(blocks[i].movieFile.fileName(), clip_stem(i) + "_NF.MP4");
            QCOMPARE(blocks[i].movieFile2.fileName(), clip_stem(i) + "_NR.MP4");
        }
    }

    void drop_loads_folder_and_plays_without_gps()
    {
        QVERIFY(drop({noGpsFolder}));
        QCOMPARE(nBlocks, 1);
        QCOMPARE(blocks[0].movieFile.fileName(), QString("plain.mp4"));
        QCOMPARE(blocks[0].nPoints, 0);
        QCOMPARE(form<QLabel>("noGpsLoadedLabel")->text(), QString("NO GPS DATA LOADED"));
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), kPlayerPatienceMs);
    }

    void drop_of_no_video_warns()
    {
        drop({clipFolder + "/" + clip_stem(0) + "_nf.nmea"});
        QTRY_COMPARE_WITH_TIMEOUT(boxTexts.size(), 1, 2000);
        QCOMPARE(boxTexts.first(),
                 QString("Please make sure to only load files with extensions .MOV, .MP4, .AVI, or .TS."));
        QCOMPARE(nBlocks, 1); // the load before stays
    }

    // A video ffmpeg cannot describe is named once after the load and gets no ".cacheF".
    void failed_analysis_is_named()
    {
        config.dateSort = false;
        window->load_folder(brokenFolder);
        QCOMPARE(nBlocks, 2);
        QVERIFY(blocks[0].duration > 0.0f);
        QCOMPARE(blocks[1].duration, -1.0f);
        QVERIFY(QFile::exists(cache_file(kVideoInfoCacheKind, 0)));
        QVERIFY(!QFile::exists(cache_file(kVideoInfoCacheKind, 1)));
        QTRY_VERIFY_WITH_TIMEOUT(!boxes_besides_player_wait().isEmpty(), 2000);
        QVERIFY(boxes_besides_player_wait().last().contains("b.mp4"));
        QVERIFY(!boxes_besides_player_wait().last().contains("a.mp4"));
    }

    // A name that is not UTF-8 cannot be opened: the load says so once at its end, whichever
    // door it came through, and a folder of nothing else says that rather than that it holds
    // no video.
    void names_that_cannot_be_opened_are_named_data()
    {
        QTest::addColumn<QString>("door");
        QTest::newRow("open folder") << "menu";
        QTest::newRow("drop") << "drop";
        QTest::newRow("command line") << "command line";
    }
    void names_that_cannot_be_opened_are_named()
    {
        QFETCH(QString, door);
        QTextCodec *const codec = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        const QString tag = QString(door).replace(' ', '-');
        const QString folder = root.filePath("names-" + tag);
        const QString only = root.filePath("onlynames-" + tag);
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(only));
        QVERIFY(QFile::copy(clipFolder + "/" + clip_stem(0) + "_NF.MP4", folder + "/a.mp4"));
        for (const QString &f : {folder, only}) {
            QFile bad(QFile::decodeName(QFile::encodeName(f) + "/caf\xe9.mp4"));
            // The decoded name cannot reach the file: create it by its bytes.
            const QByteArray raw = QFile::encodeName(f) + "/caf\xe9.mp4";
            FILE *file = std::fopen(raw.constData(), "wb");
            QVERIFY(file);
            std::fclose(file);
            QVERIFY(!bad.exists());
        }
        const auto load = [this, &door](const QString &path) {
            if (door == "drop")
                drop({path});
            else if (door == "command line")
                window->process_command_line({"korvane", "--input=" + path});
            else
                window->load_folder(path);
        };
        const QString heading = "1 file could not be opened because of the characters in its name:\n"
                                + QString::fromUtf8("caf\xe9.mp4");
        boxTexts.clear();
        load(folder);
        QCOMPARE(nBlocks, 1);
        QTRY_COMPARE_WITH_TIMEOUT(boxes_besides_player_wait().size(), 1, 2000);
        QCOMPARE(boxes_besides_player_wait().first(), heading);
        // The command line says it on its output, not in a box.
        if (door != "command line") {
            boxTexts.clear();
            load(only);
            QTRY_COMPARE_WITH_TIMEOUT(boxTexts.size(), 1, 2000);
            QCOMPARE(boxTexts.first(), heading);
            QCOMPARE(nBlocks, 1); // the load before stays
        }
        QTextCodec::setCodecForLocale(codec);
    }

    // A card of junk ".mp4" files: ffmpeg stops at each one, so the analysis makes a run per
    // file. It shows how far it got, Cancel ends it with what was analysed kept, and the
    // warning names at most 20 files.
    void unreadable_clips_can_be_cancelled_and_are_named_briefly()
    {
        const QString junk = root.filePath("junk");
        QVERIFY(QDir().mkpath(junk));
        QVERIFY(QFile::copy(clipFolder + "/" + clip_stem(0) + "_NF.MP4", junk + "/a.mp4"));
        for (int i = 0; i < 25; ++i) {
            QFile file(junk + QString("/j%1.mp4").arg(i, 2, 10, QChar('0')));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(2048, char('a' + i % 26)));
        }
        config.dateSort = false;
        QStringList labels;
        QStringList barsBehind; // counts whose bar stood elsewhere
        bool cancelled = false;
        QTimer watcher;
        watcher.setInterval(5);
        connect(&watcher, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QProgressDialog *>(w);
                auto *label = dialog ? dialog->findChild<QLabel *>() : nullptr;
                if (!label || !dialog->isVisible())
                    continue;
                if (labels.isEmpty() || labels.last() != label->text())
                    labels << label->text();
                // The bar follows the count in the text.
                const QRegularExpressionMatch count =
                    QRegularExpression("^Analyzing (\\d+) of (\\d+)").match(label->text());
                if (count.hasMatch()
                    && (dialog->value() != count.captured(1).toInt()
                        || dialog->maximum() != count.captured(2).toInt()))
                    barsBehind
                        << QString("%1 at %2 of %3").arg(label->text()).arg(dialog->value()).arg(dialog->maximum());
                // Past "Finishing...", the runs behind each unreadable file say where they are.
                if (!cancelled && labels.contains("Finishing...") && label->text().startsWith("Analyzing ")) {
                    auto *cancel = dialog->findChild<QPushButton *>();
                    QVERIFY(cancel);
                    QTest::mouseClick(cancel, Qt::LeftButton);
                    cancelled = true;
                }
            }
        });
        watcher.start();
        QElapsedTimer clock;
        clock.start();
        window->load_folder(junk);
        watcher.stop();
        QVERIFY2(cancelled, qPrintable(labels.join(" | ")));
        QVERIFY2(barsBehind.isEmpty(), qPrintable(barsBehind.join(" | ")));
        QCOMPARE(nBlocks, 26);
        QVERIFY(blocks[0].duration > 0.0f);
        QVERIFY(QFile::exists(cache_file(kVideoInfoCacheKind, 0)));
        QTRY_VERIFY_WITH_TIMEOUT(!boxes_besides_player_wait().isEmpty(), 2000);
        const QStringList lines = boxes_besides_player_wait().last().split('\n');
        QCOMPARE(lines.size(), 22);
        QCOMPARE(lines[1], QString("j00.mp4"));
        QCOMPARE(lines.last(), QString("and 5 more"));
    }

    // A first video the player cannot load is told once the load has ended, after its own
    // messages: the box must neither hold the load nor stand over an empty window.
    void player_timeout_told_after_the_load()
    {
        const QString junk = root.filePath("alljunk");
        QVERIFY(QDir().mkpath(junk));
        for (int i = 0; i < 3; ++i) {
            QFile file(junk + QString("/k%1.mp4").arg(i));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(2048, char('k' + i)));
        }
        config.dateSort = false;
        // Each box is seen as it shows, with the load's state at that moment: a box answered
        // before a polling watcher came round would be missed on a busy machine.
        struct BoxWatch : QObject {
            QStringList duringLoad, afterLoad;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show)
                    if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                        QStringList &seen = load_in_progress() ? duringLoad : afterLoad;
                        if (!seen.contains(box->text()))
                            seen << box->text();
                    }
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        const QStringList &boxesDuringLoad = watch.duringLoad;
        const QStringList &boxesAfterLoad = watch.afterLoad;
        window->load_folder(junk);
        // The player's own wait ends first: its warning comes on a busy machine's time.
        QTRY_VERIFY_WITH_TIMEOUT(boxTexts.size() >= 2, kPlayerPatienceMs);
        qApp->removeEventFilter(&watch);
        QCOMPARE(nBlocks, 3);
        QVERIFY2(boxTexts.last().startsWith("Timeout occurred while trying to load or play a video."),
                 qPrintable(boxTexts.join(" | ")));
        for (const QString &text : boxesDuringLoad)
            QVERIFY2(!text.startsWith("Timeout occurred"), qPrintable(text));
        QVERIFY2(boxesAfterLoad.size() == 1 && boxesAfterLoad.first().startsWith("Timeout occurred"),
                 qPrintable(boxesAfterLoad.join(" | ")));
    }

    // A folder of more clips than a load takes loads the first 1200 and says how many were
    // left out, once, at the end of the load.
    void videos_past_the_limit_are_counted()
    {
        const QString many = root.filePath("many");
        QVERIFY(QDir().mkpath(many));
        const QByteArray clip = QFile::encodeName(clipFolder + "/" + clip_stem(0) + "_NF.MP4");
        for (int i = 0; i < kMaxBlocks + 3; ++i) {
            const QByteArray name = QFile::encodeName(many + QString("/c%1.mp4").arg(i, 4, 10, QChar('0')));
            QCOMPARE(::link(clip.constData(), name.constData()), 0);
        }
        config.dateSort = false;
        window->load_folder(many);
        QCOMPARE(nBlocks, kMaxBlocks);
        QCOMPARE(blocks[kMaxBlocks - 1].movieFile.fileName(), QString("c1199.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(!boxes_besides_player_wait().isEmpty(), 2000);
        const QStringList told = boxes_besides_player_wait().filter("left out");
        QCOMPARE(told, QStringList{"3 videos were left out: a load takes at most 1200 videos, the first 1200 "
                                   "in load order."});
    }

    // A side file with more fixes than a video's track holds: the track keeps the first 4000,
    // and the load says so once at its end. A side file of exactly 4000 fixes beside it loads
    // whole and is not named.
    void track_cut_at_the_point_limit_is_told()
    {
        const QString folder = root.filePath("long");
        QVERIFY(QDir().mkpath(folder));
        const auto write_side_file = [&](const QString &video, int fixes, const QDateTime &start) {
            if (!QFile::copy(clipFolder + "/" + clip_stem(0) + "_NF.MP4", folder + "/" + video + ".MP4"))
                return false;
            QFile side(folder + "/" + video + ".nmea");
            if (!side.open(QIODevice::WriteOnly))
                return false;
            for (int k = 0; k < fixes; ++k) {
                const QDateTime time = start.addSecs(k);
                side.write(QString("$GPRMC,%1.00,A,5000.%2,N,00800.000,E,010.0,090.0,%3,,,A\n")
                               .arg(QLocale::c().toString(time, QStringLiteral("HHmmss")))
                               .arg(k % 1000, 3, 10, QChar('0'))
                               .arg(QLocale::c().toString(time, QStringLiteral("ddMMyy")))
                               .toLatin1());
            }
            return true;
        };
        QVERIFY(write_side_file("exact", kMaxPoints, QDateTime(QDate(2019, 6, 2), QTime(10, 0), Qt::UTC)));
        QVERIFY(write_side_file("long", kMaxPoints + 100, QDateTime(QDate(2019, 6, 3), QTime(10, 0), Qt::UTC)));
        config.dateSort = false;
        window->load_folder(folder);
        QCOMPARE(nBlocks, 2);
        QTRY_VERIFY_WITH_TIMEOUT(!boxes_besides_player_wait().isEmpty(), 2000);
        const QStringList told = boxes_besides_player_wait().filter("was cut at");
        QCOMPARE(told, QStringList{"The GPS track of these videos was cut at 4000 points, the most one video "
                                   "holds; later points were left out:\nlong.MP4"});
    }

    // A side file that cannot be read (UTF-16 without its byte-order mark) is named once at the
    // end of the load; the same log behind its mark loads.
    void side_file_not_read_is_told()
    {
        const QString folder = root.filePath("utf16");
        QVERIFY(QDir().mkpath(folder));
        const QString log = "$GPRMC,100000.00,A,5000.000,N,00800.000,E,010.0,090.0,030619,,,A\r\n"
                            "$GPRMC,100001.00,A,5000.001,N,00800.000,E,010.0,090.0,030619,,,A\r\n";
        const QByteArray utf16(reinterpret_cast<const char *>(log.utf16()), log.size() * 2);
        for (const QString &video : {QStringLiteral("marked"), QStringLiteral("unmarked")}) {
            QVERIFY(QFile::copy(clipFolder + "/" + clip_stem(0) + "_NF.MP4", folder + "/" + video + ".MP4"));
            QFile side(folder + "/" + video + ".nmea");
            QVERIFY(side.open(QIODevice::WriteOnly));
            side.write(video == "marked" ? QByteArray("\xFF\xFE") + utf16 : utf16);
        }
        config.dateSort = false;
        window->load_folder(folder);
        QCOMPARE(nBlocks, 2);
        QCOMPARE(blocks[0].movieFile.fileName(), QString("marked.MP4"));
        QVERIFY(blocks[0].nPoints >= 2);
        QTRY_VERIFY_WITH_TIMEOUT(!boxes_besides_player_wait().isEmpty(), 2000);
        const QStringList told = boxes_besides_player_wait().filter("could not be read");
        QCOMPARE(told, QStringList{"These GPS side files could not be read:\nunmarked.nmea"});
    }

    void only_rear_videos_load_nothing()
    {
        window->load_folder(root.filePath("rears"));
        QCOMPARE(nBlocks, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!boxTexts.isEmpty(), 2000);
        QVERIFY(boxTexts.last().startsWith("You are trying to load one or more unpaired 2nd channel videos."));
    }

    // Closing the window while a load waits for the players ends the load there: no reader
    // runs on the released tables. Last, since the window is gone afterwards.
    void closing_during_a_load_ends_it()
    {
        QTimer::singleShot(0, this, [this] { window->file_close_slot(); });
        window->load_folder(clipFolder);
        QVERIFY(!load_in_progress());
        QCOMPARE(nBlocks, 0);
    }
};

QTEST_MAIN(LoadPipelineTest)
#include "tst_load_pipeline.moc"
