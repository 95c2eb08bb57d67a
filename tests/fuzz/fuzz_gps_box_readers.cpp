// The JUNSUN S590, DOD RC500S, Azdome and AKASO box readers over one video: reader (u8), the
// bytes. Their boxes are listed by the "gps " table in "moov".

#include "box_reader_fixtures.h"
#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gps_box_readers.h"
#include "shared_tables.h"

namespace {

using Loader = void (*)(ReaderProgress &, int);
const Loader kLoaders[] = {load_gps_data_junsun_s590, load_gps_data_dodrc500s, load_gps_data_azdome,
                           load_gps_data_akaso};

} // namespace

void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    FuzzInput in(input);
    const Loader loader = kLoaders[in.u8() % 4];
    fuzz_read_one_video(fuzz_file(in.rest()), loader);
    fuzz_check_points(blocks[0], kFuzzFix | kFuzzGforceX);
}

std::vector<QByteArray> fuzz_seeds()
{
    std::vector<QByteArray> seeds;
    const char *cameras[] = {"junsun", "dod", "azdome", "akaso"};
    for (uint8_t c = 0; c < 4; ++c) {
        const QByteArray video = box_camera_video(cameras[c]);
        seeds.push_back(fuzz_u8(c) + video);
        seeds.push_back(fuzz_u8(c) + video.left(video.size() - 30));
        seeds.push_back(fuzz_u8(c) + box_camera_video(cameras[c], 400));
    }
    seeds.push_back(fuzz_u8(3) + box_camera_video("akaso", 3, true));
    return seeds;
}

FUZZ_TARGET_ENTRY
