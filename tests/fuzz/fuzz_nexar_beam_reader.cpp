// Nexar Beam logs of any bytes beside one video: headers, records with any number of fields,
// numbers far beyond 32 bits, many records.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "nexar_beam_reader.h"
#include "reader_progress.h"
#include "shared_tables.h"

#include <QFileInfo>

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    static const bool ready = allocate_all_point_arrays() == -1;
    if (!ready)
        return;
    const QFileInfo side(fuzz_file(input, 0, 0, QStringLiteral("input.txt")));
    reset_movie_blocks(1.0);
    blocks[0].movieFile = QFileInfo(side.dir(), QStringLiteral("input.mp4"));
    nBlocks = 1;
    SilentProgress progress;
    const int result = load_gps_data_nexar_beam(progress, side.dir(), 1);
    FUZZ_REQUIRE(result == 0 || result == 1);
    FUZZ_REQUIRE(blocks[0].nPoints >= 0 && blocks[0].nPoints <= kMaxPoints);
    for (int i = 0; i < blocks[0].nPoints; ++i)
        FUZZ_REQUIRE(std::isfinite(blocks[0].lat[i]) && std::isfinite(blocks[0].lon[i])
                     && std::isfinite(blocks[0].speed[i]));
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray header = "t0 = 1700000000\n u 0.5\n";
    QByteArray many = header;
    for (int k = 0; k < 4100; ++k)
        many += QByteArray::number(k) + "," + QByteArray::number(2 * k) + ",0,0,480703800,-113100000,22\n";
    return {
        header + "7,2000,0,0,480703800,-113100000,22\n1, 0,  5,\t6, -335123450, 1511234560, 0\n",
        "t0 = 1700000000.9\r\n u 0.25\r\n1,-7,0,0,0,0,0\r\n",
        header + "99999999999999999999999,1e308,0,0,99999999999,-99999999999,1e400\n",
        "t0 = nan\n u inf\n1,2,0,0,1,2,3\n",
        many,
        header + QByteArray(70000, '1') + "\n",
        "t0 =",
    };
}

FUZZ_TARGET_ENTRY
