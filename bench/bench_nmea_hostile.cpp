// The time one crafted NMEA line of 64 KiB (the longest side-file line that is read) takes:
// the slowest of the sentence kinds whose long digit runs a backtracking engine would try to
// split in every way.

#include "hostile_nmea.h"
#include "nmea_sentences.h"
#include "point_arrays_ready.h"
#include "shared_tables.h"
#include "side_file_lines.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>

int main()
{
    if (!point_arrays_ready())
        return 1;
    double slowestMs = 0.0;
    for (const QByteArray &bytes : hostile_nmea_lines(kMaxSideFileLineBytes)) {
        const QString line = QString::fromLatin1(bytes);
        NmeaFileState state;
        const auto start = std::chrono::steady_clock::now();
        apply_nmea_line(line, blocks[0], state);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slowestMs = std::max(slowestMs, ms);
    }
    std::printf("nmea_hostile_line_ms=%.1f\n", slowestMs);
    return 0;
}
