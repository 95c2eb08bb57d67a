// read_gpsdata_box: capacity (u8), the first bytes of a 1,000,000-byte video.

#include "binary_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "mp4_gps_tables.h"
#include "shared_tables.h"

// Places the input at the start of a sparse video and checks that the reader's count stays within
// the capacity and the guard behind the table survives.
void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    const int capacity = in.u8();
    blocks[0].movieFile = QFileInfo(fuzz_file(in.rest(), 0, 1000000));
    GuardedTable<uint64_t> table(capacity);
    const int n = read_gpsdata_box(0, table.data(), capacity);
    FUZZ_REQUIRE(n >= 0 && n <= capacity);
    FUZZ_REQUIRE(table.guard_intact());
}

std::vector<QByteArray> fuzz_seeds()
{
    // The length is given because the marker ends in NUL bytes, which would otherwise cut it
    // short.
    const QByteArray marker("\x01\xF0gps \0\0", 8);
    const QByteArray box = marker + QByteArray(2, '\0') + offset_table_payload({5000, 6000}, {}, true);
    return {fuzz_u8(4) + QByteArray(100, 'x') + box, fuzz_u8(1) + box};
}

FUZZ_TARGET_ENTRY
