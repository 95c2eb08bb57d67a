// The graph window over the largest load: 1200 videos of 3600 points each. A redraw of the
// speed graph (frame and decimated curve) and the per-tick cursor update.

#include "configuration.h"
#include "graph_dialog.h"
#include "play_order.h"
#include "point_arrays_ready.h"
#include "shared_tables.h"
#include "video_selection.h"

#include <QApplication>
#include <QtMath>

#include <chrono>
#include <cstdio>

namespace {

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the QApplication is built, because its constructor picks the platform plugin;
    // this replaces whatever the environment held.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!point_arrays_ready())
        return 1;
    reset_movie_blocks(config.speedFactor);
    constexpr int kVideos = kMaxBlocks, kPoints = 3600;
    nBlocks = kVideos;
    for (int b = 0; b < kVideos; ++b) {
        MovieBlock &m = blocks[b];
        m.nPoints = kPoints;
        m.duration = kPoints;
        for (int j = 0; j < kPoints; ++j) {
            m.time[j] = j;
            // The phase runs on across videos, so the curve has no jump where one ends: video 1
            // starts at 3600 / 5000 = 0.72 rad. Speeds stay within 10 to 110.
            m.speed[j] = float(60 + 50 * qSin((b * kPoints + j) / 5000.0));
            // One second's travel at a speed per hour: 60 gives 1/60 of a distance unit.
            m.dist[j] = m.speed[j] / 3600.0;
        }
    }
    rebuild_play_order();
    compute_global_stats();

    graphDialog win;
    win.resize(1200, 600);
    win.show();
    // Handles the events of the first show before the clock starts, so that they don't count as
    // redraw time.
    QCoreApplication::processEvents();

    constexpr int kRedraws = 10;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRedraws; ++i) {
        win.redraw_speed_graph();
        // The view paints the new scene too.
        win.repaint();
        QCoreApplication::processEvents();
    }
    const double redrawMs = ms_since(start) / kRedraws;

    // The distance graph sums every point, drawn or not.
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRedraws; ++i) {
        win.draw_graph_frame(GraphDistance, 4, 0, 100000);
        win.draw_graph_curve(GraphDistance);
    }
    // Unlike the speed figure, this one has no forced repaint or event processing in its loop.
    const double distanceMs = ms_since(start) / kRedraws;

    constexpr int kTicks = 2000;
    const QDateTime when = QDateTime::currentDateTime();
    start = std::chrono::steady_clock::now();
    // 7 shares no factor with 1200, so successive ticks jump between videos and reach each one
    // within 1200 ticks; the point index stays below 2000 and never wraps.
    for (int i = 0; i < kTicks; ++i)
        for (int kind = 0; kind < kGraphKindCount; ++kind)
            win.update_graph_cursor(kind, (i * 7) % kVideos, i % kPoints, when, 9, 100, 12.5, 90, 55, 1.2f, 0, 0, 1);
    // Microseconds per tick, with the cursors of all graph kinds together: 50 ms over 2000 ticks
    // would give 25.
    const double cursorUs = ms_since(start) * 1000.0 / kTicks;

    std::printf("graph_points=%d\n", kVideos * kPoints);
    std::printf("graph_redraw_ms=%.2f\n", redrawMs);
    std::printf("graph_redraw_distance_ms=%.2f\n", distanceMs);
    std::printf("graph_cursor_us=%.1f\n", cursorUs);
    release_point_arrays();
    return 0;
}
