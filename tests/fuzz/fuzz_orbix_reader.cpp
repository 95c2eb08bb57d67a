// orbix camera logs of any bytes, read in both date orders.

#include "orbix_reader.h"
#include "shared_tables.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool allocated = allocate_all_point_arrays() == -1;
    if (!allocated)
        std::abort();
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    for (bool yearFirst : {false, true}) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        read_orbix_log(buffer, yearFirst, blocks[0]);
        if (blocks[0].nPoints < 0 || blocks[0].nPoints > kMaxPoints)
            std::abort();
    }
    return 0;
}
