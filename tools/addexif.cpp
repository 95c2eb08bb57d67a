// addexif SOURCE DEST COMMENT LAT LON ALT
// Writes a GPS position (latitude, longitude, altitude with their references) and a comment
// into the EXIF data of a JPEG. SOURCE is read; DEST receives the result (the same file when
// both are equal). Exit codes: 0 written, 1 wrong arguments, 2 the image could not be read or
// written.

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

bool parse_number(const char *text, double *value)
{
    char *end = nullptr;
    *value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(*value);
}

// Degrees as EXIF's three rationals: degrees, minutes, seconds to 1/10000.
std::string dms(double degrees)
{
    degrees = std::fabs(degrees);
    const long d = static_cast<long>(degrees);
    const double minutesFull = (degrees - d) * 60.0;
    const long m = static_cast<long>(minutesFull);
    const long s = std::lround((minutesFull - m) * 60.0 * 10000.0);
    return std::to_string(d) + "/1 " + std::to_string(m) + "/1 " + std::to_string(s) + "/10000";
}

bool copy_file(const std::string &from, const std::string &to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return in.good() || in.eof() ? static_cast<bool>(out) : false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 7) {
        std::cerr << "usage: addexif SOURCE DEST COMMENT LAT LON ALT\n";
        return 1;
    }
    const std::string source = argv[1];
    const std::string dest = argv[2];
    const std::string comment = argv[3];
    double lat = 0, lon = 0, alt = 0;
    if (!parse_number(argv[4], &lat) || !parse_number(argv[5], &lon) || !parse_number(argv[6], &alt)
        || std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0) {
        std::cerr << "addexif: latitude, longitude and altitude must be numbers in range\n";
        return 1;
    }
    try {
        Exiv2::XmpParser::initialize();
        if (dest != source && !copy_file(source, dest)) {
            std::cerr << "addexif: could not copy " << source << " to " << dest << "\n";
            return 2;
        }
        auto image = Exiv2::ImageFactory::open(dest);
        if (image.get() == nullptr)
            return 2;
        image->readMetadata();
        Exiv2::ExifData &exif = image->exifData();
        exif["Exif.GPSInfo.GPSVersionID"] = "2 2 0 0";
        exif["Exif.GPSInfo.GPSLatitudeRef"] = lat < 0 ? "S" : "N";
        exif["Exif.GPSInfo.GPSLatitude"] = dms(lat);
        exif["Exif.GPSInfo.GPSLongitudeRef"] = lon < 0 ? "W" : "E";
        exif["Exif.GPSInfo.GPSLongitude"] = dms(lon);
        // Reference 0: above sea level, 1: below.
        auto altRef = Exiv2::Value::create(Exiv2::unsignedByte);
        altRef->read(alt < 0 ? "1" : "0");
        exif.add(Exiv2::ExifKey("Exif.GPSInfo.GPSAltitudeRef"), altRef.get());
        exif["Exif.GPSInfo.GPSAltitude"] = Exiv2::URational(
            static_cast<uint32_t>(std::lround(std::fabs(alt) * 100.0)), 100);
        exif["Exif.Photo.UserComment"] = "charset=Ascii " + comment;
        exif["Exif.Image.ImageDescription"] = comment;
        image->writeMetadata();
    } catch (const Exiv2::AnyError &e) {
        std::cerr << "addexif: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
