// read_pndm_fix: packet position (u32), the video's bytes.

#include "binary_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "marker_fixtures.h"
#include "pndm_reader.h"

#include <QBuffer>

#include <cmath>

// Reads one packet at a position that may lie past the end, and checks that success means 22 bytes
// were there and that the fix is finite and in range, even after a failed read.
void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    // Held in 64 bits so that pos + 22 cannot wrap for 0xFFFFFFFF.
    const uint64_t pos = in.u32();
    QByteArray bytes = in.rest();
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return;
    GpsPoint fix;
    const bool read = read_pndm_fix(buffer, pos, &fix);
    FUZZ_REQUIRE(!read || pos + 22 <= uint64_t(bytes.size()));
    FUZZ_REQUIRE(std::isfinite(fix.lat) && std::isfinite(fix.lon) && std::isfinite(fix.speed));
    // INT32_MIN semicircles are -180 degrees, so latitude too is allowed 180, not 90.
    FUZZ_REQUIRE(std::fabs(fix.lat) <= 180.0 && std::fabs(fix.lon) <= 180.0);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray packet = pndm_packet(25, semicircles(48.1), semicircles(-122.5));
    QByteArray repeated;
    for (int i = 0; i < 500; ++i)
        repeated += packet;
    return {
        fuzz_u32(0) + packet,           fuzz_u32(10) + QByteArray(10, 'x') + pndm_packet(-1, INT32_MIN, INT32_MIN),
        fuzz_u32(22 * 499) + repeated,  fuzz_u32(3) + packet.left(21),
        fuzz_u32(0xFFFFFFFFu) + packet,
    };
}

FUZZ_TARGET_ENTRY
