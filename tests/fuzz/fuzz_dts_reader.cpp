// DTS trip documents of any bytes.

#include "dts_reader.h"
#include "fuzz_checks.h"
#include "fuzz_seed_files.h"
#include "fuzz_target.h"
#include "fuzz_xml_shapes.h"
#include "shared_tables.h"
#include "side_track.h"

#include <QBuffer>

// Feeds the input through an in-memory device to the DTS reader and requires the track to end with
// at most kMaxPoints points.
void fuzz_one(const QByteArray &input)
{
    // QBuffer keeps a pointer to this copy, so the copy must outlive the buffer.
    QByteArray bytes(input);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    SideTrack track{LastStoredFix{}};
    read_dts(buffer, track);
    FUZZ_REQUIRE(track.size() <= kMaxPoints);
}

std::vector<QByteArray> fuzz_seeds()
{
    std::vector<QByteArray> seeds = fuzz_seed_files("dts_reader");
    for (const QByteArray &seed : xml_shape_seeds("segment"))
        seeds.push_back(seed);
    return seeds;
}

FUZZ_TARGET_ENTRY
