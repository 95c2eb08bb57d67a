// A folder loads end to end: three two-channel clips made with ffmpeg, an NMEA side file
// each, loaded through the command line, then again from the caches; drops, the refusal of
// a second load while one runs, a folder without GPS data and a video ffmpeg cannot read.

#include "binary_fixtures.h"
#include "test_clips.h"
#include "cache_folder.h"
#include "configuration.h"
#include "fake_credential_backend.h"
#include "gps_cache.h"
#include "load_guard.h"
#include "mainwindow.h"
#include "process_runner.h"
#include "program_paths.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "ui_mainwindow.h"
#include "window_pointers.h"

#include <QMediaPlaylist>
#include <QtEndian>
#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

constexpr int kClips = 3;
constexpr int kClipSeconds = 4;
const QDateTime firstClipEnd(QDate(2019, 6, 3), QTime(14, 0, 4), Qt::UTC);

QString clip_stem(int i)
{
    return firstClipEnd.addSecs(kClipSeconds * i - kClipSeconds).toString("yyyyMMdd_HHmmss");
}

// One RMC sentence per second of the clip, starting at its start; latitude 50 + i/10.
QByteArray nmea_for_clip(int i)
{
    QByteArray text;
    const QDateTime start = firstClipEnd.addSecs(kClipSeconds * i - kClipSeconds);
    for (int k = 0; k <= kClipSeconds; ++k) {
        const QDateTime t = start.addSecs(k);
        text += QString("$GPRMC,%1.00,A,50%2.000,N,00800.%3,E,010.0,090.0,%4,,,A\n")
                    .arg(t.toString("HHmmss"))
                    .arg(6 * i, 2, 10, QChar('0'))
                    .arg(100 * k, 3, 10, QChar('0'))
                    .arg(t.toString("ddMMyy"))
                    .toLatin1();
    }
    return text;
}

// Adds a Novatek camera's GPS to an MP4 that ffmpeg wrote with "moov" last: a "gps " table as
// the last child of "moov" and, after it, one "free" box tagged "GPS " per fix. Fix k of the
// clip that starts at start is at second k, latitude 48 + k/600 (ddmm 4800.1k), 20 knots.
bool add_novatek_track(const QString &path, const QDateTime &start, int fixes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray video = file.readAll();
    qint64 at = 0, moov = -1;
    while (at + 8 <= video.size()) {
        const quint32 size = qFromBigEndian<quint32>(video.constData() + at);
        if (video.mid(int(at) + 4, 4) == "moov")
            moov = at;
        if (size < 8)
            return false;
        at += size;
    }
    if (moov < 0 || at != video.size())
        return false;
    const int tableBytes = 8 + 4 + 4 + 8 * fixes;
    QVector<uint32_t> offsets, sizes;
    QByteArray boxes;
    for (int k = 0; k < fixes; ++k) {
        const QDateTime t = start.addSecs(k);
        const QByteArray fix = le32(76) + le32(uint32_t(t.time().hour())) + le32(uint32_t(t.time().minute()))
                               + le32(uint32_t(t.time().second())) + le32(uint32_t(t.date().year() - 2000))
                               + le32(uint32_t(t.date().month())) + le32(uint32_t(t.date().day()))
                               + QByteArray("ANE\0", 4) + lef32(4800.1f + 0.1f * float(k)) + lef32(800.5f)
                               + lef32(20.0f) + lef32(90.0f);
        const QByteArray gps = free_gps_box(fix);
        offsets.append(uint32_t(video.size() + tableBytes + boxes.size()));
        sizes.append(uint32_t(gps.size()));
        boxes += gps;
    }
    const QByteArray table = box("gps ", be32(0) + offset_table_payload(offsets, sizes));
    if (table.size() != tableBytes)
        return false;
    const quint32 moovSize = qFromBigEndian<quint32>(video.constData() + moov) + quint32(table.size());
    file.seek(moov);
    file.write(be32(moovSize));
    file.seek(video.size());
    return file.write(table + boxes) == table.size() + boxes.size();
}

} // namespace

class LoadPipelineTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SettingsSandbox> sandbox;
    QTemporaryDir root, cache;
    QString clipFolder, noGpsFolder, brokenFolder;
    std::unique_ptr<MainWindow> window;
    QTimer boxCloser;
    QStringList boxTexts; // every message box the test closed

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

    bool playing_first() const
    {
        return currentBlock == 0 && window->front_player()->state() == QMediaPlayer::PlayingState;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        sandbox = std::make_unique<SettingsSandbox>();
        install_fake_credential_backend();
        config = Configuration();
        QVERIFY(root.isValid() && cache.isValid());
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

        window = std::make_unique<MainWindow>();
        window->apply_saved_av_settings(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A cache of this run only: an earlier run's files must not answer for these clips.
        cacheFolder = cache.path();
        // Message boxes would wait for a click: note their text and close them.
        connect(&boxCloser, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w))
                    if (box->isVisible()) {
                        boxTexts << box->text();
                        box->done(QMessageBox::Ok);
                    }
        });
        boxCloser.start(50);
    }

    void cleanupTestCase()
    {
        if (window) {
            window->pause_playback();
            window->file_close_slot();
            window.reset();
        }
    }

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
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), 5000);
        QCOMPARE(open_settings()->value("movieDirectory").toString(), QDir(clipFolder).absolutePath());
        QVERIFY(boxTexts.isEmpty());

        // A value only the cache holds shows that the second load's analysis reads it.
        QVERIFY(QFile::remove(cache_file(kVideoInfoCacheKind, 0)));
        blocks[0].duration = 3.25f;
        QCOMPARE(save_video_info_cache(0), kCacheDone);
        window->process_command_line({"korvane", "--input=" + clipFolder});
        QCOMPARE(nBlocks, kClips);
        QCOMPARE(blocks[0].duration, 3.25f);
        QCOMPARE(blocks[2].nPoints, kClipSeconds + 1);
        QCOMPARE(blocks[2].lat[0], 50.2);
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), 5000);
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
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), 5000);
        QVERIFY(boxTexts.isEmpty());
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
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), 5000);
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
        QTRY_VERIFY_WITH_TIMEOUT(!boxTexts.isEmpty(), 2000);
        QVERIFY(boxTexts.last().contains("b.mp4"));
        QVERIFY(!boxTexts.last().contains("a.mp4"));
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
