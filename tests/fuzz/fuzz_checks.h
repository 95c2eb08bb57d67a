#pragma once
// What every fuzz target checks beyond "no crash": results within their bounds and nothing
// written past the caller's array.

#include "fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#define FUZZ_REQUIRE(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort(); \
        } \
    } while (0)

// An array of capacity entries followed by guard entries that must stay untouched.
template <typename T, int Guard = 8> struct GuardedTable {
    explicit GuardedTable(int capacity) : capacity(capacity), entries(size_t(capacity + Guard), T(0x5A5A5A5A)) { }
    T *data() { return entries.data(); }
    bool guard_intact() const
    {
        for (int i = capacity; i < capacity + Guard; ++i)
            if (entries[size_t(i)] != T(0x5A5A5A5A))
                return false;
        return true;
    }
    int capacity;
    std::vector<T> entries;
};

// A reader of a table in a file into the caller's array of capacity entries, over capacity
// (u8) and the file's bytes: the count stays within the capacity and nothing lands past it.
template <typename T> void fuzz_table_reader(const QByteArray &input, int (*read)(const QString &, T *, int))
{
    FuzzInput in(input);
    const int capacity = in.u8();
    GuardedTable<T> table(capacity);
    const int n = read(fuzz_file(in.rest()), table.data(), capacity);
    FUZZ_REQUIRE(n >= 0 && n <= capacity);
    FUZZ_REQUIRE(table.guard_intact());
}
