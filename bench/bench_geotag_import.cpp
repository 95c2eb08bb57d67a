// The geotag import of a 16 MB text file that is not a geotag file: lines of a few bytes
// (blank ones and short words), read from a file as the control center's Import reads it.
// Goal: under a second.

#include "geotag_file.h"
#include "geotags.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("notes.text"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block;
        for (int i = 0; block.size() < (1 << 20); ++i)
            block += i % 3 ? "\n" : "word\n";
        for (int k = 0; k < 16; ++k)
            file.write(block);
    }
    static Geotag read[kMaxGeotags];
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const auto start = std::chrono::steady_clock::now();
    const GeotagFileRead result = read_geotag_file(&file, dir.path(), read, kMaxGeotags);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("geotag_import_16mb_s=%.3f\n", s);
    std::printf("geotag_import_16mb_skipped=%d\n", result.skipped);
    return 0;
}
