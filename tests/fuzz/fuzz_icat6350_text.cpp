// read_icat6350_text: the tail text, and load_gps_data_icat6350 over the same bytes as a video.

#include "box_reader_fixtures.h"
#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "icat6350_reader.h"
#include "shared_tables.h"

// Parses the input twice, first directly as tail text and then through the whole loader as a video
// file. Both passes fill blocks[0], so the direct result is checked before the loader runs.
void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    reset_movie_blocks(1.0);
    const int n = read_icat6350_text(input, blocks[0]);
    fuzz_check_points(blocks[0], n, kFuzzFix);
    fuzz_read_one_video(fuzz_file(input), load_gps_data_icat6350);
    fuzz_check_points(blocks[0]);
}

std::vector<QByteArray> fuzz_seeds()
{
    QByteArray many;
    for (int k = 0; k < 4100; ++k)
        many += "$230715083012AN1E1 1 ";
    // The long runs of digits and spaces stretch a single field, "many" repeats one timestamp
    // 4,100 times, and 1e999 exceeds the range of a double.
    return {icat6350_video(),
            icat6350_video(50),
            "$230715083012AN" + QByteArray(20000, '7') + "X",
            "$230715083012AN1E" + QByteArray(20000, ' ') + "+",
            many,
            "udat$230715083012AS4807.0380W01131.0000 1e999"};
}

FUZZ_TARGET_ENTRY
