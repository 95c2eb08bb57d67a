// find_all_strings_in_file: offset (u32), whence (u8), capacity (u8), text length (u8), text,
// file. Every listed offset must be a match, in increasing order without overlap.

#include "byte_search.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"

// Decodes the search parameters from the front of the input, takes the rest as the file and checks
// each offset that the search reports. The fields are read in the order in which the seeds write
// them, so a change of layout must be made in both methods. An empty text ends the run before any
// file is made.
void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    const int64_t offset = in.u32();
    const int whence = in.u8() % 3;
    const int capacity = in.u8();
    const QByteArray text = in.short_text();
    if (text.isEmpty())
        return;
    const QByteArray file = in.rest();
    GuardedTable<uint64_t> table(capacity);
    const uint64_t n = find_all_strings_in_file(fuzz_file(file), offset, whence, text, table.data(),
                                                uint64_t(capacity));
    FUZZ_REQUIRE(n <= uint64_t(capacity));
    FUZZ_REQUIRE(table.guard_intact());
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t at = table.entries[i];
        FUZZ_REQUIRE(at + uint64_t(text.size()) <= uint64_t(file.size()));
        FUZZ_REQUIRE(file.mid(int(at), text.size()) == text);
        // With "aa" in "aaaa", offsets 0 and 2 pass, but 0 and 1 fail because 1 < 0 + 2.
        FUZZ_REQUIRE(i == 0 || at >= table.entries[i - 1] + uint64_t(text.size()));
    }
}

std::vector<QByteArray> fuzz_seeds()
{
    QByteArray file;
    for (int i = 0; i < 50; ++i)
        file += "$GNRMC,1234" + QByteArray(i, 'a');
    // The file holds GNRMC 50 times, so the first seed's capacity of 40 is smaller than the number
    // of matches.
    return {
        fuzz_u32(0) + fuzz_u8(0) + fuzz_u8(40) + fuzz_u8(4) + "GNRMC" + file,
        fuzz_u32(500) + fuzz_u8(1) + fuzz_u8(255) + fuzz_u8(4) + "GNRMC" + file,
        fuzz_u32(0) + fuzz_u8(0) + fuzz_u8(10) + fuzz_u8(1) + "aa" + file,
    };
}

FUZZ_TARGET_ENTRY
