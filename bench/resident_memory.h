#pragma once
// The process's resident memory, as the benchmarks report it.

#include <fstream>
#include <string>

// Resident set size in KiB from /proc/self/status, or -1 when it cannot be read.
inline long resident_kb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}
