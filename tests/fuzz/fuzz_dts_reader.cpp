// DTS trip documents of any bytes.

#include "dts_reader.h"
#include "shared_tables.h"
#include "side_track.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    SideTrack track{LastStoredFix{}};
    read_dts(buffer, track);
    if (track.size() > kMaxPoints)
        std::abort();
    return 0;
}
