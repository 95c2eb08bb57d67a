#pragma once
// The point arrays every benchmark that loads or reads a track needs, allocated once.

#include "shared_tables.h"

#include <cstdio>

// True once the arrays are allocated; false, said on stderr, when they could not be.
inline bool point_arrays_ready()
{
    if (allocate_all_point_arrays() == -1)
        return true;
    std::fprintf(stderr, "point arrays could not be allocated\n");
    return false;
}
