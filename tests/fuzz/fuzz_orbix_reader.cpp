// orbix camera logs of any bytes, read in both date orders.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_seed_files.h"
#include "fuzz_target.h"
#include "orbix_reader.h"
#include "shared_tables.h"

#include <QBuffer>

// The same bytes are parsed twice into the same block, once for each date order, and the points
// are checked after each pass.
void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    QByteArray bytes(input);
    for (bool yearFirst : {false, true}) {
        // A new buffer for each pass starts reading at position 0 again.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        read_orbix_log(buffer, yearFirst, blocks[0]);
        fuzz_check_points(blocks[0]);
    }
}

std::vector<QByteArray> fuzz_seeds()
{
    return fuzz_seed_files("orbix_reader");
}

FUZZ_TARGET_ENTRY
