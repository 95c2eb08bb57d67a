// GPX documents of any bytes.

#include "fuzz_checks.h"
#include "fuzz_seed_files.h"
#include "fuzz_target.h"
#include "gpx_reader.h"
#include "shared_tables.h"
#include "side_track.h"

#include <QBuffer>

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
    return fuzz_seed_files("gpx_reader");
}

FUZZ_TARGET_ENTRY
