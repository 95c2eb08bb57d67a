// The transport-stream GPS reader: the packet walk over a whole video (load_gps_data_TS) and the
// record parse of the first packets as they are. Input: camera type (u8, BLUESKYSEA_B4K_TS ..
// INNOVV_K2_TS), the bytes.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "ts_fixtures.h"
#include "ts_gps_reader.h"

#include <QBuffer>

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    FuzzInput in(input);
    const int type = BLUESKYSEA_B4K_TS + in.u8() % 5;
    const QByteArray bytes = in.rest();

    // The records as the walk hands them on, over the bytes in memory.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    int handed = 0;
    const int walked = walk_ts_gps_packets(buffer, type, [&](const GpsPoint &fix) {
        FUZZ_REQUIRE(std::isfinite(fix.lat) && std::isfinite(fix.lon) && std::isfinite(fix.speed));
        return ++handed < 50;
    });
    FUZZ_REQUIRE(walked == handed);
    FUZZ_REQUIRE(walked <= bytes.size() / kTsPacketBytes);

    // The parse of whatever the first two packets hold, whether they pass the header test or not.
    if (bytes.size() >= 2 * kTsPacketBytes) {
        is_ts_gps_packet(bytes.constData(), type);
        const GpsPoint fix = parse_ts_gps_record(type, bytes.constData(), bytes.constData() + kTsPacketBytes);
        FUZZ_REQUIRE(std::isfinite(fix.lat) && std::isfinite(fix.lon) && std::isfinite(fix.speed));
    }

    // The whole reader over the bytes as a video.
    fuzz_one_movie_block(fuzz_file(bytes, 0, 0, QStringLiteral("input.TS")));
    SilentProgress progress;
    load_gps_data_TS(progress, type, 1);
    fuzz_check_camera_points(blocks[0]);
    FUZZ_REQUIRE(nBlocks == 1);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QDateTime start(QDate(2023, 5, 13), QTime(8, 30, 0), Qt::UTC);
    std::vector<QByteArray> seeds;
    for (int t = 0; t < 5; ++t) {
        const int type = BLUESKYSEA_B4K_TS + t;
        seeds.push_back(fuzz_u8(uint8_t(t)) + ts_stream(type, ts_records(start, 6)));
        // Cut inside the last record.
        seeds.push_back(fuzz_u8(uint8_t(t)) + ts_stream(type, ts_records(start, 3), 0).chopped(100));
    }
    // Many records back to back, beyond the point limit.
    seeds.push_back(fuzz_u8(2) + ts_stream(VIOFO_A119G_V3_TS, ts_records(start, 4100), 0));
    seeds.push_back(fuzz_u8(0) + ts_stream(BLUESKYSEA_B4K_TS, ts_records(start, 4100), 0));
    // The stream's tables declaring the GPS PID video, and declaring it private data.
    seeds.push_back(fuzz_u8(1) + ts_program_tables(0x1000, {{0x1B, 0x0300}})
                    + ts_stream(VIOFO_A119G_V3_TS, ts_records(start, 6)));
    seeds.push_back(fuzz_u8(0) + ts_program_tables(0x1000, {{0x1B, 0x0100}, {0x06, 0x0300}})
                    + ts_stream(BLUESKYSEA_B4K_TS, ts_records(start, 6)));
    // A long run of sync bytes and of GPS headers without records.
    seeds.push_back(fuzz_u8(4) + QByteArray(188 * 50, '\x47'));
    QByteArray headers;
    for (int k = 0; k < 200; ++k)
        headers += QByteArray("\x47\x43\x00\x30", 4) + QByteArray(184, char(k));
    seeds.push_back(fuzz_u8(0) + headers);
    return seeds;
}

FUZZ_TARGET_ENTRY
