/*
 * Matches camera probes with the GPS loaders that read those cameras' videos, and runs the loader
 * of the first probe that answers. run_probe_chain works in two steps: ask_probe_chain walks the
 * rows until a probe gives a nonzero answer, then load_by_chain_answer passes that answer, or the
 * row's fixed argument, to the row's loader. The small functions in between fit probes and loaders
 * of differing signatures into rows. The shared state is the global blocks table: tracks already
 * in it are set aside before a loader runs and put back afterwards where the loader found nothing.
 */
#include "probe_chain.h"

#include "box_probes.h"
#include "freegps_reader.h"
#include "freegps_type.h"
#include "gpgga_tail_reader.h"
#include "gps_box_readers.h"
#include "gps_information_reader.h"
#include "gps_tag_reader.h"
#include "gpsdata_record_reader.h"
#include "hero_reader.h"
#include "icat6350_reader.h"
#include "info_sidecar_reader.h"
#include "junk_idit_readers.h"
#include "marker_record_readers.h"
#include "metadata_track_reader.h"
#include "name_probes.h"
#include "novatek_reader.h"
#include "novatek_type.h"
#include "pndm_reader.h"
#include "scrambled_nmea.h"
#include "scrambled_subtitle_reader.h"
#include "shifted_rmc_reader.h"
#include "subtitle_extraction.h"
#include "subtitle_text_reader.h"
#include "tail_probes.h"
#include "text_probes.h"
#include "ts_gps_reader.h"

#include "gps_points.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QtGlobal>

#include <vector>

namespace {

// One video's points as a side file gave them, kept while the chain's loader runs.
struct KeptTrack {
    // Index into blocks of the video the track came from; put_back writes to the same entry.
    int block = 0;
    bool hasAlt = false, hasSats = false, hasHdop = false, hasGforce = false, endStamped = false;
    bool cutAtMaxPoints = false;
    QFileInfo gpsFile;
    std::vector<GpsPoint> points;
};

// What a track holds besides its points, from a block to a kept track or back.
template <typename From, typename To> void copy_track_flags(const From &from, To &to)
{
    // A flag that belongs to a track has to be listed here and in KeptTrack. One left out would
    // come back from put_back with whatever value the loader left in the block.
    to.hasAlt = from.hasAlt;
    to.hasSats = from.hasSats;
    to.hasHdop = from.hasHdop;
    to.hasGforce = from.hasGforce;
    to.endStamped = from.endStamped;
    to.cutAtMaxPoints = from.cutAtMaxPoints;
    to.gpsFile = from.gpsFile;
}

// Copies the track out and leaves the block as it is. It has to run while the block still has its
// point count, so load_by_chain_answer sets nPoints to 0 only afterwards.
KeptTrack keep(int i)
{
    const MovieBlock &b = blocks[i];
    KeptTrack k;
    k.block = i;
    copy_track_flags(b, k);
    const int n = point_count(b);
    k.points.reserve(size_t(n));
    for (int p = 0; p < n; ++p)
        k.points.push_back(read_point(b, p));
    return k;
}

// Replaces the block's count and flags as well as its points, so flags set by a loader that found
// no points do not stay attached to the side file's track.
void put_back(const KeptTrack &k)
{
    MovieBlock &b = blocks[k.block];
    const int n = int(k.points.size());
    for (int p = 0; p < n; ++p)
        write_point(b, p, k.points[size_t(p)]);
    b.nPoints = n;
    copy_track_flags(k, b);
}

} // namespace

// Both routed() and by_camera_type() read this table, so listing a type here makes
// chain_probe_novatek claim the load for it and also decides which loader runs. The table is built
// on the first call and the reference stays valid afterwards.
const std::vector<CameraTypeRoute> &camera_type_routes()
{
    // The classifier's answers and the loaders that read them, one route per loader:
    //     {{INNOVV_K5, VIOFO_A229, TRANSCEND_DP250}, loader_with<load_gps_data_freeGPS, int>},
    // A route is added together with its loader.
    static const std::vector<CameraTypeRoute> routes{
        {{NOVATEK, VANTRUE_N2, CROSSTOURC900, DELVO_QUISO, INNOVV_K2, YANTU, BLUESKYSEA_B1M, YEECORE_4K,
          VIOFO_T130, VANTRUE_X4S, VANTRUE_N4, VIOFO_A139PRO, VIOFO_A119MINI2, KENWOOD_A510W},
         loader_with<load_gps_data_novatek, int>},
        {{INNOVV_K5, VIOFO_A229, TRANSCEND_DP250}, loader_with<load_gps_data_freeGPS, int>},
        {{AZDOME_G63H, AZDOME_BT07}, loader_of<load_gps_data_azdome>},
        {{DOD_RC500S}, loader_of<load_gps_data_dodrc500s>},
        {{JUNSUN_S590}, loader_of<load_gps_data_junsun_s590>},
    };
    return routes;
}

namespace {

// How far into the probe video the NMEA-like texts are looked for.
constexpr uint64_t kTagSearchBytes = 30000000;

// The camera type for which the chain stops without loading anything: its boxes hold no fix
// that any reader knows.
constexpr CameraType kNoReaderType = BOTSLAB_G980H;

bool routed(int64_t type)
{
    for (const CameraTypeRoute &route : camera_type_routes())
        for (int t : route.types)
            if (t == type)
                return true;
    return false;
}

void by_camera_type(ReaderProgress &progress, int64_t type, int n)
{
    load_by_camera_type(progress, type, n, camera_type_routes());
}

// The IDIT probe's answer: LAMAX_S9, or IDIT20_OTHERS for the other IDIT cameras (Cobra CDR855BT).
void idit_loader(ReaderProgress &progress, int64_t type, int n)
{
    // Any answer other than LAMAX_S9 takes the second branch, so a new IDIT camera type needs its
    // own case here if its boxes are read differently.
    if (type == LAMAX_S9)
        load_gps_data_lamax(progress, n);
    else
        load_gps_data_cobraCDR855BT(progress, n);
}

// The DOD probe's answer: DOD_RC500S, or AKASO.
void dod_loader(ReaderProgress &progress, int64_t type, int n)
{
    if (type == DOD_RC500S)
        load_gps_data_dodrc500s(progress, n);
    else
        load_gps_data_akaso(progress, n);
}

void tag_loader(ReaderProgress &progress, int64_t tag, int n)
{
    // The row carries the tag as a plain integer; the cast turns it back into a GpsTag.
    load_gps_data_tag(progress, GpsTag(tag), n);
}

} // namespace

// The offset is also the yes or no of the row, so 0 means no answer. loader_with turns the value
// back into uint64_t for the loader.
int64_t chain_probe_vdo_junk(MainWindow *window)
{
    uint64_t junkOffset = 0;
    return probe_vdo_junk(window, junkOffset) ? int64_t(junkOffset) : 0;
}

// A type that no route lists becomes 0, which lets the later probes have their turn. kNoReaderType
// is passed on although no route lists it: the asking ends there, and by_camera_type then finds no
// route and loads nothing.
int64_t chain_probe_novatek(MainWindow *window)
{
    const int type = get_novatek_type(window);
    return type == kNoReaderType || routed(type) ? type : 0;
}

int64_t chain_probe_drivepro(MainWindow *window)
{
    int type = 0;
    return probe_drivepro(window, type) ? type : 0;
}

int64_t chain_probe_gprmc_text(MainWindow *window)
{
    return probe_string_in_file(window, "GPRMC", kTagSearchBytes);
}

int64_t chain_probe_gnrmc_text(MainWindow *window)
{
    return probe_string_in_file(window, "GNRMC", kTagSearchBytes);
}

int64_t chain_probe_ion_text(MainWindow *window)
{
    return probe_string_in_file(window, "iON Adventure,", kTagSearchBytes);
}

int64_t chain_probe_cardv_text(MainWindow *window)
{
    return probe_string_in_file(window, "CarDV,", kTagSearchBytes);
}

int64_t chain_probe_vantrue_text(MainWindow *window)
{
    return probe_string_in_file(window, "OFNIMMASSAMM", kTagSearchBytes);
}

// Row order decides between probes that would both answer: a video holding both "GPRMC" and
// "GNRMC" within the searched bytes is read with e_GPRMC, as that row comes first. A row's
// position is also the number run_probe_chain returns (the "GPRMC" row is 5, counting from 0), so
// inserting a row shifts the numbers after it. Lambdas used as loaders must capture nothing, since
// GpsLoader is a plain function pointer.
const ProbeChain &camera_probe_chain()
{
    // In the order the probes are tried, one row per line:
    //     {probe, loader, argument}
    // with kProbeAnswer as the argument when the loader takes the probe's answer, e.g.
    //     {answer_of<probe_junk>, loader_of<load_gps_data_nextbase302g>, 0},
    //     {answer_of<probe_papago>, loader_with<load_gps_data_freeGPS, int>, PAPAGO_GS780},
    // The classifier's row passes its answer to the type dispatch:
    //     {classifier, [](ReaderProgress &p, int64_t t, int n) {
    //          load_by_camera_type(p, t, n, camera_type_routes()); }, kProbeAnswer},
    // A row is added together with its camera reader; until then it is absent.
    static const ProbeChain chain{
        {
            {chain_probe_vdo_junk, loader_with<load_gps_data_garminDC20, uint64_t>, kProbeAnswer},
            {answer_of<probe_idit_box>, idit_loader, kProbeAnswer},
            {chain_probe_novatek, by_camera_type, kProbeAnswer},
            {answer_of<probe_pndm>, loader_of<load_gps_data_garmin>, 0},
            {chain_probe_drivepro, loader_with<load_gps_data_freeGPS, int>, kProbeAnswer},
            {chain_probe_gprmc_text, tag_loader, e_GPRMC},
            {chain_probe_gnrmc_text, tag_loader, e_GNRMC},
            {chain_probe_ion_text, tag_loader, e_IonAdventure},
            {chain_probe_cardv_text, tag_loader, e_CarDV},
            {chain_probe_vantrue_text, loader_of<load_gps_data_vantrueN2S>, 0},
            {answer_of<probe_dod>, dod_loader, kProbeAnswer},
            {answer_of<probe_scrambled_marker>,
             [](ReaderProgress &progress, int64_t, int n) { load_gps_data_scrambled_nmea(progress, n); }, 0},
            {answer_of<probe_junk>, loader_of<load_gps_data_nextbase302g>, 0},
            {answer_of<probe_70mai_gps_box>, loader_of<load_gps_data_70mai_dashcam_pro>, 0},
            {answer_of<probe_gps_information_tail>,
             [](ReaderProgress &progress, int64_t, int n) { load_gps_data_gps_information(progress, n); }, 0},
            {answer_of<probe_gpgga_tail>, loader_of<load_gps_data_gpgga_tail>, 0},
            {answer_of<probe_icat6350>, loader_of<load_gps_data_icat6350>, 0},
            {answer_of<probe_papago>, loader_with<load_gps_data_freeGPS, int>, PAPAGO_GS780},
            {answer_of<probe_hero_marker>, loader_of<load_gps_data_hero>, 0},
            {answer_of<get_freegps_type>, loader_with<load_gps_data_freeGPS, int>, kProbeAnswer},
            {answer_of<probe_info_sidecar>, loader_of<load_gps_data_info>, 0},
            {answer_of<probe_aitg_marker>, loader_of<load_gps_data_aitg>, 0},
            {answer_of<probe_miofive_gps_box>, loader_of<load_gps_data_miofive_s1>, 0},
            {answer_of<probe_scrambled_nmea_mov>, loader_of<load_gps_data_gprmc_mov>, 0},
            {answer_of<probe_ts_viofo>, loader_with<load_gps_data_TS, int>, VIOFO_A119G_V3_TS},
            {answer_of<probe_ts_innovv_k5>, loader_with<load_gps_data_TS, int>, INNOVV_K5_TS},
            {answer_of<probe_ts_innovv_k3>, loader_with<load_gps_data_TS, int>, INNOVV_K3_TS},
            {answer_of<probe_ts_innovv_k2>, loader_with<load_gps_data_TS, int>, INNOVV_K2_TS},
            {answer_of<probe_ts_blueskysea>, loader_with<load_gps_data_TS, int>, BLUESKYSEA_B4K_TS},
            {answer_of<probe_ligogpsinfo_marker>, loader_of<load_gps_data_KingSlimD4>, 0},
            {answer_of<probe_gnrmc_marker>, tag_loader, e_GNRMC},
        },
        // No probe knew the camera: its track may still be subtitle text in the third stream.
        [](ReaderProgress &progress, int n, const SubtitleExtractor &extract) {
            load_gps_data_text(progress, n, extract);
        },
    };
    return chain;
}

void load_by_camera_type(ReaderProgress &progress, int64_t type, int n, const std::vector<CameraTypeRoute> &routes)
{
    for (const CameraTypeRoute &route : routes) {
        for (int t : route.types) {
            // A route without a loader is passed over, so a later route listing the same type can
            // still load it.
            if (t == type && route.loader) {
                route.loader(progress, type, n);
                return;
            }
        }
    }
}

ChainAnswer ask_probe_chain(const ProbeChain &chain, MainWindow *window)
{
    for (int r = 0; r < int(chain.rows.size()); ++r) {
        const ProbeChainRow &row = chain.rows[size_t(r)];
        // A row missing either half is skipped before its probe is called; otherwise it could
        // claim the load with nothing to read it. Skipped rows still count in the returned index.
        if (!row.probe || !row.loader)
            continue;
        const int64_t answer = row.probe(window);
        // Negative answers count as answers too; only 0 moves on to the next row.
        if (answer != 0)
            return {r, answer};
    }
    return {};
}

int load_by_chain_answer(const ProbeChain &chain, const ChainAnswer &answer, ReaderProgress &progress, int n,
                         bool (*stopped)(), const SubtitleExtractor &extract)
{
    // A row number beyond this chain is treated like no answer and leads to the last resort.
    const int answered = answer.row < int(chain.rows.size()) ? answer.row : -1;
    const bool lastResort = answered < 0;
    // Returns before any block is touched, so with no loader to run or no videos the tracks
    // already loaded stay in place.
    if ((lastResort ? !chain.lastResort : !chain.rows[size_t(answered)].loader) || n <= 0)
        return answered;

    // Keeps the indexing below within the blocks table when the load has more videos than it
    // holds.
    const int count = qMin(n, kMaxBlocks);
    std::vector<KeptTrack> kept;
    for (int i = 0; i < count; ++i) {
        if (blocks[i].nPoints > 0) {
            kept.push_back(keep(i));
            blocks[i].nPoints = 0;
        }
    }
    if (lastResort) {
        chain.lastResort(progress, n, extract ? extract : SubtitleExtractor(extract_subtitles));
    } else {
        const ProbeChainRow &row = chain.rows[size_t(answered)];
        // kProbeAnswer marks rows whose loader needs what the probe found. The PAPAGO row always
        // passes PAPAGO_GS780 whatever its probe returned, while the get_freegps_type row passes
        // on the type that was found.
        row.loader(progress, row.argument == kProbeAnswer ? answer.answer : row.argument, n);
    }
    // Has to come before the restoring loop, which writes to blocks; on a stop the kept tracks are
    // simply dropped.
    if (stopped && stopped())
        return answered;
    // If side files gave video 0 120 points and video 2 80, and the loader finds 300 for video 0
    // and none for video 2, video 0 ends with the loader's 300 and video 2 gets its 80 back.
    for (const KeptTrack &k : kept)
        if (blocks[k.block].nPoints <= 0)
            put_back(k);
    return answered;
}

int run_probe_chain(const ProbeChain &chain, MainWindow *window, ReaderProgress &progress, int n,
                    bool (*stopped)(), const SubtitleExtractor &extract)
{
    // All asking is finished before the loading starts, so the probes run while side-file points
    // are still in the blocks; only the loader sees them emptied.
    return load_by_chain_answer(chain, ask_probe_chain(chain, window), progress, n, stopped, extract);
}
