// read_gps_box_fix, the 44-byte record of the A/B front-and-rear cameras: box offset (u32), a
// selector (u8: bit 0 the long prefix, the rest the file's day), the video's bytes. With bit 1
// the whole box reader runs over the bytes as a video.

#include "binary_fixtures.h"
#include "box_reader_fixtures.h"
#include "front_rear_gps_boxes.h"
#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "shared_tables.h"

#include <QBuffer>

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    const uint32_t offset = in.u32();
    const uint8_t selector = in.u8();
    QByteArray bytes = in.rest();
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return;
    const int skip = (selector & 1) ? kGpsBoxLongPrefixBytes : 0;
    const GpsPoint fix = read_gps_box_fix(buffer, int64_t(offset), skip, selector >> 2);
    FUZZ_REQUIRE(std::isfinite(fix.lat) && std::isfinite(fix.lon) && std::isfinite(fix.speed));

    if (selector & 2) {
        if (!fuzz_blocks_ready())
            return;
        fuzz_read_one_video(fuzz_file(bytes), load_gps_data_gps_boxes);
        fuzz_check_points(blocks[0], kFuzzPosition);
    }
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray normal = front_rear_gps_video(3);
    const QByteArray alternative = front_rear_gps_video(3, 424, 10, 348, "sw");
    const QByteArray many = front_rear_gps_video(kMaxPoints + 5);
    const uint32_t first = uint32_t(box("ftyp", "isom0000").size());
    return {
        fuzz_u32(first) + fuzz_u8(2) + normal,
        fuzz_u32(first) + fuzz_u8(3) + alternative,
        fuzz_u32(first) + fuzz_u8(0) + front_rear_gps_video(1, 0, 81),
        fuzz_u32(first) + fuzz_u8(2) + front_rear_gps_video(2, 264),
        fuzz_u32(first) + fuzz_u8(2) + many,
        fuzz_u32(first) + fuzz_u8(3) + alternative.left(first + 60),
        fuzz_u32(0xFFFFFFF0u) + fuzz_u8(1) + normal,
        fuzz_u32(first) + fuzz_u8(2) + QByteArray(first + 16, '\0') + QByteArray(44, '\xff'),
    };
}

FUZZ_TARGET_ENTRY
