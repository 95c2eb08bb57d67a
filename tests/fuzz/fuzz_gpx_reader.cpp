// GPX documents of any bytes.

#include "fuzz_checks.h"
#include "fuzz_seed_files.h"
#include "fuzz_target.h"
#include "fuzz_xml_shapes.h"
#include "gpx_reader.h"
#include "shared_tables.h"
#include "side_track.h"

#include <QBuffer>

// Parses the input as a GPX document from memory and requires at most kMaxPoints points; the
// empty-name flag is passed to the reader but its value is not checked.
void fuzz_one(const QByteArray &input)
{
    QByteArray bytes(input);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    SideTrack track{LastStoredFix{}};
    bool emptyName = false;
    read_gpx(buffer, track, &emptyName);
    FUZZ_REQUIRE(track.size() <= kMaxPoints);
}

std::vector<QByteArray> fuzz_seeds()
{
    std::vector<QByteArray> seeds = fuzz_seed_files("gpx_reader");
    // These shapes repeat the parser's structural cases around the "trkpt" element.
    for (const QByteArray &seed : xml_shape_seeds("trkpt"))
        seeds.push_back(seed);
    return seeds;
}

FUZZ_TARGET_ENTRY
