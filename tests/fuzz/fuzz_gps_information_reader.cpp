// The "GPS INFORMATION" tail reader: the parse of one record's text, the title search and the
// whole reader over the bytes placed at the end of a file of 1,024,000 bytes.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gps_information_reader.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "tail_probes.h"

#include <cmath>

namespace {

constexpr int64_t kFileBytes = 1024000;

} // namespace

void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    const QByteArray text = information_record_text(input);
    FUZZ_REQUIRE(text.size() <= kInformationRecordText && !text.contains('\0'));
    for (const InformationPoint &p : information_record_points(text))
        FUZZ_REQUIRE(std::isfinite(p.lat) && std::isfinite(p.lon) && std::isfinite(p.speed)
                     && std::isfinite(p.gforceX) && std::isfinite(p.gforceY) && std::isfinite(p.gforceZ));

    // The bytes end the file (which is longer when they are): the title must start 147 to 299
    // bytes before its end.
    const QString path = fuzz_file(input, qMax<int64_t>(0, kFileBytes - input.size()), kFileBytes);
    const int64_t title = find_gps_information_title(path);
    FUZZ_REQUIRE(title < 0 || (title >= kFileBytes - 299 && title <= int64_t(QFileInfo(path).size()) - 147));
    fuzz_one_movie_block(path);
    SilentProgress progress;
    load_gps_data_gps_information(progress, 1);
    fuzz_check_camera_points(blocks[0]);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray fix = "2021/05/13 08:59:56 N:37.123456 W:122.123456 45 km/h x:0.01 y:-0.02 z:1.01\n";
    const QByteArray noFix = "2021/05/13 08:59:57 -:-- -:-- km/h x:0.01 y:-0.02 z:1.01\n";
    const auto record = [](const QByteArray &t) { return t + QByteArray(132 - t.size(), '\0'); };
    const QByteArray tail = "GPS INFORMATION" + QByteArray(9, ' ') + record(fix) + record(noFix);
    return {
        tail + QByteArray(299 - tail.size(), '\0'),
        tail.left(200),
        fix,
        noFix + noFix,
        // Long digit runs within one record.
        "2021/05/13 08:59:56 N:" + QByteArray(60, '1') + " W:1 45 km/h x:0 y:0 z:1",
        QByteArray(300, '1') + "GPS INFORMATION",
    };
}

FUZZ_TARGET_ENTRY
