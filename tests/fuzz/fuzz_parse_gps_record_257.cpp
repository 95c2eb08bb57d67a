// parse_gps_record_257: offset (u32), file.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gps_record_parsers.h"

// A record is parsed at an offset taken from the input, and a result of 1 must come with a date
// text of 14 characters.
void fuzz_one(const QByteArray &input)
{
    GpsRecordFix fix;
    if (fuzz_parse_record_at(input, parse_gps_record_257, &fix) == 1)
        FUZZ_REQUIRE(fix.dateText.size() == 14);
}

std::vector<QByteArray> fuzz_seeds()
{
    QByteArray r(kGpsRecord257Bytes, ' ');
    r.replace(22, 14, "20240323123456");
    r.replace(52, 27, "N48070380W011310000000045.6");
    // XOR undoes itself, so masking the plain text here gives bytes that the same mask turns back.
    for (char &c : r)
        c = char(uchar(c) ^ kGpsRecord257Mask);
    return {fuzz_u32(0) + r, fuzz_u32(3) + "abc" + r};
}

FUZZ_TARGET_ENTRY
