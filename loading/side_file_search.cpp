#include "side_file_search.h"

#include "folder_listing.h"
#include "nexar_beam_reader.h"
#include "nmea_reader.h"
#include "probe_chain.h"
#include "shared_tables.h"

#include <QCoreApplication>

namespace {

bool has_files(const QDir &folder, const QStringList &patterns)
{
    return !matching_entries(folder.absolutePath(), patterns).isEmpty();
}

// The folder change when it can be made: the search moves and the finding is set.
bool change_folder(QDir &folder, const QString &relative)
{
    QDir moved(folder);
    if (!moved.cd(relative))
        return false;
    folder = moved;
    return true;
}

struct GpsSourceRun {
    ReaderProgress &progress;
    int n;
    bool (*stopped)();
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
    if (!run.stop())
        run_probe_chain(camera_probe_chain(), run.progress, run.n, run.stopped);
}

// The decision once nothing beside the videos or in "data" decided: the first row whose
// finding holds runs its reader, which says whether the probe chain follows. The GPX, DTS
// and orbix readers join as rows of their own, in this order, when they exist:
//     {gpx_found, run_gpx}         before the numbered gps row: load_gpx(progress,
//                                  f.gpxFolder, n); chain when it returned false, no DTS
//                                  files were found and no folder change succeeded
//     {dts_found, run_dts}         next: load_dts(progress, f.dtsFolder, n); chain when it
//                                  returned false and no folder change succeeded
//     {side_folder_entered, run_orbix}  after the numbered gps row: load_gps_data_orbix(
//                                  progress, f.folder, n); never the chain
// Until then a load with such files goes on to the rows below.
struct DecisionRow {
    bool (*applies)(const SideFileFindings &f);
    bool (*run)(GpsSourceRun &run, const SideFileFindings &f); // true: the probe chain follows
};

const DecisionRow decisionTable[] = {
    {[](const SideFileFindings &f) { return f.numberedGps; },
     [](GpsSourceRun &run, const SideFileFindings &f) {
         load_gps_data_nmea(run.progress, f.folder, run.n);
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
    f.nmeaFiles = has_files(loadFolder, {QStringLiteral("*.nmea"), QStringLiteral("*.gps"),
                                         QStringLiteral("*A.txt")});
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

void load_gps_data_for_videos(ReaderProgress &progress, const QDir &loadFolder, int n,
                              bool (*stopped)())
{
    nBlocks = qBound(0, n, kMaxBlocks);
    GpsSourceRun run{progress, nBlocks, stopped};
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
        // With ".gpx" files beside the videos, load_gpx(progress, f.gpxFolder, n) reads them
        // here instead, once it exists. The probe chain never follows this step.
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
