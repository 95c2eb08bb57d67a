// Resident memory of the movie-block table: allocating the point arrays of all 1200 records
// must cost next to nothing until a load writes points into them.

#include "resident_memory.h"
#include "shared_tables.h"

#include <chrono>
#include <cstdio>

int main()
{
    const long before = resident_kb();
    const auto start = std::chrono::steady_clock::now();
    const int failed = allocate_all_point_arrays();
    reset_movie_blocks(0.621371);
    const auto end = std::chrono::steady_clock::now();
    const long after = resident_kb();

    // A realistic load: 100 videos of 1800 points each (half an hour at 1 Hz per video).
    for (int b = 0; b < 100; ++b)
        for (int i = 0; i < 1800; ++i) {
            MovieBlock &m = blocks[b];
            m.time[i] = i;
            m.lat[i] = m.lon[i] = m.dist[i] = m.cumDist[i] = m.bearing[i] = 1.0;
            m.alt[i] = m.geoidCorrection[i] = 1.0;
            m.speed[i] = m.gforceX[i] = m.gforceY[i] = m.gforceZ[i] = m.hdop[i] = 1.0f;
            m.sats[i] = 1;
        }
    const long loaded = resident_kb();
    release_point_arrays();

    std::printf("allocation_ok=%d\n", failed < 0 ? 1 : 0);
    std::printf("allocate_and_reset_ms=%.2f\n", std::chrono::duration<double, std::milli>(end - start).count());
    std::printf("rss_before_mb=%.1f\n", before / 1024.0);
    std::printf("rss_mb=%.1f\n", after / 1024.0);
    std::printf("rss_after_100_videos_mb=%.1f\n", loaded / 1024.0);
    return failed < 0 ? 0 : 1;
}
