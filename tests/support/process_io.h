#pragma once
// The reads the process has made (Linux), as the reader benchmarks and tests count them.

#include <fstream>
#include <string>

// A counter of /proc/self/io ("rchar:", "syscr:"); -1 when it cannot be read.
inline long long process_io_counter(const std::string &name)
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == name)
            return value;
    return -1;
}

// Bytes this process has read through read() and the like.
inline long long bytes_read()
{
    return process_io_counter("rchar:");
}

// Read calls (read, pread and the like) this process has made.
inline long long read_calls()
{
    return process_io_counter("syscr:");
}
