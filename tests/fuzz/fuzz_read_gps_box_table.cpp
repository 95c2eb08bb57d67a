// read_gps_box_table: capacity (u8), file.

#include "binary_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "mp4_gps_tables.h"

// Splits each input into a table capacity and a file for the shared table check.
void fuzz_one(const QByteArray &input)
{
    fuzz_table_reader(input, read_gps_box_table);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray table = full_box("gps ", offset_table_payload({100, 200}, {32, 32}));
    // Capacity 1 is less than the two offsets; the last seed nests the table two boxes deep.
    return {fuzz_u8(16) + QByteArray(64, 'x') + table, fuzz_u8(1) + table,
            fuzz_u8(255) + full_box("gps ", full_box("stco", table))};
}

FUZZ_TARGET_ENTRY
