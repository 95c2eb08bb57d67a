// The program tables of a transport stream: every 188-byte packet of the input read in turn,
// then the PIDs asked about. Input: the bytes.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "static_tables.h"
#include "ts_fixtures.h"
#include "ts_program_tables.h"

void fuzz_one(const QByteArray &input)
{
    TsProgramTables tables;
    for (int at = 0; at + 188 <= input.size(); at += 188)
        tables.read_packet(input.constData() + at);
    for (uint32_t pid = 0; pid < 0x2000; pid += 0x40)
        tables.is_media_pid(uint16_t(pid));
    FUZZ_REQUIRE(!tables.is_media_pid(0xFFFF));
}

std::vector<QByteArray> fuzz_seeds()
{
    std::vector<QByteArray> seeds;
    seeds.push_back(ts_program_tables(0x1000, {{0x1B, 0x0300}, {0x0F, 0x0301}}));
    seeds.push_back(ts_program_tables(0x0100, {{0x1B, 0x0100}, {0x06, 0x0300}}));
    // Descriptor loops for the program and each stream, whose lengths the walk must step over.
    seeds.push_back(ts_program_tables(0x1000, {{0x0F, 0x0301}, {0x1B, 0x0300}},
                                      {QByteArray("\x05\x04HDMV", 6), QByteArray::fromHex("0a04656e6700")}));
    // As many streams as one packet's section holds, and many maps after one another.
    TsStreams many;
    for (int k = 0; k < 33; ++k)
        many.append({uint8_t(k % 2 ? 0x1B : 0x06), uint16_t(0x0200 + k)});
    seeds.push_back(ts_program_tables(0x1000, many));
    QByteArray repeated;
    for (int k = 0; k < 300; ++k)
        repeated += ts_program_tables(uint16_t(0x1000 + k), {{0x0F, uint16_t(0x0300 + k)}});
    seeds.push_back(repeated);
    seeds.push_back(
        ts_stream(VIOFO_A119G_V3_TS, ts_records(QDateTime(QDate(2023, 5, 13), QTime(8, 30), Qt::UTC), 20)));
    return seeds;
}

FUZZ_TARGET_ENTRY
