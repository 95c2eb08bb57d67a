// The ".cacheF" file of a video: what the ffmpeg analysis found (duration, frame rate and
// frame size), declared with the GPS cache in gps_cache.h.

#include "cache_file_io.h"
#include "cache_folder.h"
#include "configuration.h"
#include "gps_cache.h"
#include "shared_tables.h"

#include <QDataStream>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr qint16 kVideoInfoCacheVersion = 1;

// What a save can have written: numbers, and a duration of -1 (unknown) or a length up to
// the range of a stored time. Anything else would make the conversions of the duration to
// milliseconds or minutes overflow.
bool plausible_values(double duration, double frameRate)
{
    return std::isfinite(frameRate) && std::fabs(frameRate) <= std::numeric_limits<float>::max()
           && duration >= -1.0 && duration <= std::numeric_limits<int32_t>::max();
}

} // namespace

int load_video_info_cache(int index)
{
    if (!config.useCache)
        return kCacheOff;
    if (index < 0 || index >= kMaxBlocks)
        return kCacheNoFile;
    MovieBlock &b = blocks[index];
    QByteArray bytes;
    const int status = read_cache_file(kVideoInfoCacheKind, b.movieFile, kVideoInfoCacheBytes, &bytes);
    if (status != kCacheDone)
        return status;

    QDataStream in(bytes);
    if (bytes.size() < int(sizeof(qint16)))
        return discard_damaged_cache_file(kVideoInfoCacheKind, b.movieFile);
    qint16 version = 0;
    in >> version;
    if (version != kVideoInfoCacheVersion)
        return refuse_cache_version(kVideoInfoCacheKind, b.movieFile, version, kVideoInfoCacheVersion);
    if (bytes.size() != kVideoInfoCacheBytes)
        return discard_damaged_cache_file(kVideoInfoCacheKind, b.movieFile);
    double duration = 0.0;
    double frameRate = 0.0;
    qint32 width = 0;
    qint32 height = 0;
    in >> duration >> frameRate >> width >> height;
    if (!plausible_values(duration, frameRate))
        return discard_damaged_cache_file(kVideoInfoCacheKind, b.movieFile);
    b.duration = float(duration);
    b.frameRate = float(frameRate);
    b.frameWidth = width;
    b.frameHeight = height;
    return kCacheDone;
}

int save_video_info_cache(int index)
{
    if (!config.useCache)
        return kCacheOff;
    if (index < 0 || index >= kMaxBlocks)
        return kCacheNothingToSave;
    const MovieBlock &b = blocks[index];
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Floats go out as 8-byte doubles, the stream's default precision.
    out << kVideoInfoCacheVersion << b.duration << b.frameRate << qint32(b.frameWidth) << qint32(b.frameHeight);
    return write_cache_file(kVideoInfoCacheKind, b.movieFile, bytes);
}
