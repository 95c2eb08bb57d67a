// The byte-shifted RMC reader: one window read back at a shift (u8, the shift less 36), and now
// and then the whole reader over a video that holds the bytes where the shift is detected.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "shared_tables.h"
#include "shifted_rmc_reader.h"

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    FuzzInput in(input);
    const int shift = int(in.u8()) - 36;
    const QByteArray bytes = in.rest();
    const QByteArray text = shifted_rmc_text(bytes, shift);
    FUZZ_REQUIRE(text.size() < kShiftedRmcWindowBytes + 1);
    for (const GpsPoint &fix : shifted_rmc_fixes(bytes, shift))
        FUZZ_REQUIRE(std::isfinite(fix.lat) && std::isfinite(fix.lon) && std::isfinite(fix.speed));

    // The whole reader reads 25 MB per video: one input in sixteen.
    if ((qHash(bytes) & 0xF) != 0)
        return;
    const QString video = fuzz_file(bytes, 6000000, 15000000, QStringLiteral("input.MOV"));
    fuzz_read_one_video(video, load_gps_data_gprmc_mov);
    fuzz_check_points(blocks[0]);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray sentence = "$GPRMC,085956.00,A,4717.11437,N,00833.91522,E,0.004,77.52,130521,,,A*5E\r\n";
    std::vector<QByteArray> seeds;
    for (int shift : {0, 3, 173, -36}) {
        QByteArray raised = sentence + sentence + QByteArray(40, '1');
        for (char &c : raised)
            c = char(uchar(uchar(c) + uchar(shift & 0xFF)));
        seeds.push_back(fuzz_u8(uint8_t(shift + 36)) + raised);
    }
    QByteArray many;
    for (int k = 0; k < 4100; ++k)
        many += sentence;
    seeds.push_back(fuzz_u8(36) + many);
    seeds.push_back(fuzz_u8(36) + "$GPRMC," + QByteArray(200, '7'));
    return seeds;
}

FUZZ_TARGET_ENTRY
