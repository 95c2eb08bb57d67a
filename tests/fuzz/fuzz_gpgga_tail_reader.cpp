// The GPGGA tail reader: the pairing of RMC and GGA sentences over a tail text, and the whole
// reader over the bytes as a video.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gpgga_tail_reader.h"
#include "shared_tables.h"

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    const QString text = gpgga_tail_text(input.left(110000));
    for (const QChar c : text)
        FUZZ_REQUIRE(c.unicode() >= 0x20 && c.unicode() < 0x80 && c != QLatin1Char('\\'));
    const QVector<GpsPoint> points = gpgga_tail_points(text, 50);
    FUZZ_REQUIRE(points.size() <= 50);
    for (const GpsPoint &p : points)
        FUZZ_REQUIRE(std::isfinite(p.lat) && std::isfinite(p.lon) && std::isfinite(p.speed)
                     && std::isfinite(p.hdop) && std::isfinite(p.alt));

    fuzz_read_one_video(fuzz_file(input), load_gps_data_gpgga_tail);
    fuzz_check_points(blocks[0]);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray gga = "$GPGGA,085956.00,4807.038,N,01131.000,W,1,08,0.9,545.4,M,46.9,M,,*71\r\n";
    const QByteArray rmc = "$GPRMC,085956.00,A,4807.038,N,01131.000,W,022.4,084.4,130521,003.1,W*57\r\n";
    QByteArray many;
    for (int k = 0; k < 700; ++k)
        many += gga + rmc;
    // Digit runs that the nested repetitions of both expressions could split in every way.
    QByteArray runs = "$GPGGA," + QByteArray(30000, '1') + ",$GPGGA,1";
    for (int k = 0; k < 8000; ++k)
        runs += "x1";
    runs += "\n$GPRMC,085956.00,A," + QByteArray(30000, '2') + "\n";
    return {QByteArray(64, '\x11') + gga + rmc + gga, gga + rmc + rmc.left(40), many, runs};
}

FUZZ_TARGET_ENTRY
