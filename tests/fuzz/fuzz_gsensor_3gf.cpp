// ".3gf" G-sensor files of any bytes beside one video: whole and cut 10-byte records, times
// that run backwards or jump, more seconds than a block holds.

#include "binary_fixtures.h"
#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gsensor_3gf_reader.h"
#include "shared_tables.h"

#include <QFileInfo>

void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    const QFileInfo side(fuzz_file(input, 0, 0, QStringLiteral("input.3gf")));
    fuzz_one_movie_block(side.dir().filePath(QStringLiteral("input.mp4")));
    blocks[0].nPoints = 3;
    const int result = load_gsensor_3gf(side.dir(), blocks[0]);
    FUZZ_REQUIRE(result == 0 || result == 1);
    FUZZ_REQUIRE(blocks[0].nPoints == 3);
    // Every slot, not only the points the block holds.
    fuzz_check_points(blocks[0], kMaxPoints, kFuzzGforces);
}

namespace {

QByteArray record(uint32_t timeMs, int16_t z, int16_t x, int16_t y)
{
    return be32(timeMs) + be16(uint16_t(z)) + be16(uint16_t(x)) + be16(uint16_t(y));
}

} // namespace

std::vector<QByteArray> fuzz_seeds()
{
    QByteArray steady, hours, backwards;
    for (uint32_t ms = 0; ms < 5000; ms += 100)
        steady += record(ms, 1000, -20, 35);
    for (uint32_t s = 0; s < 4100; ++s)
        hours += record(s * 1000, -32768, 32767, 0);
    for (uint32_t ms = 5000; ms > 0; ms -= 250)
        backwards += record(ms, 5, 5, 5);
    return {steady,
            hours,
            backwards,
            steady.left(steady.size() - 3),
            record(0xFFFFFFFFu, 1, 2, 3) + record(0, 1, 2, 3),
            QByteArray(1, '\x01')};
}

FUZZ_TARGET_ENTRY
