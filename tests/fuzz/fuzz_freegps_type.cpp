// freegps_type_of over one video: where the bytes start (u8 × 65,536 bytes into a sparse file,
// so records fall across stretch seams and beyond the searched part), the bytes.

#include "binary_fixtures.h"
#include "freegps_type.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "static_tables.h"

#include <algorithm>
#include <iterator>

// Places the bytes at a chosen offset of a file, then checks the record search and the type
// detection against each other. The record offset must point at a real "freeGPS" in the input, and
// a type other than UNKNOW is accepted only if a record was found.
void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    const int64_t startAt = int64_t(in.u8()) * 65536;
    const QByteArray bytes = in.rest();
    const QString path = fuzz_file(bytes, startAt);
    const uint64_t record = freegps_record_offset(path);
    // The result counts from the start of the file, so startAt is subtracted to index the input:
    // with startAt 65,536, a record at 65,552 is at index 16.
    FUZZ_REQUIRE(record == 0
                 || (int64_t(record) >= startAt && bytes.mid(int(int64_t(record) - startAt), 7) == "freeGPS"));
    // A result outside this list aborts the run, so a newly added type must be listed here too.
    static const int types[] = {UNKNOW,       NOVATEK_ND,   PX90,         PX90_ND,
                                A119FW20,     VANTRUE_N2,   NEXTBASE512G, PDG55H,
                                WASPCAM,      REXING_V1P,   INNOVV_K5V2,  CROSSTOUR_CR750,
                                JUNSUN_S100G, PAPAGO_GS780, APEMANC550v2, WHEELWITNESS_HD_PRO_PLUS,
                                REDTIGER_F7N};
    const int type = freegps_type_of(path);
    FUZZ_REQUIRE(std::find(std::begin(types), std::end(types), type) != std::end(types));
    FUZZ_REQUIRE(type == UNKNOW || record != 0);
}

std::vector<QByteArray> fuzz_seeds()
{
    const auto record = [](int at, const QByteArray &value) {
        QByteArray r = "freeGPS " + QByteArray(120, '\0');
        r.replace(at, value.size(), value);
        return r;
    };
    // The 16 leading bytes keep the record off offset 0, which would read as no record.
    return {fuzz_u8(0) + QByteArray(16, 'x') + record(108, le32(2020)),
            fuzz_u8(15) + QByteArray(16, 'x') + record(8, le32(496)) + record(56, le32(30)),
            fuzz_u8(1) + QByteArray(16, 'x') + record(108, le32(3)) + record(112, le32(4)) + "TURNKEY",
            fuzz_u8(0) + QByteArray(16, 'x') + record(56, le32(2015)) + "ZX06."};
}

FUZZ_TARGET_ENTRY
