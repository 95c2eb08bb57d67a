// parse_gps_record_bin: offset (u32), file.

#include "binary_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gps_record_parsers.h"

#include <cmath>

// One record is parsed at an offset taken from the input. A negative result ends the run;
// otherwise the values must be finite, and unless the result is 1 they must all be zero.
void fuzz_one(const QByteArray &input)
{
    GpsRecordFix fix;
    const int point = fuzz_parse_record_at(input, parse_gps_record_bin, &fix);
    if (point < 0)
        return;
    FUZZ_REQUIRE(std::isfinite(fix.lat) && std::isfinite(fix.lon) && std::isfinite(fix.speed));
    FUZZ_REQUIRE(point == 1 || (fix.lat == 0.0f && fix.lon == 0.0f && fix.speed == 0.0f));
}

std::vector<QByteArray> fuzz_seeds()
{
    QByteArray samples(46, '\0');
    // Each sample is 32 bytes, and those at k = 0, 3, 6 and 9 carry year 0.
    for (int k = 0; k < 10; ++k)
        samples += be16(1000) + be16(0) + be16(k % 3 ? 2024 : 0) + QByteArray("\x03\x17\x0c\x22", 4) + be16(567)
                   + QByteArray(1, '\0') + be32(481173000) + be32(uint32_t(-115166670)) + QByteArray(11, '\0');
    return {fuzz_u32(0) + samples, fuzz_u32(10) + QByteArray(10, '\0') + samples.left(200)};
}

FUZZ_TARGET_ENTRY
