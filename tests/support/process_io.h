#pragma once
// The reads the process has made (Linux), as the reader benchmarks and tests count them.

#include <fstream>
#include <string>

// A counter of /proc/self/io ("rchar:", "syscr:"), or of another such file; -1 when it cannot
// be read.
inline long long process_io_counter(const std::string &name, const char *file = "/proc/self/io")
{
    std::ifstream io(file);
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == name)
            return value;
    return -1;
}

// Bytes this process has read through read() and the like, the children it has waited for
// (ffmpeg's runs) included.
inline long long bytes_read()
{
    return process_io_counter("rchar:");
}

// Bytes the calling thread itself has read: no child's, no other thread's.
inline long long thread_bytes_read()
{
    return process_io_counter("rchar:", "/proc/thread-self/io");
}

// Read calls (read, pread and the like) this process has made.
inline long long read_calls()
{
    return process_io_counter("syscr:");
}
