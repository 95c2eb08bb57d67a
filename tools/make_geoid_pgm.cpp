// Turns a global geoid grid in NOAA's GTX format (the EGM96 15-minute grid that proj-data ships)
// into the PGM raster that GeographicLib::Geoid reads.
//
// GTX: a 40-byte big-endian header (double lat0, lon0, dlat, dlon; int32 rows, cols), then
// rows*cols big-endian float32 heights in metres, row 0 at the southern edge, column 0 at lon0.
// GeographicLib's PGM: "P5", "# Offset" and "# Scale" comments, width height, 65535, then
// big-endian uint16 raw values with height = offset + scale * raw, row 0 at 90N, column 0 at 0E.
//
// Usage: make_geoid_pgm <input.gtx> <output.pgm>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The same constants as GeographicLib's published egm96-15.pgm, so the raster matches it.
constexpr double kOffset = -108.0;
constexpr double kScale = 0.003;
constexpr std::size_t kHeaderSize = 40;
// Grid spacing and origin must be whole multiples of this fraction of a degree.
constexpr double kAngleTolerance = 1e-9;

struct GtxHeader {
    double lat0, lon0, dlat, dlon;
    int32_t rows, cols;
};

uint64_t read_be(const unsigned char *p, int size)
{
    uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | p[i];
    return value;
}

double be_double(const unsigned char *p)
{
    const uint64_t bits = read_be(p, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float be_float(const unsigned char *p)
{
    const uint32_t bits = uint32_t(read_be(p, 4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int32_t be_int32(const unsigned char *p)
{
    return int32_t(uint32_t(read_be(p, 4)));
}

bool whole_multiple(double value, double step)
{
    const double n = value / step;
    return std::fabs(n - std::round(n)) < kAngleTolerance;
}

int fail(const std::string &message)
{
    std::fprintf(stderr, "make_geoid_pgm: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return fail("usage: make_geoid_pgm <input.gtx> <output.pgm>");
    const std::string inputPath = argv[1];
    const std::string outputPath = argv[2];

    std::ifstream input(inputPath, std::ios::binary);
    if (!input)
        return fail("cannot open the EGM96 grid " + inputPath
                    + " (Debian package proj-data ships it as /usr/share/proj/egm96_15.gtx)");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(input)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < kHeaderSize)
        return fail(inputPath + " is too short for a GTX header");

    const unsigned char *p = bytes.data();
    const GtxHeader h{be_double(p),      be_double(p + 8), be_double(p + 16),
                      be_double(p + 24), be_int32(p + 32), be_int32(p + 36)};

    // Only a whole-earth grid whose nodes fall on the PGM's nodes can be copied value by value.
    if (!(h.rows >= 3 && h.cols >= 2 && h.rows <= 100000 && h.cols <= 100000))
        return fail(inputPath + ": implausible grid size");
    if (!(h.dlat > 0 && h.dlon > 0 && std::isfinite(h.lat0) && std::isfinite(h.lon0)))
        return fail(inputPath + ": implausible grid spacing");
    if (std::fabs(h.lat0 + 90.0) > kAngleTolerance || std::fabs(h.dlat * (h.rows - 1) - 180.0) > kAngleTolerance
        || std::fabs(h.dlon * h.cols - 360.0) > kAngleTolerance || !whole_multiple(h.lon0, h.dlon))
        return fail(inputPath + ": not a global grid from 90S to 90N over 360 degrees of longitude");
    if (h.cols % 2 != 0 || h.rows % 2 == 0)
        return fail(inputPath + ": GeographicLib needs an even width and an odd height");

    const std::size_t rows = std::size_t(h.rows);
    const std::size_t cols = std::size_t(h.cols);
    const std::size_t expected = kHeaderSize + rows * cols * 4;
    if (bytes.size() != expected)
        return fail(inputPath + ": expected " + std::to_string(expected) + " bytes, found "
                    + std::to_string(bytes.size()));

    // GTX column c lies at lon0 + c*dlon; PGM column j at j*dlon.
    const long long shift = std::llround(-h.lon0 / h.dlon);
    const long long ncols = (long long)cols;
    std::vector<unsigned char> raster(rows * cols * 2);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::size_t gtxRow = rows - 1 - row;
        for (std::size_t col = 0; col < cols; ++col) {
            const std::size_t gtxCol = std::size_t((((long long)col - shift) % ncols + ncols) % ncols);
            const float height = be_float(p + kHeaderSize + (gtxRow * cols + gtxCol) * 4);
            const double raw = std::round((double(height) - kOffset) / kScale);
            if (!std::isfinite(height) || raw < 0 || raw > 65535)
                return fail(inputPath + ": height " + std::to_string(height) + " at row " + std::to_string(gtxRow)
                            + " column " + std::to_string(gtxCol) + " does not fit the PGM range");
            const unsigned value = unsigned(raw);
            raster[(row * cols + col) * 2] = (unsigned char)(value >> 8);
            raster[(row * cols + col) * 2 + 1] = (unsigned char)(value & 0xff);
        }
    }

    // Written beside the target and renamed, so an interrupted build never leaves half a grid.
    const std::string partial = outputPath + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out)
            return fail("cannot write " + partial);
        out << "P5\n"
            << "# Geoid file in PGM format for the GeographicLib::Geoid class\n"
            << "# Description WGS84 EGM96, 15-minute grid\n"
            << "# Origin converted from " << inputPath << "\n"
            << "# Offset " << kOffset << "\n"
            << "# Scale " << kScale << "\n"
            << cols << " " << rows << "\n"
            << "65535\n";
        out.write(reinterpret_cast<const char *>(raster.data()), std::streamsize(raster.size()));
        out.close();
        if (!out)
            return fail("cannot write " + partial);
    }
    if (std::rename(partial.c_str(), outputPath.c_str()) != 0) {
        std::remove(partial.c_str());
        return fail("cannot rename " + partial + " to " + outputPath);
    }
    return 0;
}
