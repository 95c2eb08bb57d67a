// load_gps_data_text over one video whose extracted subtitle text is the input: the five line
// forms, the repeat and A1 rules, the per-block cap, long and hostile lines. Every value stored
// is finite.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "subtitle_text_reader.h"

#include <cmath>

namespace {

QByteArray entry(int number, const QByteArray &text)
{
    return QByteArray::number(number) + "\n00:00:01,000 --> 00:00:01,500\n" + text + "\n\n";
}

} // namespace

void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    fuzz_one_movie_block(QStringLiteral("/nonexistent/V.MP4"));
    for (int k = 0; k < kMaxPoints; ++k) {
        MovieBlock &b = blocks[0];
        b.lat[k] = b.lon[k] = b.dist[k] = b.bearing[k] = 0.0;
        b.speed[k] = b.gforceX[k] = b.gforceY[k] = b.gforceZ[k] = 0.0f;
    }
    const QString text = fuzz_file(input, 0, 0, QStringLiteral("V.nmea.srt"));
    SilentProgress progress;
    load_gps_data_text(progress, 1, [&](const QFileInfo &, int, QString *path) {
        *path = text;
        return true;
    });
    const MovieBlock &b = blocks[0];
    fuzz_check_camera_points(b, kFuzzFix | kFuzzGforces | kFuzzDist | kFuzzBearing);
    FUZZ_REQUIRE(nBlocks == 1);
    FUZZ_REQUIRE(std::isfinite(b.totalDist));
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray a1 = "A,130521,085956.500,3723.4567,N,12158.3416,W,25.3,0.01,0.02,1.00";
    const QByteArray a2 = "A,130521,085956,3723.4567,N,12158.3416,W,25.3,0.01,0.02,1.00";
    const QByteArray a3 = "A,130521,085956.5,3723.4567,N,12158.3416,W, 25.3";
    const QByteArray g = "$GS:0.01,0.02,1.00 $G:2021-05-13 08:59:56-N37.391-W121.972";
    const QByteArray a4 = "A,130521,085956,37.391,N,121.972,W,10.0,7,0.01,0.02,1.00";
    const auto repeated = [](const QByteArray &record, int bytes) {
        QByteArray line;
        while (line.size() + record.size() < bytes)
            line += record + ' ';
        return line;
    };
    QByteArray forms;
    int n = 1;
    for (const QByteArray &line : {a3, QByteArray(a3).replace("56.5", "57.50"), g, a1, a2, a4})
        forms += entry(n++, line);
    return {
        forms,
        // Long lines of one record repeated (each a repeat of the last point but the first),
        // and of many different forms.
        entry(1, a3) + entry(2, repeated(a3, 64 * 1024)) + entry(3, repeated(g, 64 * 1024)),
        entry(1, repeated(a2 + ' ' + a4 + ' ' + g, 64 * 1024)),
        // Long digit runs where each form expects its next separator, numbers beyond a float.
        entry(1, "A,150623,0830" + QByteArray(5000, '1'))
            + entry(2, "$G:2023-06-15 08:30:45-N" + QByteArray(5000, '9')),
        entry(1, QByteArray(a1).replace("3723.4567", "3723e999").replace("25.3", "2e99")),
        // Many short lines, a line without end, a NUL in a line.
        repeated(entry(1, a2), 256 * 1024),
        QByteArray(70000, 'A') + a2,
        entry(1, QByteArray(a2).insert(5, '\0')),
    };
}

FUZZ_TARGET_ENTRY
