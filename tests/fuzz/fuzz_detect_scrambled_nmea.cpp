// detect_scrambled_nmea: the bytes at offset 5,000,000 of a 15,000,000-byte video.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "scrambled_nmea.h"

void fuzz_one(const QByteArray &input)
{
    const int shift = detect_scrambled_nmea(QFileInfo(fuzz_file(input, 5000000, 15000000)));
    FUZZ_REQUIRE(shift == kNoScrambledNmea || (shift >= -36 && shift <= 173));
}

std::vector<QByteArray> fuzz_seeds()
{
    return {"....." + scrambled_nmea_marker(12) + "123456.00,A,4807.038,N",
            scrambled_nmea_marker(-36), scrambled_nmea_marker(173) + "\r\r"};
}

FUZZ_TARGET_ENTRY
