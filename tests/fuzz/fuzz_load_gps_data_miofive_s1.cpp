// load_gps_data_miofive_s1 over one video: the first bytes of a 1,000,000-byte video (the
// record table is looked for in that window).

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gpsdata_record_reader.h"
#include "marker_fixtures.h"
#include "shared_tables.h"

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    fuzz_read_one_video(fuzz_file(input, 0, 1000000), load_gps_data_miofive_s1);
    fuzz_check_points(blocks[0], kFuzzFix);
    // The window parse alone, on the input as text.
    const GpsPoint fix = parse_gpsdata_record(input.left(100));
    FUZZ_REQUIRE(std::isfinite(fix.lat) && std::isfinite(fix.lon) && std::isfinite(fix.speed));
}

std::vector<QByteArray> fuzz_seeds()
{
    const QDateTime t(QDate(2023, 4, 15), QTime(8, 30, 0), Qt::UTC);
    const QByteArray text = gpsdata_text(t, 'N', 3723.4567, 'W', 12158.3416, 10.0);
    QVector<QByteArray> many(500, text);
    const QByteArray odd = "GPSDATA,20230415,083000,|,9" + QByteArray(60, '9') + ",|,.5,+1e999,nan,-0";
    return {
        QByteArray(100, 'x') + gpsdata_box_and_records({text, "junk", text}, 100),
        QByteArray(16, 'x') + gpsdata_box_and_records(many, 16),
        QByteArray(16, 'x') + gpsdata_box_and_records({odd, text.left(40)}, 16),
        QByteArray(16, 'x') + gpsdata_box_and_records({text}, 16).left(30),
        text + QByteArray(10, '\0') + QByteArray(5000, '9'),
    };
}

FUZZ_TARGET_ENTRY
