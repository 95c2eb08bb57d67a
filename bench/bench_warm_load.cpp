// A warm load of 1200 videos as a user has it: every video's ".cache" and ".cacheF" already in
// the cache, as on the second load of a folder, loaded through the main window's command line
// (MainWindow::load_videos with the players, the control center, the map, graph and dashboard
// windows). The videos are copies of one short H.264 clip carrying a Novatek camera's GPS, so
// that the probe chain recognises the camera and its reader takes every track from the cache.
//   warm_load_1200_s             the command line's load, from the call to its return
//   warm_load_longest_freeze_ms  the longest stretch in which no events were processed, from
//                                the start of the load until the window has been shown and
//                                idle for a while (what follows a load counts too)

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "fake_credential_backend.h"
#include "gps_cache.h"
#include "mainwindow.h"
#include "resident_memory.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "test_clips.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int kClipSeconds = 3;
constexpr int kPointsPerVideo = kClipSeconds + 1;
const QDateTime kFirstStart(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);

// Names of a dual-channel camera whose rear videos are missing, so that every front costs its
// rear finder's full search.
QString video_name(int i)
{
    return QLocale::c().toString(kFirstStart.addSecs(kClipSeconds * i), QStringLiteral("yyyyMMdd_HHmmss"))
           + QStringLiteral("_%1F.MP4").arg(i, 5, 10, QLatin1Char('0'));
}

bool make_videos(const QDir &videos)
{
    const QString first = videos.filePath(video_name(0));
    if (!make_test_clip(first, kClipSeconds, QStringLiteral("testsrc"), false)
        || !add_novatek_track(first, kFirstStart, kPointsPerVideo))
        return false;
    for (int i = 0; i < kMaxBlocks; ++i) {
        const QString path = videos.filePath(video_name(i));
        if ((i > 0 && !QFile::copy(first, path))
            || !set_file_time(path, kFirstStart.addSecs(kClipSeconds * (i + 1)).toLocalTime()))
            return false;
    }
    return true;
}

// What the first load of the folder left in the cache: each video's track and its duration,
// frame rate and size.
void write_caches(const QDir &videos)
{
    reset_movie_blocks(1.0);
    for (int b = 0; b < kMaxBlocks; ++b) {
        MovieBlock &m = blocks[b];
        m.movieFile = QFileInfo(videos.filePath(video_name(b)));
        m.nPoints = kPointsPerVideo;
        m.duration = float(kClipSeconds);
        m.frameRate = 10.0f;
        m.frameWidth = 160;
        m.frameHeight = 120;
        const int32_t start = int32_t(kFirstStart.addSecs(kClipSeconds * b).toSecsSinceEpoch());
        for (int k = 0; k < kPointsPerVideo; ++k) {
            const double s = double(b * kPointsPerVideo + k);
            m.time[k] = start + k;
            m.lat[k] = 48.0 + s * 1.3e-4;
            m.lon[k] = 11.0 + s * 1.7e-4 + 1e-4 * std::sin(s / 30.0);
            m.speed[k] = float(60.0 + 10.0 * std::sin(s / 50.0));
        }
        nBlocks = b + 1;
        save_gps_cache(b);
        save_video_info_cache(b);
    }
    reset_movie_blocks(1.0);
}

// The longest gap between two rounds of event processing while it watches.
class FreezeWatch
{
public:
    FreezeWatch()
    {
        clock_.start();
        connect_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                    [this] { note(); });
    }
    ~FreezeWatch() { QObject::disconnect(connect_); }
    void note()
    {
        const qint64 now = clock_.elapsed();
        longest_ = qMax(longest_, now - last_);
        last_ = now;
    }
    qint64 longest() const { return longest_; }

private:
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    QMetaObject::Connection connect_;
};

// CPU time of the calling thread: on a busy machine the load's own work, without the waits
// for a processor.
double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    // Headless by default, as the tests run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    SettingsSandbox sandbox;
    install_fake_credential_backend();
    QTemporaryDir root;
    if (!sandbox.isValid() || !root.isValid()) {
        std::fprintf(stderr, "no private folders\n");
        return 1;
    }
    config = Configuration();
    config.useCache = true;
    cacheFolder = root.filePath(QStringLiteral("cache"));
    QDir().mkpath(cacheFolder);
    const QDir videos(root.filePath(QStringLiteral("DCIM")));
    QDir().mkpath(videos.path());
    if (!make_videos(videos)) {
        std::fprintf(stderr, "could not make the videos (ffmpeg missing?)\n");
        return 1;
    }

    auto window = std::make_unique<MainWindow>();
    window->apply_saved_av_settings(window.get());
    // The cache as the window found it is this run's; the window's start may have set it.
    cacheFolder = root.filePath(QStringLiteral("cache"));
    config.useCache = true;
    write_caches(videos);

    // The window is up, as when a folder is dropped on it; the load is the command line's.
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        std::fprintf(stderr, "the window was not shown\n");
    QCoreApplication::processEvents();

    double seconds = 0.0;
    double cpuSeconds = 0.0;
    qint64 freeze = 0;
    {
        FreezeWatch watch;
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = thread_cpu_seconds();
        // As the program starts with a folder on its command line: the load, then the window.
        window->process_command_line({QStringLiteral("korvane"), QStringLiteral("--input=") + videos.path()});
        seconds = double(clock.nsecsElapsed()) / 1e9;
        cpuSeconds = thread_cpu_seconds() - cpuStart;
        // What the load left for later (the map's route, deferred fits) runs now.
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        watch.note();
        freeze = watch.longest();
    }

    int points = 0;
    for (int b = 0; b < nBlocks; ++b)
        points += blocks[b].nPoints;
    const bool complete = nBlocks == kMaxBlocks && nMBlocks == kMaxBlocks && points >= kMaxBlocks * kPointsPerVideo
                          && blocks[0].duration == float(kClipSeconds);
    window->pause_playback();
    window->file_close_slot();
    window.reset();
    if (!complete) {
        std::fprintf(stderr, "warm load incomplete: %d blocks, %d points\n", int(nBlocks), points);
        return 1;
    }
    std::printf("warm_load_1200_s=%.3f\n", seconds);
    std::printf("warm_load_1200_cpu_s=%.3f\n", cpuSeconds);
    std::printf("warm_load_longest_freeze_ms=%lld\n", static_cast<long long>(freeze));
    std::printf("rss_mb=%.1f\n", double(resident_kb()) / 1024.0);
    return 0;
}
