// parse_pndm_packets: an ffprobe packet listing (-show_packets -show_data) as text.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gps_points.h"
#include "subtitle_extraction.h"

#include <QTextStream>

#include <cmath>

// The input is parsed as a packet listing into two tables of exactly kMaxGatheredRecords entries.
// The count returned must stay within that limit, the guards must be intact, and each gathered
// time must be finite.
void fuzz_one(const QByteArray &input)
{
    GuardedTable<uint64_t> pos(kMaxGatheredRecords);
    GuardedTable<double> times(kMaxGatheredRecords);
    QByteArray text = input;
    QTextStream in(&text);
    const int n = parse_pndm_packets(in, pos.data(), times.data());
    FUZZ_REQUIRE(n >= 0 && n <= kMaxGatheredRecords);
    // The count alone would not reveal a store past the end of a table; the guards are there to
    // show it.
    FUZZ_REQUIRE(pos.guard_intact() && times.guard_intact());
    for (int i = 0; i < n; ++i)
        FUZZ_REQUIRE(std::isfinite(times.data()[i]));
}

std::vector<QByteArray> fuzz_seeds()
{
    // The bytes 504e 444d spell PNDM, which also stands in the text column; the plain packet has
    // it in neither place.
    const QByteArray marked = "[PACKET]\ncodec_type=subtitle\npts_time=1.500000\nsize=42\npos=5000\ndata=\n"
                              "00000000: 0014 504e 444d 0000 0000 0019 0000 2222  ..PNDM........\"\"\n[/PACKET]\n";
    const QByteArray plain = "[PACKET]\npts_time=0.5\npos=4000\ndata=\n00000000: 000a 6865 6c6c  ..hell\n[/PACKET]\n";
    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += marked;
    // More marked packets than the listing gathers.
    QByteArray tooMany;
    // The loop includes the limit itself, so the listing has exactly one marked packet too many.
    for (int i = 0; i <= kMaxGatheredRecords; ++i)
        tooMany += marked;
    // 18446744073709551615 is the largest 64-bit unsigned value, and the 20000-digit numbers go
    // far beyond it.
    return {
        marked + plain + marked,
        "pts_time=nan\npos=N/A\nPNDM\npts_time=inf\npos=18446744073709551615\nPNDM\n",
        "pts_time=1e308\npos=-5\nPNDM PNDM PNDM\n",
        many,
        tooMany,
        "pts_time=" + QByteArray(20000, '9') + "\npos=" + QByteArray(20000, '1') + "\n" + QByteArray(50000, 'P')
            + "PNDM\n",
        marked.left(marked.size() / 2),
    };
}

FUZZ_TARGET_ENTRY
