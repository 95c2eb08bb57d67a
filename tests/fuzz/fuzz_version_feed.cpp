// Release feeds of any bytes.

#include "version_feed.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const VersionFeed feed = read_version_feed(bytes, 40006, QStringLiteral("url"));
    if (feed.count > kMaxVersionRows || feed.rows.size() > kMaxVersionRows || feed.count > feed.rows.size())
        std::abort();
    qint64 textBytes = 0;
    for (int i = 0; i < feed.count; ++i)
        textBytes += feed.rows[i].text.size() + 1;
    if (textBytes > kVersionTextAreaSize || (feed.count > 0 && !feed.readable))
        std::abort();
    return 0;
}
