// load_gps_data_novatek over one video: camera type (u8, one of the reader's own), the bytes.

#include "binary_fixtures.h"
#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "novatek_reader.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "static_tables.h"

// The first byte selects a camera type and the rest becomes the video of the only block, which the
// reader loads under that type. The stored points are checked afterwards, and the load must leave
// the block count at one.
void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    // The types this reader reads itself (the others hand the load to the tag reader).
    static const int types[] = {NOVATEK,    CROSSTOURC900, DELVO_QUISO,     INNOVV_K2,    YANTU,
                                VIOFO_T130, VIOFO_A139PRO, VIOFO_A119MINI2, KENWOOD_A510W};
    FuzzInput in(input);
    // The table has nine entries, so byte 8 picks KENWOOD_A510W and byte 9 wraps round to NOVATEK.
    const int type = types[in.u8() % (sizeof types / sizeof types[0])];
    fuzz_one_movie_block(fuzz_file(in.rest()));
    SilentProgress progress;
    load_gps_data_novatek(progress, type, 1);
    fuzz_check_camera_points(blocks[0]);
    FUZZ_REQUIRE(nBlocks == 1);
}

std::vector<QByteArray> fuzz_seeds()
{
    QByteArray f = box("ftyp", "isom0000");
    QVector<uint32_t> offsets, sizes;
    // The three records differ only in the year field: two digits, four digits and a single digit.
    for (uint32_t year : {23u, 2023u, 5u}) {
        const QByteArray gps = free_gps_box(le32(76) + le32(8) + le32(30) + le32(1) + le32(year) + le32(5)
                                            + le32(13) + "ANE\0" + lef32(4807.038f) + lef32(1131.0f) + lef32(10.0f)
                                            + lef32(0.0f));
        // The offset must be taken before the box is appended, while the file size is still the
        // position where the box will start.
        offsets.append(uint32_t(f.size()));
        sizes.append(uint32_t(gps.size()));
        f += gps;
    }
    f += box("moov", box("gps ", be32(0) + offset_table_payload(offsets, sizes)));
    return {fuzz_u8(0) + f, fuzz_u8(1) + f, fuzz_u8(8) + f};
}

FUZZ_TARGET_ENTRY
