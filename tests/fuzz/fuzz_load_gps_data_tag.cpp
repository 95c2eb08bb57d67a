// load_gps_data_tag over one video: tag (u8), subtitle packet count (u8, 0..7) and their
// positions (u32 each), the video's bytes.

#include "binary_fixtures.h"
#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gps_tag_reader.h"
#include "reader_progress.h"
#include "shared_tables.h"

#include <vector>

// The head of the input is split into a tag and a list of subtitle packet positions, and what
// remains becomes the video of one block. The reader receives the positions through a callback in
// place of a real packet listing, so the fuzzer controls both the file and the places it is told
// to look. The points and the block count are checked after the load.
void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    FuzzInput in(input);
    const GpsTag tag = GpsTag(in.u8() % 4);
    std::vector<uint64_t> packets(in.u8() % 8);
    // Positions are any 32-bit value and are not cut to the video's size, so the reader can be
    // sent past the end of the file.
    for (uint64_t &p : packets)
        p = in.u32();
    fuzz_one_movie_block(fuzz_file(in.rest()));
    SilentProgress progress;
    // The callback writes at most seven positions into the reader's table and returns how many it
    // wrote; zero is a possible answer.
    load_gps_data_tag(progress, tag, 1, [&](const QFileInfo &, uint64_t *positions) {
        std::copy(packets.begin(), packets.end(), positions);
        return int(packets.size());
    });
    fuzz_check_camera_points(blocks[0]);
    FUZZ_REQUIRE(nBlocks == 1);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray rmc = "GPRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A*57\r\n";
    const QByteArray gn = "$GNRMC,083600.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A\n";
    const QByteArray cardv = "CarDV,2019/05/04,12:34:56,37.123456,N,122.123456,W,45.6,123.4,56.7,0.01,-0.02,0.98\n";
    // Records listed by a "gps " table near the end.
    QByteArray boxed = box("ftyp", "isom");
    const uint32_t first = uint32_t(boxed.size());
    boxed += box("free", QByteArray("GPS ") + QByteArray(8, '\0') + "$" + rmc);
    const uint32_t second = uint32_t(boxed.size());
    // The replacement turns 083559 into 083600, one second later, and keeps the length of the
    // sentence.
    boxed += box("free", QByteArray("GPS ") + QByteArray(8, '\0') + "$" + QByteArray(rmc).replace("3559", "3600"));
    boxed += full_box("gps ", offset_table_payload({first, second}, {100, 100}));
    return {
        fuzz_u8(0) + fuzz_u8(0) + boxed,
        fuzz_u8(0) + fuzz_u8(0) + QByteArray(300, '\0') + "$" + rmc + "$" + rmc,
        fuzz_u8(1) + fuzz_u8(0) + QByteArray(50, 'x') + gn + gn,
        fuzz_u8(2) + fuzz_u8(0) + cardv + cardv,
        fuzz_u8(3) + fuzz_u8(0) + "iON Adventure," + cardv.mid(6),
        fuzz_u8(0) + fuzz_u8(2) + fuzz_u32(0) + fuzz_u32(200) + QByteArray(34, 'p') + rmc + QByteArray(400, 'q'),
    };
}

FUZZ_TARGET_ENTRY
