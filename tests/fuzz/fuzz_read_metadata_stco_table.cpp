// read_metadata_stco_table: capacity (u8), file.

#include "binary_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "mp4_gps_tables.h"

// Splits each input into a table capacity and a file for the shared table check.
void fuzz_one(const QByteArray &input)
{
    fuzz_table_reader(input, read_metadata_stco_table);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray name = "DashCam MetaData";
    // The third offset passes the signed 32-bit range, and the second seed's capacity of 2 leaves
    // no room for it.
    const QByteArray stco = full_box("stco", offset_table_payload({4096, 8192, 3000000000u}));
    return {fuzz_u8(8) + QByteArray(10, 'a') + name + QByteArray(30, 'b') + name + stco,
            fuzz_u8(2) + name + name + stco};
}

FUZZ_TARGET_ENTRY
