// The program's resident memory after a first start (no settings: the windows at their
// default places, the OpenStreetMap page of a user without a key loaded in the map window; no
// network: tiles are missing, the page and Leaflet are compiled in), and the time
// the page takes to hold a route of 1200 videos of 60 points (70,800 segments).
//   main_window_ms: the main window built (its players, the companion windows);
//   startup_with_map_ms: until the map page has its map;
//   rss_mb: the program's own process; startup_with_map_mb: its resident set plus what each
//   of the web engine's helper processes holds privately (goal under 250); web_helpers: how
//   many helpers run; pss_at_startup_mb: all processes, shared pages counted once;
//   route_draw_1200_ms; pss_with_web_mb: as before, with the route on the page.
// Offscreen unless QT_QPA_PLATFORM says otherwise; a desktop's figures come from an X display
// (e.g. xvfb-run -s "-screen 0 1920x1080x24" with QT_QPA_PLATFORM=xcb).

#include "configuration.h"
#include "mainwindow.h"
#include "map_dialog.h"
#include "resident_memory.h"
#include "shared_tables.h"
#include "startup_environment.h"
#include "window_pointers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The sum of the named fields ("Rss:", "Pss:", ...) of a process's smaps_rollup, in KiB.
long rollup_kb(int pid, std::initializer_list<const char *> fields)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    long sum = 0;
    while (std::getline(rollup, line))
        for (const char *field : fields)
            if (line.rfind(field, 0) == 0)
                sum += std::stol(line.substr(std::strlen(field)));
    return sum;
}

// The processes below parent (the web engine's helpers), at any depth.
std::vector<int> descendants(int parent)
{
    std::vector<int> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 2));
        char state;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) {
            found.push_back(pid);
            const std::vector<int> below = descendants(pid);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

long descendants_kb(int parent, std::initializer_list<const char *> fields)
{
    long sum = 0;
    for (int pid : descendants(parent))
        sum += rollup_kb(pid, fields);
    return sum;
}

// What the program holds: its own resident set, and what each helper holds for itself
// (the libraries it shares with the program are counted once, in the program's set).
double held_mb(int self)
{
    return (rollup_kb(self, {"Rss:"}) + descendants_kb(self, {"Private_Clean:", "Private_Dirty:"})) / 1024.0;
}

double pss_mb(int self)
{
    return (rollup_kb(self, {"Pss:"}) + descendants_kb(self, {"Pss:"})) / 1024.0;
}

QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result;
}

bool wait_until(QWebEnginePage *page, const QString &condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (evaluate(page, condition).toBool())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // A settings store of its own, so that the run neither reads nor changes the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Drawn as the program draws.
    prefer_software_rendering();
    QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
    QApplication app(argc, argv);

    QElapsedTimer startup;
    startup.start();
    MainWindow window;
    const double constructedMs = startup.elapsed();
    window.apply_saved_av_settings(&window);
    window.show();
    mapWin->show();
    auto *view = mapWin->findChild<QWebEngineView *>(QStringLiteral("webEngineView"));
    if (!view || !wait_until(view->page(), QStringLiteral("typeof map !== 'undefined' && map !== null"), 30000)) {
        std::fprintf(stderr, "the map page did not load\n");
        return 1;
    }
    const double startupMs = startup.elapsed();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("main_window_ms=%.0f\n", constructedMs);
    std::printf("startup_with_map_ms=%.0f\n", startupMs);
    std::printf("rss_mb=%.1f\n", resident_kb() / 1024.0);
    const int self = int(QCoreApplication::applicationPid());
    std::printf("web_helpers=%d\n", int(descendants(self).size()));
    std::printf("startup_with_map_mb=%.1f\n", held_mb(self));
    std::printf("pss_at_startup_mb=%.1f\n", pss_mb(self));

    constexpr int kVideos = 1200, kPoints = 60;
    nBlocks = kVideos;
    for (int b = 0; b < kVideos; ++b) {
        MovieBlock &m = blocks[b];
        m.enabled = true;
        m.nPoints = kPoints;
        for (int j = 0; j < kPoints; ++j) {
            m.time[j] = j;
            m.lat[j] = 48.80 + b * 0.002 + j * 0.00003;
            m.lon[j] = 2.30 + j * 0.0001;
            m.speed[j] = float(30 + (j % 50));
        }
    }
    QElapsedTimer route;
    route.start();
    mapWin->show_route();
    const int segments = kVideos * (kPoints - 1);
    const QString drawn = QStringLiteral("routes.reduce(function (n, r) { return n + r.getLatLngs().reduce("
                                         "function (m, path) { return m + path.length - 1; }, 0); }, 0) === %1")
                              .arg(segments);
    if (!wait_until(view->page(), drawn, 120000)) {
        std::fprintf(stderr, "the route did not arrive\n");
        return 1;
    }
    std::printf("route_draw_%d_ms=%.0f\n", kVideos, double(route.elapsed()));
    std::printf("rss_with_route_mb=%.1f\n", resident_kb() / 1024.0);
    std::printf("pss_with_web_mb=%.1f\n", pss_mb(self));
    std::fflush(stdout);
    window.close();
    return 0;
}
