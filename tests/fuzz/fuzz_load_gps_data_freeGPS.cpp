// load_gps_data_freeGPS over one video: camera type (u8, one of the reader's), the bytes. The
// type selects the finder (the tables near the end, every "freeGPS" text) and the record layout.

#include "box_reader_fixtures.h"
#include "freegps_reader.h"
#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "static_tables.h"

namespace {

const int kTypes[] = {NOVATEK,         NOVATEK_ND,   PX90,           PX90_ND,      A119FW20,
                      VANTRUE_N2,      NEXTBASE512G, DRIVEPRO2XX,    DRIVEPRO55X,  DRIVEPRO_UNK,
                      PDG55H,          WASPCAM,      REXING_V1P,     INNOVV_K5,    INNOVV_K5V2,
                      CROSSTOUR_CR750, JUNSUN_S100G, PAPAGO_GS780,   APEMANC550v2, WHEELWITNESS_HD_PRO_PLUS,
                      REDTIGER_F7N,    VIOFO_A229,   TRANSCEND_DP250};
constexpr int kTypeCount = int(sizeof kTypes / sizeof kTypes[0]);

} // namespace

void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    FuzzInput in(input);
    const int type = kTypes[in.u8() % kTypeCount];
    fuzz_one_movie_block(fuzz_file(in.rest()));
    SilentProgress progress;
    load_gps_data_freeGPS(progress, type, 1);
    fuzz_check_camera_points(blocks[0], kFuzzFix);
    FUZZ_REQUIRE(nBlocks == 1);
}

std::vector<QByteArray> fuzz_seeds()
{
    std::vector<QByteArray> seeds;
    for (int i = 0; i < kTypeCount; ++i) {
        const QByteArray video = freegps_video(kTypes[i]);
        seeds.push_back(fuzz_u8(uint8_t(i)) + video);
        seeds.push_back(fuzz_u8(uint8_t(i)) + video.left(video.size() / 2));
    }
    // Many records, for the all-"freeGPS" finder and a table finder.
    seeds.push_back(fuzz_u8(4) + freegps_video(A119FW20, 600));
    seeds.push_back(fuzz_u8(2) + freegps_video(PX90, 600));
    return seeds;
}

FUZZ_TARGET_ENTRY
