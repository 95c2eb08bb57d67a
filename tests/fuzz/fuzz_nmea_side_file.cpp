// NMEA side files of any bytes beside one video: RMC, GGA and G-sensor lines, overlong lines,
// cut lines, every kind of line end, a Nexar Beam header.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "nmea_reader.h"
#include "reader_progress.h"
#include "shared_tables.h"

#include <QFileInfo>

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    static const bool ready = allocate_all_point_arrays() == -1;
    if (!ready)
        return;
    const QFileInfo side(fuzz_file(input, 0, 0, QStringLiteral("input.nmea")));
    reset_movie_blocks(1.0);
    blocks[0].movieFile = QFileInfo(side.dir(), QStringLiteral("input.mp4"));
    nBlocks = 1;
    SilentProgress progress;
    const int result = load_gps_data_nmea(progress, side.dir(), 1);
    FUZZ_REQUIRE(result >= -1 && result <= 1);
    FUZZ_REQUIRE(blocks[0].nPoints >= 0 && blocks[0].nPoints <= kMaxPoints);
    for (int i = 0; i < blocks[0].nPoints; ++i)
        FUZZ_REQUIRE(std::isfinite(blocks[0].lat[i]) && std::isfinite(blocks[0].lon[i])
                     && std::isfinite(blocks[0].speed[i]));
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray rmc = "$GPRMC,123456.00,A,4807.038,N,01131.000,W,022.4,084.4,230324,003.1,W*6A\n";
    const QByteArray gga = "$GPGGA,123456.00,4807.038,N,01131.000,W,1,08,0.9,545.4,M,46.9,M,,*47\n";
    QByteArray many;
    for (int s = 0; s < 4100; ++s)
        many += QByteArray(rmc).replace("123456", QByteArray::number(100000 + s));
    return {
        rmc + gga + "$GSENSOR,0.01,-0.02,0.98\n",
        QByteArray(rmc).replace('\n', "\r") + QByteArray(rmc).replace('\n', "\r\n"),
        QByteArray(rmc).replace(",A,", ",V,") + QByteArray(rmc).replace("230324", "320324"),
        many,
        QByteArray(70000, '7') + "\n" + rmc,
        "$GPRMC," + QByteArray(5000, ',') + "\n" + QByteArray(rmc).replace("022.4", "1e999"),
        "t0 = 1700000000\n u 1\n1,0,0,0,480703800,-113100000,22\n",
        QByteArray(rmc).left(30),
    };
}

FUZZ_TARGET_ENTRY
