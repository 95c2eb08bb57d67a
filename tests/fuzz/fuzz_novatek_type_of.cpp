// novatek_type_of: the file's bytes, named ".mp4".

#include "binary_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "novatek_type.h"
#include "static_tables.h"

// The input is classified directly from a file, without any video block, and the result must be
// UNKNOW or more and below kCameraTypeCount, so that it can serve as an index.
void fuzz_one(const QByteArray &input)
{
    const int type = novatek_type_of(fuzz_file(input));
    FUZZ_REQUIRE(type >= UNKNOW && type < kCameraTypeCount);
}

std::vector<QByteArray> fuzz_seeds()
{
    const auto video = [](const QByteArray &payload) {
        const QByteArray f = box("ftyp", "isom0000");
        const QByteArray gps = free_gps_box(payload);
        // The table's only entry points at f.size(), because the GPS box directly follows the ftyp
        // box.
        return f + gps
               + box("moov",
                     box("gps ", be32(0) + offset_table_payload({uint32_t(f.size())}, {uint32_t(gps.size())})));
    };
    return {video(le32(76) + QByteArray(40, '\0')), video(le32(1008) + le32(17) + QByteArray(120, '\0')),
            video(le32(496) + "G600"), video(le32(88))};
}

FUZZ_TARGET_ENTRY
