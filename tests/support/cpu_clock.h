#pragma once
// Time limits for the checks that a reader's time grows in proportion to its input. The clock
// counts this process's CPU time, so that other programs on a busy machine (a parallel test
// run, a build) do not count against the reader; the limits widen for a build with sanitizers,
// which runs the same code several times slower.

#include <QtGlobal>

#include <ctime>

class CpuClock {
public:
    CpuClock() : start_(now_ms()) {}
    void start() { start_ = now_ms(); }
    qint64 elapsed() const { return now_ms() - start_; }

private:
    static qint64 now_ms()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    qint64 start_;
};

#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_SANITIZED_BUILD 1
#endif
#endif

// A limit in milliseconds of CPU time for this build.
inline qint64 time_limit_ms(qint64 ms)
{
#ifdef KORVANE_SANITIZED_BUILD
    return ms * 5;
#else
    return ms;
#endif
}
