// The reading of ffprobe's packet listing for the subtitle packets marked "PNDM": any text,
// with the packets' data dumps (bytes of the video) among ffprobe's own lines. No entry is
// written past kMaxPoints, and every time kept is finite.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "shared_tables.h"
#include "subtitle_extraction.h"

#include <QTextStream>

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    GuardedTable<uint64_t> positions(kMaxPoints);
    std::vector<double> times(size_t(kMaxPoints) + 8, 0.0);
    QTextStream listing(input);
    const int count = parse_pndm_packets(listing, positions.data(), times.data());
    FUZZ_REQUIRE(count >= 0 && count <= kMaxPoints);
    FUZZ_REQUIRE(positions.guard_intact());
    for (size_t k = size_t(kMaxPoints); k < times.size(); ++k)
        FUZZ_REQUIRE(times[k] == 0.0);
    for (int k = 0; k < count; ++k)
        FUZZ_REQUIRE(std::isfinite(times[size_t(k)]));
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray packet =
        "[PACKET]\ncodec_type=subtitle\nstream_index=2\npts=1000\npts_time=1.000000\n"
        "dts=1000\ndts_time=1.000000\nduration=1000\nsize=64\npos=4096\nflags=K_\ndata=\n"
        "00000000: 504e 444d 0000 0000 0000 0000 0000 0000  PNDM............\n"
        "00000010: 0000 0000 0000 0000 0000 0000 0000 0000  ................\n[/PACKET]\n";
    const QByteArray unmarked = QByteArray(packet).replace("PNDM", "ABCD").replace("504e 444d", "4142 4344");
    QByteArray many;
    while (many.size() < 2 * 1024 * 1024)
        many += packet;
    return {
        packet + unmarked + packet,
        // Times and positions that do not convert or overflow; a line of ffprobe's form
        // inside a dump; a dump showing the marker twice.
        QByteArray(packet).replace("pts_time=1.000000", "pts_time=nan").replace("pos=4096", "pos=N/A"),
        QByteArray(packet).replace("pts_time=1.000000", "pts_time=1" + QByteArray(400, '0')),
        QByteArray(packet).replace("PNDM............", "PNDM pos=7 PNDM"),
        // More marked packets than a block holds, and one endless line.
        many,
        "pts_time=" + QByteArray(1024 * 1024, '7') + "PNDM",
    };
}

FUZZ_TARGET_ENTRY
