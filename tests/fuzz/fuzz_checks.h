#pragma once
// What every fuzz target checks beyond "no crash": results within their bounds and nothing
// written past the caller's array.

#include <cstdio>
#include <cstdlib>
#include <vector>

#define FUZZ_REQUIRE(condition)                                                                \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__,      \
                         __LINE__);                                                            \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

// An array of capacity entries followed by guard entries that must stay untouched.
template <typename T, int Guard = 8> struct GuardedTable {
    explicit GuardedTable(int capacity) : capacity(capacity), entries(size_t(capacity + Guard), T(0x5A5A5A5A)) {}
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
