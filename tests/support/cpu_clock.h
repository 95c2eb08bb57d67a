#pragma once
// Checks that a reader's time grows in proportion to its input, whatever the machine. The
// clock counts this process's CPU time, so that other programs on a busy machine (a parallel
// test run, a build) do not count against the reader; and the check compares two sizes of one
// input in one run, so that neither the machine's speed nor a sanitizer build decides it.

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <ctime>
#include <functional>

class CpuClock
{
public:
    CpuClock() : start_(now_ms()) { }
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

// The CPU times of an input of a base size and of kLargeScale times that size, each the
// fastest of kRunsPerSize runs.
struct TimeGrowth {
    // The large input is this many times the base: time in proportion to the input grows
    // eightfold, time with its square sixtyfourfold.
    static constexpr int kLargeScale = 8;
    // The bound between the two, with room for a busy machine's cache misses and page faults.
    static constexpr int kBoundFactor = 24;
    static constexpr int kRunsPerSize = 3;
    // Every run, small and large: the number of results a test collects from its work.
    static constexpr int kRuns = 2 * kRunsPerSize;
    // Below this a time is within the clock's grain and a busy machine's noise.
    static constexpr qint64 kGrainMs = 20;

    qint64 baseMs = 0;
    qint64 largeMs = 0;
    bool proportional() const { return largeMs <= kBoundFactor * std::max(baseMs, kGrainMs); }
    QString text() const
    {
        return QStringLiteral("%1 ms of CPU for the base input, %2 ms for %3 times it")
            .arg(baseMs)
            .arg(largeMs)
            .arg(kLargeScale);
    }
};

// The part of a run that is timed: the code under test, on an input made before it.
using TimedWork = std::function<void()>;

// prepare(scale) makes an input scale times a base size (1 or TimeGrowth::kLargeScale) and
// returns the work on it; only that work is timed, never the making of its input (building a
// document, writing a file). The sizes alternate, small first and large last, so that a
// moment of a busy machine (another process's burst, memory reclaimed) costs one run of each
// at most, and the fastest run of each size counts. Choose a base that takes some tens of
// milliseconds.
inline TimeGrowth time_growth(const std::function<TimedWork(int scale)> &prepare)
{
    TimeGrowth g;
    g.baseMs = -1;
    g.largeMs = -1;
    const auto run = [&prepare](int scale, qint64 &best) {
        const TimedWork work = prepare(scale);
        CpuClock clock;
        work();
        const qint64 ms = clock.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    };
    for (int r = 0; r < TimeGrowth::kRunsPerSize; ++r) {
        run(1, g.baseMs);
        run(TimeGrowth::kLargeScale, g.largeMs);
    }
    return g;
}
