#include "camera_routes.h"

#include "camera_reader_frame.h"
#include "channel_pairing.h"
#include "front_rear_pairing.h"
#include "load_camera.h"
#include "possible_points.h"
#include "probe_chain.h"
#include "probe_video.h"
#include "program_paths.h"
#include "shared_tables.h"
#include "side_file_search.h"
#include "subtitle_extraction.h"
#include "subtitle_fix_line_reader.h"
#include "subtitle_rmc_reader.h"

namespace {

// Anything the side-file search would read for this folder.
bool side_files_found(const QDir &folder)
{
    const SideFileFindings f = find_side_files(folder);
    return f.nmeaFiles || f.gpxFiles || f.dataEntered || f.datFiles || f.dtsFiles || f.gpsUp || f.gpsUpCapital
           || f.infoEntered || f.numberedGps;
}

bool all_names(const QFileInfoList &files, bool (*fits)(const QString &fileName))
{
    if (files.isEmpty())
        return false;
    for (const QFileInfo &file : files)
        if (!fits(file.fileName()))
            return false;
    return true;
}

// Puts blocks 0 .. n - 1 back as the load handed them to the route: no videos, no GPS file, no
// points.
void clear_route_blocks(int n)
{
    for (int i = 0; i < n; ++i) {
        blocks[i].movieFile = QFileInfo();
        blocks[i].movieFile2 = QFileInfo();
        blocks[i].gpsFile = QFileInfo();
        clear_block_track(blocks[i]);
    }
    nBlocks = 0;
    probe_index = 0;
}

// The fix-line camera: the blocks are paired as the ordinary route would pair them, so that
// the probe video and the chain's probes are the ordinary route's; they are cleared again.
// Copying the text stream out takes ffmpeg a pass over the whole video: it is asked of a probe
// video that may hold such a stream and that no probe of the chain claims (nor the videos
// asked after it), and only then. The chain's finding goes to *camera.
bool fix_line_camera(MainWindow *window, const QFileInfoList &files, const QDir &folder,
                     const SubtitleExtractor &extract, LoadCamera *camera)
{
    const int n = pair_channels(files, folder);
    bool single = n > 0;
    for (int i = 0; single && i < n; ++i)
        single = blocks[i].movieFile2.filePath().isEmpty();
    bool fits = false;
    if (single) {
        nBlocks = n;
        const QFileInfo probeVideo = blocks[readable_probe_index(n)].movieFile;
        if (may_hold_subtitle_stream(probeVideo)) {
            LoadCamera found = find_load_camera(camera_probe_chain(), window, n);
            fits = found.answer.row < 0 && has_subtitle_fix_lines(probeVideo, extract);
            if (camera)
                *camera = std::move(found);
        }
    }
    clear_route_blocks(n);
    return fits;
}

// A route chosen by the videos' names alone that found no point in any of its n videos met
// another camera of the same naming; a load cut short (Cancel) is not one of these.
bool named_route_found_nothing(int n)
{
    if (nBlocks != n || closingDown)
        return false;
    for (int i = 0; i < n; ++i)
        if (blocks[i].nPoints > 0)
            return false;
    return true;
}

bool front_rear_camera(const QFileInfoList &files)
{
    bool front = false;
    for (const QFileInfo &file : files) {
        if (is_front_rear_rear_name(file.fileName()))
            continue;
        if (!is_front_rear_front_path(file.absoluteFilePath()))
            return false;
        front = true;
    }
    return front;
}

} // namespace

CameraRoute camera_route(MainWindow *window, const QFileInfoList &files, const QDir &folder,
                         const SubtitleExtractor &extract, LoadCamera *camera)
{
    if (files.isEmpty() || side_files_found(folder))
        return CameraRoute::Ordinary;
    if (front_rear_camera(files))
        return CameraRoute::FrontRearBoxes;
    if (all_names(files, is_subtitle_rmc_name))
        return CameraRoute::SubtitleRmc;
    // Without ffmpeg no text stream can be looked at; the ordinary route says so in its own way.
    QString ffmpeg;
    if (find_ffmpeg(&ffmpeg) && fix_line_camera(window, files, folder, extract, camera))
        return CameraRoute::SubtitleFixLines;
    return CameraRoute::Ordinary;
}

bool load_through_camera_route(MainWindow *window, ReaderProgress &progress, const QFileInfoList &files,
                               const QDir &folder, const std::function<void(int blocks)> &setPlaylists,
                               const SubtitleExtractor &extract, LoadCamera *camera)
{
    // The probe video's text that the route check copied out is the one its reader reads.
    const SubtitleExtractor extractOnce = extract_once(extract);
    const CameraRoute route = camera_route(window, files, folder, extractOnce, camera);
    int routeBlocks = 0;
    switch (route) {
    case CameraRoute::Ordinary: return false;
    case CameraRoute::FrontRearBoxes:
        // It fills the players itself, before it reads the GPS data.
        if (!pair_front_rear_files(progress, files, [&](int fronts) {
                routeBlocks = fronts;
                setPlaylists(fronts);
            }))
            return false;
        break;
    case CameraRoute::SubtitleRmc:
        routeBlocks = int(qMin(files.size(), kMaxBlocks));
        load_gps_data_subtitle_rmc(progress, files, extractOnce);
        break;
    case CameraRoute::SubtitleFixLines: load_gps_data_subtitles(progress, files, extractOnce); break;
    }
    // The subtitle readers store outside the camera reader frame: their points pass its rule
    // here, before a route chosen by name is judged by what it found.
    keep_possible_points_of_load();
    if (route != CameraRoute::SubtitleFixLines && named_route_found_nothing(routeBlocks)) {
        clear_route_blocks(routeBlocks);
        return false;
    }
    if (route != CameraRoute::FrontRearBoxes)
        setPlaylists(nBlocks);
    return true;
}

bool load_through_camera_route(MainWindow *window, ReaderProgress &progress, const QFileInfoList &files,
                               const QDir &folder, const std::function<void(int blocks)> &setPlaylists)
{
    return load_through_camera_route(window, progress, files, folder, setPlaylists, extract_subtitles);
}
