// read_stco_or_gps_table: capacity (u8), file.

#include "binary_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "mp4_gps_tables.h"

void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    const int capacity = in.u8();
    GuardedTable<uint64_t> table(capacity);
    const int n = read_stco_or_gps_table(fuzz_file(in.rest()), table.data(), capacity);
    FUZZ_REQUIRE(n >= 0 && n <= capacity);
    FUZZ_REQUIRE(table.guard_intact());
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray table = full_box("stco", offset_table_payload({1, 2, 2415919104u}));
    return {fuzz_u8(16) + QByteArray(64, 'x') + table, fuzz_u8(1) + table,
            fuzz_u8(255) + full_box("gps ", full_box("stco", table))};
}

FUZZ_TARGET_ENTRY
