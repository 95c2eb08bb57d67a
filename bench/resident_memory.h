#pragma once
// The process's resident memory, as the benchmarks report it.

#include <fstream>
#include <string>

// A field of /proc/self/status in KiB, or -1 when it cannot be read.
inline long status_kb(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    return -1;
}

// Resident set size in KiB, or -1 when it cannot be read.
inline long resident_kb()
{
    return status_kb("VmRSS:");
}

// The largest resident set size of the process so far in KiB, or -1.
inline long peak_resident_kb()
{
    return status_kb("VmHWM:");
}
