// Nexar Beam logs of any bytes beside one video: headers, records with any number of fields,
// numbers far beyond 32 bits, many records.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "nexar_beam_reader.h"
#include "reader_progress.h"
#include "shared_tables.h"

#include <QFileInfo>

// The input becomes a log file, and the video path is made in the same folder with the same base
// name, input, so that the reader can pair the two. The reader searches that folder for block 1,
// may answer only 0 or 1, and leaves its points in the block for the check.
void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    const QFileInfo side(fuzz_file(input, 0, 0, QStringLiteral("input.txt")));
    fuzz_one_movie_block(side.dir().filePath(QStringLiteral("input.mp4")));
    SilentProgress progress;
    const int result = load_gps_data_nexar_beam(progress, side.dir(), 1);
    FUZZ_REQUIRE(result == 0 || result == 1);
    fuzz_check_points(blocks[0], kFuzzFix);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray header = "t0 = 1700000000\n u 0.5\n";
    QByteArray many = header;
    // The first column counts from 0 to 4099 and the second goes up by two, ending at 8198.
    for (int k = 0; k < 4100; ++k)
        many += QByteArray::number(k) + "," + QByteArray::number(2 * k) + ",0,0,480703800,-113100000,22\n";
    // Some values overflow on purpose: 1e400 is beyond a double, while 1e308 still fits. The last
    // seed stops before the value of t0.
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
