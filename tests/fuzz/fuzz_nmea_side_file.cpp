// NMEA side files of any bytes beside one video: RMC, GGA and G-sensor lines, overlong lines,
// cut lines, every kind of line end, a Nexar Beam header, UTF-16 logs of either byte order and
// UTF-8 with a byte-order mark (one cut inside a character).

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "nmea_reader.h"
#include "reader_progress.h"
#include "shared_tables.h"

#include <QFileInfo>

void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    const QFileInfo side(fuzz_file(input, 0, 0, QStringLiteral("input.nmea")));
    fuzz_one_movie_block(side.dir().filePath(QStringLiteral("input.mp4")));
    SilentProgress progress;
    const int result = load_gps_data_nmea(progress, side.dir(), 1);
    FUZZ_REQUIRE(result >= -1 && result <= 1);
    fuzz_check_points(blocks[0], kFuzzFix);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray rmc = "$GPRMC,123456.00,A,4807.038,N,01131.000,W,022.4,084.4,230324,003.1,W*57\n";
    const QByteArray gga = "$GPGGA,123456.00,4807.038,N,01131.000,W,1,08,0.9,545.4,M,46.9,M,,*71\n";
    // Just past the point limit: larger seeds only make every run slower.
    QByteArray many;
    for (int s = 0; s <= kMaxPoints; ++s)
        many += QByteArray(rmc).replace("123456", QByteArray::number(100000 + s));
    // The log as a desktop editor saves it: UTF-16 behind its byte-order mark.
    const QString text = QString::fromLatin1(rmc + gga + "$GSENSOR,0.01,-0.02,0.98\r\n");
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (const QChar c : text) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    return {
        le,
        be,
        le.left(le.size() - 3),
        "\xEF\xBB\xBF" + rmc,
        QByteArray("\xFF\xFE") + QByteArray("\x3D\xD8\x00\xDE", 4) + QByteArray(rmc).replace('\n', '\0'),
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
