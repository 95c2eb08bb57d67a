// The Garmin DC20, Cobra CDR855BT and LAMAX readers over one video: reader (u8), the bytes;
// and scan_cobra_records over the bytes as an IDIT payload.

#include "box_reader_fixtures.h"
#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "junk_idit_readers.h"
#include "reader_progress.h"
#include "shared_tables.h"

#include <vector>

// The first byte picks one of three readers and the rest becomes the video of a single block,
// which that reader loads and the point check then examines. The same bytes then go straight to
// scan_cobra_records, so the scan runs whichever reader was picked.
void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    FuzzInput in(input);
    const int reader = in.u8() % 3;
    const QByteArray bytes = in.rest();
    fuzz_one_movie_block(fuzz_file(bytes, 0, 0, QStringLiteral("VDO_0001.MP4")));
    SilentProgress progress;
    if (reader == 0)
        load_gps_data_garminDC20(progress, 100, 1);
    else if (reader == 1)
        load_gps_data_cobraCDR855BT(progress, 1);
    else
        load_gps_data_lamax(progress, 1);
    fuzz_check_camera_points(blocks[0], kFuzzFix);

    std::vector<double> lat(16), lon(16);
    std::vector<float> speed(16);
    // The limit passed, 16, is the length of all three vectors; a larger one would let the scan
    // write past them.
    const CobraRecords r = scan_cobra_records(bytes, lat.data(), lon.data(), speed.data(), 16);
    FUZZ_REQUIRE(r.count >= 0 && r.count < 9999);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray dc20 = garmin_dc20_video(), cobra = cobra_video(), lamax = lamax_video();
    // Each reader gets a whole video, the same one without its last 20 bytes, and one from its
    // fixture with an explicit argument.
    return {fuzz_u8(0) + dc20,  fuzz_u8(0) + dc20.left(dc20.size() - 20),   fuzz_u8(0) + garmin_dc20_video(500),
            fuzz_u8(1) + cobra, fuzz_u8(1) + cobra.left(cobra.size() - 20), fuzz_u8(1) + cobra_video(300),
            fuzz_u8(2) + lamax, fuzz_u8(2) + lamax.left(lamax.size() - 20), fuzz_u8(2) + lamax_video(60)};
}

FUZZ_TARGET_ENTRY
