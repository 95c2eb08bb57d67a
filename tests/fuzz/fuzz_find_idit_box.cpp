// find_idit_box: file.

#include "binary_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "mp4_gps_tables.h"

// Runs two IDIT searches over the same file and compares them; 0 stands for nothing found, and
// other results must not lie past the file's end.
void fuzz_one(const QByteArray &input)
{
    const QString path = fuzz_file(input);
    const uint64_t at = find_idit_box(path);
    FUZZ_REQUIRE(at == 0 || at <= uint64_t(input.size()));
    const uint64_t any = find_idit_after_any_four_boxes(path);
    FUZZ_REQUIRE(any == 0 || any <= uint64_t(input.size()));
    // The rule is one-way: the second search may find something where the first returns 0, but
    // must agree whenever the first succeeds.
    FUZZ_REQUIRE(at == 0 || any == at);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray head = box("ftyp", "isom") + box("skip", "x") + box("mdat", "abcdef")
                            + box("moov", QByteArray(30, '\0'));
    // 22 is the 16-byte header with its 64-bit size plus the 6 bytes of "abcdef".
    const QByteArray large = box("ftyp", "isom") + box("skip", "x") + large_box_header("mdat", 22) + "abcdef"
                             + box("moov", QByteArray(30, '\0'));
    return {head + box("IDIT", "2024:01:02 03:04:05" + QByteArray(40, 'T')), head, large + box("IDIT", "2024")};
}

FUZZ_TARGET_ENTRY
