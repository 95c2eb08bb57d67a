#pragma once
// Camera families whose readers take a load over before the ordinary channel pairing and
// side-file search, each only where nothing else would read the folder:
// - the A/B front-and-rear camera: every chosen file is named as its fronts (by path) or its
//   rears (by name), at least one is a front, and no GPS side file is found around the folder;
// - the subtitle RMC camera: every chosen video is named "YYYYMMDD-HHMM_NNNN" and no GPS side
//   file is found around the folder;
// - the fix-line subtitle camera: no side file, the ordinary pairing finds no second channel,
//   the probe video's text stream holds "A," fix lines and no probe of the camera chain
//   answers (the chain would otherwise end with the last-resort text reader).
// Every other load takes the ordinary route unchanged. The first two are chosen by the names
// alone: when the camera's reader finds no point in any video, another camera shares the names
// and the load takes the ordinary route after all.

#include "subtitle_stream_text.h"

#include <QDir>
#include <QFileInfoList>

#include <functional>

class MainWindow;
class ReaderProgress;
struct LoadCamera;

enum class CameraRoute {
    Ordinary,         // the ordinary pairing, side files and probe chain
    FrontRearBoxes,   // pair_front_rear_files
    SubtitleRmc,      // load_gps_data_subtitle_rmc
    SubtitleFixLines, // load_gps_data_subtitles
};

// Decides the route of a load of files from folder; the movie blocks are reset, and are left
// reset. The window is handed to the chain's probes (may be null). When the check asked the
// camera probe chain, *camera (when given) receives the finding (load_camera.h), for the
// ordinary route to go by.
CameraRoute camera_route(MainWindow *window, const QFileInfoList &files, const QDir &folder,
                         const SubtitleExtractor &extract, LoadCamera *camera = nullptr);

// Runs the route the load takes when it is not the ordinary one: reads the files into the
// blocks and fills the players' playlists through setPlaylists(number of blocks). False, with
// the blocks as they were handed in, for the ordinary route (the front-and-rear route may have
// filled the players by then). Each video's text stream is copied out once. *camera as for
// camera_route: a load hands it on to load_gps_data_for_videos, so the chain is asked once.
bool load_through_camera_route(MainWindow *window, ReaderProgress &progress, const QFileInfoList &files,
                               const QDir &folder, const std::function<void(int blocks)> &setPlaylists,
                               const SubtitleExtractor &extract, LoadCamera *camera = nullptr);
bool load_through_camera_route(MainWindow *window, ReaderProgress &progress, const QFileInfoList &files,
                               const QDir &folder, const std::function<void(int blocks)> &setPlaylists);
