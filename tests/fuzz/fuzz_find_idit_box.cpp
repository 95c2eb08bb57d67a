// find_idit_box: file.

#include "binary_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "mp4_gps_tables.h"

void fuzz_one(const QByteArray &input)
{
    const uint64_t at = find_idit_box(fuzz_file(input));
    FUZZ_REQUIRE(at == 0 || at <= uint64_t(input.size()));
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray head = box("ftyp", "isom") + box("skip", "x") + box("mdat", "abcdef")
                            + box("moov", QByteArray(30, '\0'));
    return {head + box("IDIT", "2024:01:02 03:04:05" + QByteArray(40, 'T')), head};
}

FUZZ_TARGET_ENTRY
