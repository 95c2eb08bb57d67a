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

// The CPU times of an input of a base size and of four times that size.
struct TimeGrowth {
    // Below this a time is within the clock's grain and a busy machine's noise.
    static constexpr qint64 kGrainMs = 20;
    qint64 baseMs = 0;
    qint64 fourfoldMs = 0;
    // Four times the input takes at most eight times as long; time growing with the square of
    // the input takes sixteen times.
    bool proportional() const { return fourfoldMs <= 8 * std::max(baseMs, kGrainMs); }
    QString text() const
    {
        return QStringLiteral("%1 ms of CPU for the base input, %2 ms for four times it").arg(baseMs).arg(fourfoldMs);
    }
};

// Times work(1) and work(4), where work(scale) handles an input scale times a base size, each as
// the fastest of a few runs. Choose a base that takes some tens of milliseconds.
inline TimeGrowth time_growth(const std::function<void(int scale)> &work)
{
    const auto fastest = [&work](int scale, int runs) {
        qint64 best = -1;
        for (int r = 0; r < runs; ++r) {
            CpuClock clock;
            work(scale);
            const qint64 ms = clock.elapsed();
            best = best < 0 ? ms : std::min(best, ms);
        }
        return best;
    };
    TimeGrowth g;
    g.baseMs = fastest(1, 3);
    g.fourfoldMs = fastest(4, 2);
    return g;
}
