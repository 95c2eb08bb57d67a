// index_mp4_gps_boxes: first-only flag (u8), file.

#include "binary_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gps_points.h"
#include "mp4_gps_tables.h"
#include "shared_tables.h"

// Uses the low bit of the first byte as the first-only flag and indexes the rest as a file. The
// returned count, not the list's size, says how many entries are valid, so the list may be longer
// but never shorter.
void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    const bool firstOnly = in.u8() & 1;
    QVector<int64_t> list;
    const int n = index_mp4_gps_boxes(fuzz_file(in.rest()), list, firstOnly);
    FUZZ_REQUIRE(n >= 0 && n <= kMaxGatheredRecords && n <= list.size());
    FUZZ_REQUIRE(!firstOnly || n <= 1);
}

std::vector<QByteArray> fuzz_seeds()
{
    QByteArray f = box("ftyp", "isom0000") + free_gps_box() + box("free", "JUNK....") + free_gps_box()
                   + box("mdat", QByteArray(40, 'x'));
    // The first offset, 16, is where the 8-byte header and 8-byte payload of "ftyp" end.
    const QByteArray table = be32(0) + offset_table_payload({16, 36, 56}, {20, 20, 20});
    f += box("moov", box("mvhd", QByteArray(20, '\0')) + box("gps ", table));
    // The same boxes behind an "mdat" in the 64-bit size form, and with stray bytes at the end.
    QByteArray large = box("ftyp", "isom0000") + large_box_header("mdat", 24) + QByteArray(8, 'x') + free_gps_box();
    // 40 is the 16 bytes of "ftyp" plus the 24 of "mdat".
    const QByteArray largeTable = be32(0) + offset_table_payload({40}, {20});
    // 24 covers this box's own 16-byte header and the 8-byte header of the "gps " box inside it.
    large += large_box_header("moov", 24 + uint64_t(largeTable.size())) + box("gps ", largeTable);
    return {fuzz_u8(0) + f, fuzz_u8(1) + f, fuzz_u8(0) + box("moov", box("gps ", be32(0))), fuzz_u8(0) + large,
            fuzz_u8(0) + f + "stray"};
}

FUZZ_TARGET_ENTRY
