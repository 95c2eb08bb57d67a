#pragma once
// Where the GPS track of a load comes from. GPS side files that a camera writes beside its
// videos, or into a few neighbouring folders that certain cameras use, take precedence;
// when none decides, the camera probe chain examines the readable video nearest the middle of
// the load, and the two after it when it knows that one for no camera (load_camera.h).

#include "subtitle_stream_text.h"

#include <QDir>

class MainWindow;
class ReaderProgress;
struct LoadCamera;

// What the search found around the load folder, in the order it looks.
struct SideFileFindings {
    bool nmeaFiles = false;    // "*.nmea", "*.gps" or "*A.txt" beside the videos
    bool gpxFiles = false;     // "*.gpx" beside the videos
    bool dataEntered = false;  // a "data" subfolder
    bool datFiles = false;     // "*.dat" in it
    bool dtsFiles = false;     // "*.dts" where the search then stood
    bool gpsUp = false;        // "../../gps/" (from where the search then stood)
    bool gpsUpCapital = false; // "../../GPS/"
    bool infoEntered = false;  // "../INFO/"
    bool numberedGps = false;  // "../103gps/" or else "../203gps/"
    QDir loadFolder;
    QDir dataFolder; // inside "data" when entered
    QDir gpxFolder;  // where the ".gpx" files were listed
    QDir dtsFolder;  // where the ".dts" files were listed
    QDir folder;     // where the folder changes left the search
};

// Lists and enters the folders in the search's order and stops as soon as a finding
// decides (NMEA files beside the videos; ".dat" files in "data"). Folder names are taken
// as written; file patterns ignore letter case.
SideFileFindings find_side_files(const QDir &loadFolder);

// Sets nBlocks := n, then reads the load's GPS data from the reader the findings choose,
// or through the camera probe chain, whose probes are handed the window (may be null). stopped() (may be null) is asked after every reader:
// true means the load is being abandoned (the window is closing) and nothing more runs. Every
// block keeps only its possible points (keep_possible_points), whichever reader stored them.
// The chain's last resort copies the text streams out with extract (empty: extract_subtitles);
// a load hands on the one its route check used, so no video's stream is copied out twice. So
// too the route check's finding of the chain (camera, may be null): while it holds for these
// blocks (load_camera.h), the chain is not asked again.
void load_gps_data_for_videos(MainWindow *window, ReaderProgress &progress, const QDir &loadFolder, int n,
                              bool (*stopped)() = nullptr, const SubtitleExtractor &extract = {},
                              const LoadCamera *camera = nullptr);
