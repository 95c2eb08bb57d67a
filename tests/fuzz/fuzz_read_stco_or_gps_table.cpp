// read_stco_or_gps_table: capacity (u8), file.

#include "binary_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "mp4_gps_tables.h"

// Splits each input into a table capacity and a file for the shared table check.
void fuzz_one(const QByteArray &input)
{
    fuzz_table_reader(input, read_stco_or_gps_table);
}

std::vector<QByteArray> fuzz_seeds()
{
    // 2415919104 is 0x90000000, an offset that would turn negative in a signed 32-bit integer.
    const QByteArray table = full_box("stco", offset_table_payload({1, 2, 2415919104u}));
    return {fuzz_u8(16) + QByteArray(64, 'x') + table, fuzz_u8(1) + table,
            fuzz_u8(255) + full_box("gps ", full_box("stco", table))};
}

FUZZ_TARGET_ENTRY
