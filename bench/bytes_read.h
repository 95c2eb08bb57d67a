#pragma once
// The bytes the process has read, as the benchmarks of the readers report them.

#include <fstream>
#include <string>

// Bytes this process has read through read() and the like, from /proc/self/io; -1 when it
// cannot be read.
inline long long bytes_read()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}
