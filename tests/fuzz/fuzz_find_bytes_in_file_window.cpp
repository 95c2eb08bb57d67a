// find_bytes_in_file_window: offset (u32), whence (u8), window (u32), pattern length (u8),
// pattern, file.

#include "byte_search.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"

void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    const int64_t offset = in.u32() % (1u << 24);
    const int whence = in.u8() % 3;
    const int64_t window = in.u32() % (1u << 26);
    const QByteArray pattern = in.short_text();
    if (pattern.isEmpty())
        return;
    const QByteArray file = in.rest();
    const uint64_t at = find_bytes_in_file_window(fuzz_file(file), offset, whence, pattern, window);
    // A match may end in the zero bytes after the file's end, never start beyond it.
    FUZZ_REQUIRE(at <= uint64_t(file.size()));
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray pndm("PNDM\0\0\0\0", 8);
    const QByteArray file = QByteArray(2000, 'z') + pndm + "tail" + "PNDM";
    return {
        fuzz_u32(0) + fuzz_u8(0) + fuzz_u32(2016) + fuzz_u8(7) + pndm + file,
        fuzz_u32(30000000) + fuzz_u8(1) + fuzz_u32(30000000) + fuzz_u8(7) + pndm + file,
        fuzz_u32(100) + fuzz_u8(1) + fuzz_u32(100) + fuzz_u8(3) + "PNDM" + file,
    };
}

FUZZ_TARGET_ENTRY
