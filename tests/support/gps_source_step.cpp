/*
 * Runs the GPS steps of a load in order; camera is handed to the route check and then to the probe
 * chain.
 */
#include "gps_source_step.h"

#include "camera_routes.h"
#include "channel_pairing.h"
#include "load_camera.h"
#include "shared_tables.h"
#include "side_file_search.h"

void read_gps_as_a_load_does(ReaderProgress &progress, const QFileInfoList &files, const QDir &folder,
                             const SubtitleExtractor &extract)
{
    reset_movie_blocks(1.0);
    LoadCamera camera;
    if (load_through_camera_route(
            nullptr, progress, files, folder, [](int) {}, extract, &camera))
        return;
    const int n = pair_channels(files, folder);
    // Picks the middle video for the probe: index 2 when n is 5.
    probe_index = n / 2;
    load_gps_data_for_videos(nullptr, progress, folder, n, nullptr, extract, &camera);
}
