// parse_text_record: the unmasked bytes of one record (padded with zeros to its field bytes),
// and leading_number over the whole input.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gps_record_parsers.h"

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    QByteArray r = input.left(kTextRecordFieldBytes);
    r.append(QByteArray(kTextRecordFieldBytes - r.size(), '\0'));
    const TextRecordFix fix = parse_text_record(r.constData());
    FUZZ_REQUIRE(std::isfinite(fix.lat) && std::isfinite(fix.lon) && std::isfinite(fix.speed));
    FUZZ_REQUIRE(std::isfinite(fix.gforceX) && std::isfinite(fix.gforceY) && std::isfinite(fix.gforceZ));
    FUZZ_REQUIRE(std::isfinite(leading_number(input.constData(), input.size())));
}

std::vector<QByteArray> fuzz_seeds()
{
    QByteArray r(kTextRecordFieldBytes, ' ');
    r.replace(0, 14, "20230715083012");
    r.replace(30, 27, "N48075000E011312500000412.0");
    r.replace(165, 12, "+012-034+056");
    // Numbers beyond single precision: "1e99" as the last G-sensor value of an empty record (the
    // input that once stopped the seed run), and in the speed and the other G-sensor values.
    const QByteArray exponent = "1e99999999" + QByteArray(200, '9');
    QByteArray huge = r;
    huge.replace(49, 8, "9e99 123");
    huge.replace(165, 12, "9e99-9e99e50");
    // Long runs of digits and signs, an exponent without end.
    return {r,
            QByteArray(kTextRecordFieldBytes - 4, '\0') + exponent,
            huge,
            QByteArray(5000, '9'),
            QByteArray(3000, '-') + "1",
            exponent,
            QByteArray(kTextRecordFieldBytes, '\0')};
}

FUZZ_TARGET_ENTRY
