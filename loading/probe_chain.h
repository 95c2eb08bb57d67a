#pragma once
// The camera probe chain: when no GPS side file decides a load, the probe video (probe_index:
// the readable video nearest the middle of the load, see probe_video.h) is examined by one
// camera probe after another, in a fixed order; the first probe that answers hands the whole
// load to its camera's GPS loader. When no probe answers, the last-resort loader runs. Only
// one probe answers per load: a loader that then finds nothing leaves the videos without
// points and no later probe is tried.

#include "subtitle_stream_text.h"

#include <cstdint>
#include <type_traits>
#include <vector>

class MainWindow;
class ReaderProgress;

// A probe examines the video of blocks[probe_index] and answers 0 for "not this camera",
// anything else for "this camera" (a flag, a CameraType, a byte offset: what its loader needs).
// It is given the main window (null where there is none, as in the tests).
using CameraProbe = int64_t (*)(MainWindow *window);
// A loader reads all n videos of the load; argument as the chain row gives it.
using GpsLoader = void (*)(ReaderProgress &progress, int64_t argument, int n);

// The row passes the probe's answer to the loader instead of a fixed argument.
constexpr int64_t kProbeAnswer = INT64_MIN;

struct ProbeChainRow {
    CameraProbe probe;
    GpsLoader loader;
    int64_t argument; // kProbeAnswer, or the loader's fixed argument (a GpsTag, a CameraType)
};

// The camera types that one loader reads, for the classifier's answer (the type dispatch).
struct CameraTypeRoute {
    std::vector<int> types;
    GpsLoader loader; // called with the type as its argument
};

// The last resort reads the videos' text streams, copied out by the load's extractor: a copy
// that the load made before (the route check's of the probe video) is read, not made again.
using TextStreamLoader = void (*)(ReaderProgress &progress, int n, const SubtitleExtractor &extract);

struct ProbeChain {
    std::vector<ProbeChainRow> rows;
    TextStreamLoader lastResort = nullptr; // null: nothing is loaded when no probe answers
};

// Adapters that let a chain row name a probe or loader with the signature its reader has:
// a probe taking the window or nothing and answering bool, int or CameraType; a loader taking
// (progress, n) or (progress, argument, n) with the argument of type Arg (a GpsTag, a
// CameraType, an offset).
template <auto Probe> int64_t answer_of(MainWindow *window)
{
    if constexpr (std::is_invocable_v<decltype(Probe), MainWindow *>)
        return int64_t(Probe(window));
    else
        return int64_t(Probe());
}
template <auto Loader> void loader_of(ReaderProgress &progress, int64_t, int n)
{
    Loader(progress, n);
}
template <auto Loader, typename Arg> void loader_with(ReaderProgress &progress, int64_t argument, int n)
{
    Loader(progress, Arg(argument), n);
}

// The chain's own probes: a plain probe put into the row's form (an out-argument as the answer,
// a classifier's answer only for the types a reader takes, a text looked for in the first
// 30,000,000 bytes).
int64_t chain_probe_vdo_junk(MainWindow *window);     // the offset of "JUNK" in a "VDO_" video
int64_t chain_probe_novatek(MainWindow *window);      // a Novatek type that a route reads, or BOTSLAB_G980H
int64_t chain_probe_drivepro(MainWindow *window);     // the DrivePro model's camera type
int64_t chain_probe_gprmc_text(MainWindow *window);   // "GPRMC"
int64_t chain_probe_gnrmc_text(MainWindow *window);   // "GNRMC"
int64_t chain_probe_ion_text(MainWindow *window);     // "iON Adventure,"
int64_t chain_probe_cardv_text(MainWindow *window);   // "CarDV,"
int64_t chain_probe_vantrue_text(MainWindow *window); // "OFNIMMASSAMM"

// The program's chain, in the order the probes are tried.
const ProbeChain &camera_probe_chain();
// The program's type dispatch for the classifier's answer.
const std::vector<CameraTypeRoute> &camera_type_routes();

// Loads the type through the first route that lists it; a type no route lists loads
// nothing. The classifier's row of the chain calls it with camera_type_routes().
void load_by_camera_type(ReaderProgress &progress, int64_t type, int n, const std::vector<CameraTypeRoute> &routes);

// What the chain answered about the probe video: the row whose probe answered first (-1 when
// none did: the last resort runs) and that probe's answer.
struct ChainAnswer {
    int row = -1;
    int64_t answer = 0;
};

// Asks the chain's probes in order about the probe video, handing each the window; the first
// that answers ends the asking.
ChainAnswer ask_probe_chain(const ProbeChain &chain, MainWindow *window);

// Reads blocks 0 .. n-1 with the loader of the answer's row (the last resort for row -1).
// Videos that already hold points (read from side files before the chain was needed) keep
// them unless the loader finds points of its own for that video; the loader sees them without
// points, so it never mistakes side-file points for the video's own (for its GPS cache, say).
// stopped() is asked after the loader: true means the tables are no longer the load's (the
// window is closing) and nothing more is touched. The last resort gets extract (when empty,
// the program's extract_subtitles). Returns the answer's row.
int load_by_chain_answer(const ProbeChain &chain, const ChainAnswer &answer, ReaderProgress &progress, int n,
                         bool (*stopped)() = nullptr, const SubtitleExtractor &extract = {});

// Asks the chain about the probe video and reads blocks 0 .. n-1 by its answer. Returns the
// index of the row that answered, -1 for the last resort.
int run_probe_chain(const ProbeChain &chain, MainWindow *window, ReaderProgress &progress, int n,
                    bool (*stopped)() = nullptr, const SubtitleExtractor &extract = {});
