#include "side_file_search.h"

#include "dts_reader.h"
#include "folder_listing.h"
#include "gpx_reader.h"
#include "load_camera.h"
#include "nexar_beam_reader.h"
#include "nmea_reader.h"
#include "orbix_reader.h"
#include "possible_points.h"
#include "probe_chain.h"
#include "shared_tables.h"

#include <QCoreApplication>

namespace {

bool has_files(const QDir &folder, const QStringList &patterns)
{
    return !matching_entries(folder.absolutePath(), patterns).isEmpty();
}

// The folder change when it can be made: the search moves and the finding is set. The
// folders are found whatever their letter case ("DATA", "Gps", "info").
bool change_folder(QDir &folder, const QString &relative)
{
    const QString moved = existing_folder_any_case(folder.absolutePath() + QLatin1Char('/') + relative);
    if (moved.isEmpty())
        return false;
    folder = QDir(moved);
    return true;
}

struct GpsSourceRun {
    MainWindow *window;
    ReaderProgress &progress;
    int n;
    bool (*stopped)();
    const SubtitleExtractor &extract;
    const LoadCamera *camera; // the route check's finding, or null
    bool stop() const { return stopped && stopped(); }
};

// The NMEA reader, then the Nexar Beam reader when a side file turned out to be one of its
// logs. True when some video had no side file (the probe chain may then follow).
bool nmea_step(GpsSourceRun &run, const QDir &folder)
{
    const int result = load_gps_data_nmea(run.progress, folder, run.n);
    if (run.stop())
        return false;
    if (result == 1)
        load_gps_data_nexar_beam(run.progress, folder, run.n);
    return result == -1;
}

void probe_chain_step(GpsSourceRun &run)
{
    if (run.stop())
        return;
    const ProbeChain &chain = camera_probe_chain();
    LoadCamera asked;
    const LoadCamera *camera = run.camera && load_camera_holds(*run.camera, run.n) ? run.camera : nullptr;
    if (!camera) {
        asked = find_load_camera(chain, run.window, run.n);
        camera = &asked;
    }
    probe_index = camera->probeIndex;
    load_by_chain_answer(chain, camera->answer, run.progress, run.n, run.stopped, run.extract);
}

bool any_folder_change(const SideFileFindings &f)
{
    return f.dataEntered || f.gpsUp || f.gpsUpCapital || f.infoEntered || f.numberedGps;
}

// The decision once nothing beside the videos or in "data" decided: the first row whose
// finding holds runs its reader, which says whether the probe chain follows. The GPX and
// DTS readers get the folder where their files were listed, not where later folder changes
// moved the search.
struct DecisionRow {
    bool (*applies)(const SideFileFindings &f);
    bool (*run)(GpsSourceRun &run, const SideFileFindings &f); // true: the probe chain follows
};

const DecisionRow decisionTable[] = {
    {[](const SideFileFindings &f) { return f.gpxFiles; },
     [](GpsSourceRun &run, const SideFileFindings &f) {
         const bool allRead = load_gpx(run.progress, f.gpxFolder, run.n) != 0;
         return !allRead && !f.dtsFiles && !any_folder_change(f);
     }},
    {[](const SideFileFindings &f) { return f.dtsFiles; },
     [](GpsSourceRun &run, const SideFileFindings &f) {
         const bool allRead = load_dts(run.progress, f.dtsFolder, run.n);
         return !allRead && !any_folder_change(f);
     }},
    {[](const SideFileFindings &f) { return f.numberedGps; },
     [](GpsSourceRun &run, const SideFileFindings &f) {
         load_gps_data_nmea(run.progress, f.folder, run.n);
         return false;
     }},
    {[](const SideFileFindings &f) { return f.dataEntered || f.gpsUp || f.gpsUpCapital || f.infoEntered; },
     [](GpsSourceRun &run, const SideFileFindings &f) {
         load_gps_data_orbix(run.progress, f.folder, run.n);
         return false;
     }},
    {[](const SideFileFindings &) { return true; },
     [](GpsSourceRun &run, const SideFileFindings &f) { return nmea_step(run, f.loadFolder); }},
};

} // namespace

SideFileFindings find_side_files(const QDir &loadFolder)
{
    SideFileFindings f;
    f.loadFolder = loadFolder;
    f.folder = loadFolder;
    f.nmeaFiles = has_files(loadFolder,
                            {QStringLiteral("*.nmea"), QStringLiteral("*.gps"), QStringLiteral("*A.txt")});
    if (f.nmeaFiles)
        return f;
    f.gpxFiles = has_files(loadFolder, {QStringLiteral("*.gpx")});
    f.gpxFolder = loadFolder;
    f.dataEntered = change_folder(f.folder, QStringLiteral("data"));
    if (f.dataEntered) {
        f.dataFolder = f.folder;
        f.datFiles = has_files(f.folder, {QStringLiteral("*.dat")});
        if (f.datFiles)
            return f;
    }
    f.dtsFiles = has_files(f.folder, {QStringLiteral("*.dts")});
    f.dtsFolder = f.folder;
    f.gpsUp = change_folder(f.folder, QStringLiteral("../../gps/"));
    f.gpsUpCapital = change_folder(f.folder, QStringLiteral("../../GPS/"));
    f.infoEntered = change_folder(f.folder, QStringLiteral("../INFO/"));
    f.numberedGps = change_folder(f.folder, QStringLiteral("../103gps/"))
                    || change_folder(f.folder, QStringLiteral("../203gps/"));
    return f;
}

namespace {

void read_gps_sources(MainWindow *window, ReaderProgress &progress, const QDir &loadFolder, int n,
                      bool (*stopped)(), const SubtitleExtractor &extract, const LoadCamera *camera)
{
    nBlocks = qBound(0, n, kMaxBlocks);
    GpsSourceRun run{window, progress, nBlocks, stopped, extract, camera};
    const SideFileFindings f = find_side_files(loadFolder);
    // The listing may have taken a while on a slow card: let the window repaint.
    QCoreApplication::processEvents();
    if (run.stop())
        return;

    if (f.nmeaFiles) {
        if (nmea_step(run, f.loadFolder))
            probe_chain_step(run);
        return;
    }
    if (f.dataEntered && f.datFiles) {
        // The probe chain never follows this step, whatever the reader found.
        if (f.gpxFiles)
            load_gpx(run.progress, f.gpxFolder, run.n);
        else
            nmea_step(run, f.dataFolder);
        return;
    }
    for (const DecisionRow &row : decisionTable) {
        if (!row.applies(f))
            continue;
        if (row.run(run, f))
            probe_chain_step(run);
        return;
    }
}

} // namespace

void load_gps_data_for_videos(MainWindow *window, ReaderProgress &progress, const QDir &loadFolder, int n,
                              bool (*stopped)(), const SubtitleExtractor &extract, const LoadCamera *camera)
{
    read_gps_sources(window, progress, loadFolder, n, stopped, extract, camera);
    // The side-file readers store outside the camera reader frame: their points pass its rule
    // here (the chain's readers have passed it already).
    keep_possible_points_of_load();
}
