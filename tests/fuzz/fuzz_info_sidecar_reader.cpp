// The ".info" side-file reader: the record parse of one line, and the whole reader over the bytes
// as the side file of a video.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "info_sidecar_reader.h"
#include "shared_tables.h"
#include "side_file_lines.h"

#include <QFileInfo>

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    const QByteArray line = input.left(kMaxSideFileLineBytes);
    const QVector<GpsPoint> records = info_line_records(line);
    // The shortest record: "yyyyMMdd_hh:mm:s," and ten one-digit columns with their commas.
    FUZZ_REQUIRE(records.size() <= line.size() / 35);
    for (const GpsPoint &r : records)
        FUZZ_REQUIRE(std::isfinite(r.lat) && std::isfinite(r.lon) && std::isfinite(r.speed)
                     && std::isfinite(r.gforceX) && std::isfinite(r.gforceY) && std::isfinite(r.gforceZ));

    const QFileInfo side(fuzz_file(input, 0, 0, QStringLiteral("input.info")));
    fuzz_read_one_video(side.absolutePath() + QStringLiteral("/input.MP4"), load_gps_data_info);
    fuzz_check_points(blocks[0]);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray record = "20230512_10:15:05.250,48.1, 11.5, 520, 9, 0, 63.2, 0, 0.01, 0.98, -0.02";
    QByteArray many;
    for (int k = 0; k < 4100; ++k)
        many += record + (k % 3 ? "\r\n" : " ");
    QByteArray digits = "20230512_10:15:05.250,";
    for (int k = 0; k < 9; ++k)
        digits += QByteArray(5000, '7') + ",";
    return {record + "\n", record + record, many, digits, QByteArray(70000, '2') + "_10:15:05,1,2,3,4,5,6,7,8,9,0"};
}

FUZZ_TARGET_ENTRY
