#include "byte_order.h"

#include <QtGlobal>
#include <utility>

namespace {

template <size_t N> void reverse_each(unsigned char *bytes, size_t count)
{
    for (size_t e = 0; e < count; ++e, bytes += N)
        for (size_t k = 0; k < N / 2; ++k)
            std::swap(bytes[k], bytes[N - 1 - k]);
}

} // namespace

void swap_bytes(void *buffer, size_t elementSize, size_t count)
{
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    // File order is already host order.
    Q_UNUSED(buffer);
    Q_UNUSED(elementSize);
    Q_UNUSED(count);
#else
    auto *bytes = static_cast<unsigned char *>(buffer);
    switch (elementSize) {
    case 2: reverse_each<2>(bytes, count); break;
    case 4: reverse_each<4>(bytes, count); break;
    case 8: reverse_each<8>(bytes, count); break;
    default: break; // 1, 3, ... bytes stay in file order
    }
#endif
}

size_t fread_swapped(void *buffer, size_t elementSize, size_t count, FILE *file)
{
    const size_t got = std::fread(buffer, elementSize, count, file);
    // All count elements, as callers expect, even after a short read.
    swap_bytes(buffer, elementSize, count);
    return got;
}
