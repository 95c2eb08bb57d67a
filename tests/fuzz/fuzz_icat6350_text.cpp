// read_icat6350_text: the tail text, and load_gps_data_icat6350 over the same bytes as a video.

#include "configuration.h"
#include "box_reader_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "icat6350_reader.h"
#include "reader_progress.h"
#include "shared_tables.h"

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    static const bool ready = allocate_all_point_arrays() == -1;
    if (!ready)
        return;
    config.useCache = false;
    reset_movie_blocks(1.0);
    const int n = read_icat6350_text(input, blocks[0]);
    FUZZ_REQUIRE(n >= 0 && n <= kMaxPoints);
    for (int k = 0; k < n; ++k)
        FUZZ_REQUIRE(std::isfinite(blocks[0].lat[k]) && std::isfinite(blocks[0].lon[k])
                     && std::isfinite(blocks[0].speed[k]));
    reset_movie_blocks(1.0);
    blocks[0].movieFile = QFileInfo(fuzz_file(input));
    nBlocks = 1;
    SilentProgress progress;
    load_gps_data_icat6350(progress, 1);
    FUZZ_REQUIRE(blocks[0].nPoints >= 0 && blocks[0].nPoints <= kMaxPoints);
}

std::vector<QByteArray> fuzz_seeds()
{
    QByteArray many;
    for (int k = 0; k < 4100; ++k)
        many += "$230715083012AN1E1 1 ";
    return {icat6350_video(), icat6350_video(50),
            "$230715083012AN" + QByteArray(20000, '7') + "X",
            "$230715083012AN1E" + QByteArray(20000, ' ') + "+", many,
            "udat$230715083012AS4807.0380W01131.0000 1e999"};
}

FUZZ_TARGET_ENTRY
