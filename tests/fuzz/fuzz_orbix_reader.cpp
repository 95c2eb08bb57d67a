// orbix camera logs of any bytes, read in both date orders.

#include "fuzz_checks.h"
#include "fuzz_seed_files.h"
#include "fuzz_target.h"
#include "orbix_reader.h"
#include "shared_tables.h"

#include <QBuffer>

void fuzz_one(const QByteArray &input)
{
    static const bool allocated = allocate_all_point_arrays() == -1;
    if (!allocated)
        return;
    QByteArray bytes(input);
    for (bool yearFirst : {false, true}) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        read_orbix_log(buffer, yearFirst, blocks[0]);
        FUZZ_REQUIRE(blocks[0].nPoints >= 0 && blocks[0].nPoints <= kMaxPoints);
    }
}

std::vector<QByteArray> fuzz_seeds()
{
    return fuzz_seed_files("orbix_reader");
}

FUZZ_TARGET_ENTRY
