// load_gps_data_freeGPS over one video: camera type (u8, one of the reader's), the bytes. The
// type selects the finder (the tables near the end, every "freeGPS" text) and the record layout.

#include "box_reader_fixtures.h"
#include "configuration.h"
#include "freegps_reader.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "reader_progress.h"
#include "shared_tables.h"

#include <cmath>

namespace {

const int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19, 20, 22, 23, 24, 25, 26, 39, 41, 43};
constexpr int kTypeCount = int(sizeof kTypes / sizeof kTypes[0]);

} // namespace

void fuzz_one(const QByteArray &input)
{
    static const bool ready = allocate_all_point_arrays() == -1;
    if (!ready)
        return;
    config.useCache = false;
    FuzzInput in(input);
    const int type = kTypes[in.u8() % kTypeCount];
    reset_movie_blocks(1.0);
    blocks[0].movieFile = QFileInfo(fuzz_file(in.rest()));
    nBlocks = 1;
    SilentProgress progress;
    load_gps_data_freeGPS(progress, type, 1);
    const MovieBlock &b = blocks[0];
    FUZZ_REQUIRE(b.nPoints >= 0 && b.nPoints <= kMaxPoints);
    for (int k = 0; k < b.nPoints; ++k)
        FUZZ_REQUIRE(std::isfinite(b.lat[k]) && std::isfinite(b.lon[k]) && std::isfinite(b.speed[k]));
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
    seeds.push_back(fuzz_u8(4) + freegps_video(5, 600));
    seeds.push_back(fuzz_u8(2) + freegps_video(3, 600));
    return seeds;
}

FUZZ_TARGET_ENTRY
