// find_string_in_file: offset (u32), whence (u8), limit (u32), text length (u8), text, file.

#include "byte_search.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"

// Splits the input into search parameters and a file, runs one search and compares the bytes at
// the returned offset with the text.
void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    const int64_t offset = in.u32();
    const int whence = in.u8() % 3;
    const uint64_t limit = in.u32();
    const QByteArray text = in.short_text();
    if (text.isEmpty())
        return;
    const QByteArray file = in.rest();
    const uint64_t at = find_string_in_file(fuzz_file(file), offset, whence, text, limit);
    // 0 is accepted as no match. Otherwise the end of the match is checked first, so mid()
    // compares a full-length piece.
    FUZZ_REQUIRE(
        at == 0 || (at + uint64_t(text.size()) <= uint64_t(file.size()) && file.mid(int(at), text.size()) == text));
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray file = QByteArray(3000, 'x') + "GPRMC,123456" + QByteArray(100, '\0');
    // "RMC," begins at 3002, hence offset 3001 with limit 1 in the third seed; the first seed's
    // limit of 5000 exceeds the 3,112-byte file.
    return {
        fuzz_u32(0) + fuzz_u8(0) + fuzz_u32(5000) + fuzz_u8(4) + "GPRMC" + file,
        fuzz_u32(300) + fuzz_u8(1) + fuzz_u32(300) + fuzz_u8(4) + "GPRMC" + file,
        fuzz_u32(3001) + fuzz_u8(0) + fuzz_u32(1) + fuzz_u8(3) + "RMC," + file,
        fuzz_u32(2) + fuzz_u8(0) + fuzz_u32(0) + fuzz_u8(2) + "xxx" + file,
    };
}

FUZZ_TARGET_ENTRY
