// Geotag files of any bytes.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "geotag_file.h"
#include "geotags.h"

#include <QBuffer>
#include <QDir>
#include <cmath>

// Reads the input from memory as a geotag file into a table with room for 7 rows, then checks the
// result: a count from 0 to 7, an untouched guard row behind the table, and finite numbers and a
// title in each counted row. The seeds start from one good header and row and vary them with a
// byte order mark, odd numbers, very long fields, more rows than fit and cut ends.
void fuzz_one(const QByteArray &input)
{
    // A few slots fewer than the table holds, so that reading past the capacity would show.
    constexpr int kCapacity = 7;
    // Static, so rows of an earlier input stay in the table; only those below r.count belong to
    // this one.
    static Geotag out[kCapacity + 1];
    out[kCapacity].title = QStringLiteral("guard");
    QByteArray bytes(input);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const GeotagFileRead r = read_geotag_file(&buffer, QDir::tempPath(), out, kCapacity);
    FUZZ_REQUIRE(r.count >= 0 && r.count <= kCapacity);
    FUZZ_REQUIRE(out[kCapacity].title == QStringLiteral("guard"));
    for (int i = 0; i < r.count; ++i) {
        FUZZ_REQUIRE(std::isfinite(out[i].lat) && std::isfinite(out[i].lon));
        FUZZ_REQUIRE(std::isfinite(out[i].speed) && std::isfinite(out[i].duration));
        FUZZ_REQUIRE(!out[i].title.isEmpty());
    }
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray header = "ID\tGeoTag Name\tGeoTag Date\tGeoTag Time\tVideo Name\tVideo Point (sec)\t"
                              "Speed (mph)\tLatitude (deg)\tLongitude (deg)\tVideo Duration (secs)\tmSeconds1970\n";
    const QByteArray line =
        "1\tExit 12\t2023-11-14\t22:13:20\tFILE0001.MP4\t1234.567\t88.5\t48.85837\t2.294481\t180\t1700000000123\n";
    std::vector<QByteArray> seeds;
    seeds.push_back(header + line);
    seeds.push_back("\xEF\xBB\xBF" + header + QByteArray(line).replace("\n", "\r\n"));
    seeds.push_back(header + QByteArray(line).replace("1234.567", "-1.5e+04"));
    // -86400000 ms is one day before the start of 1970, so the time is negative.
    seeds.push_back(header + QByteArray(line).replace("1700000000123", "-86400000"));
    // Long runs and many repeats: digits where a number column stands, tabs, one long line.
    seeds.push_back("1\tT\tD\tT\tV\t" + QByteArray(200000, '7') + "x\n" + line);
    seeds.push_back(QByteArray(100000, '\t') + "\n" + line);
    seeds.push_back(QByteArray(300000, '9'));
    // A long exponent, and exponents without digits.
    seeds.push_back(header + QByteArray(line).replace("88.5", "8e+" + QByteArray(200000, '7')));
    seeds.push_back(header + QByteArray(line).replace("88.5", "8e").replace("48.85837", "-e5"));
    QByteArray many = header;
    for (int i = 0; i < 20; ++i)
        many += line;
    seeds.push_back(many);
    QByteArray starts;
    for (int i = 0; i < 50000; ++i)
        starts += "1\t2\t";
    seeds.push_back(starts + "\n" + line);
    // Truncations of a good file.
    const QByteArray whole = header + line + line;
    // The cuts fall inside the header, right after it, behind the tab that follows the first row's
    // time (30 characters in), and just before the last newline.
    for (int cut : {1, 12, int(header.size()), int(header.size()) + 30, int(whole.size()) - 1})
        seeds.push_back(whole.left(cut));
    return seeds;
}

FUZZ_TARGET_ENTRY
