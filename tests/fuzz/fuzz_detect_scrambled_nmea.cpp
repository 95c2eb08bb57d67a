// detect_scrambled_nmea: the window test over the bytes of the input (fast, for libFuzzer),
// and, for a few inputs, the whole call over a 15,000,000-byte video holding them at offset
// 5,000,000 (the file wrapper only opens, measures, seeks and reads).

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "scrambled_nmea.h"

void fuzz_one(const QByteArray &input)
{
    const int shift = scrambled_nmea_shift(input);
    FUZZ_REQUIRE(shift == kNoScrambledNmea || (shift >= -36 && shift <= 173));
    FUZZ_REQUIRE(shift == kNoScrambledNmea || input.contains(scrambled_nmea_marker(shift)));
    static int wholeCalls = 0;
    if (++wholeCalls % 512 == 1)
        FUZZ_REQUIRE(detect_scrambled_nmea(QFileInfo(fuzz_file(input, 5000000, 15000000))) == shift);
}

std::vector<QByteArray> fuzz_seeds()
{
    return {"....." + scrambled_nmea_marker(12) + "123456.00,A,4807.038,N", scrambled_nmea_marker(-36),
            scrambled_nmea_marker(173) + "\r\r"};
}

FUZZ_TARGET_ENTRY
