#include "gps_cache.h"

#include "cache_file_io.h"
#include "cache_folder.h"
#include "configuration.h"
#include "gps_points.h"
#include "gps_postprocess.h"
#include "shared_tables.h"
#include "usable_position.h"

#include <QDataStream>

namespace {

// Raised whenever what a file means changes, so that files written before count as a bad
// version and their videos are read again. 2: a file holds what its video alone gives (files
// of version 1 could hold points that a reader carried over from the video before it). 3: the
// header tells whether the track was cut at kMaxPoints; and the readers of scrambled subtitles,
// GoPro files and UTF-16 NMEA logs give other points than before.
constexpr qint16 kGpsCacheVersion = 3;

// The six flags, in the order the header holds them.
struct PresenceFlags {
    bool hasAlt = false;
    bool hasSats = false;
    bool hasHdop = false;
    bool hasGforce = false;
    bool endStamped = false;
    bool cutAtMaxPoints = false;
};

int record_bytes(const PresenceFlags &f)
{
    return kGpsCacheRecordBytes + (f.hasGforce ? kGpsCacheGforceBytes : 0) + (f.hasAlt ? kGpsCacheAltBytes : 0)
           + (f.hasHdop ? kGpsCacheHdopBytes : 0) + (f.hasSats ? kGpsCacheSatsBytes : 0);
}

constexpr int kLargestGpsCacheFile = kGpsCacheHeaderBytes
                                     + kMaxPoints
                                           * (kGpsCacheRecordBytes + kGpsCacheGforceBytes + kGpsCacheAltBytes
                                              + kGpsCacheHdopBytes + kGpsCacheSatsBytes);

PresenceFlags flags_of(const MovieBlock &b)
{
    return {b.hasAlt, b.hasSats, b.hasHdop, b.hasGforce, b.endStamped, b.cutAtMaxPoints};
}

// The block at index when it exists and its point arrays were allocated.
MovieBlock *block_with_arrays(int index)
{
    if (index < 0 || index >= kMaxBlocks || !blocks[index].time)
        return nullptr;
    return &blocks[index];
}

bool has_any_position(const MovieBlock &b, int count)
{
    for (int i = 0; i < count; ++i)
        if (!is_null_position(b.lat[i], b.lon[i]))
            return true;
    return false;
}

QByteArray encode_points(const MovieBlock &b, int count)
{
    const PresenceFlags f = flags_of(b);
    QByteArray bytes;
    bytes.reserve(kGpsCacheHeaderBytes + count * record_bytes(f));
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream's default double precision writes every float as an 8-byte double.
    out << kGpsCacheVersion << f.hasAlt << f.hasSats << f.hasHdop << f.hasGforce << f.endStamped
        << f.cutAtMaxPoints << qint32(count);
    for (int i = 0; i < count; ++i) {
        out << qint32(b.time[i]) << b.lat[i] << b.lon[i] << b.speed[i] << b.dist[i] << b.cumDist[i] << b.bearing[i];
        if (f.hasGforce)
            out << b.gforceX[i] << b.gforceY[i] << b.gforceZ[i];
        if (f.hasAlt)
            out << b.alt[i];
        if (f.hasHdop)
            out << b.hdop[i];
        if (f.hasSats)
            out << qint32(b.sats[i]);
        out << b.geoidCorrection[i];
    }
    return bytes;
}

// Reads the points of a file whose whole size has been checked against its header.
void decode_points(QDataStream &in, int count, MovieBlock &b)
{
    for (int i = 0; i < count; ++i) {
        qint32 time = 0;
        in >> time >> b.lat[i] >> b.lon[i] >> b.speed[i] >> b.dist[i] >> b.cumDist[i] >> b.bearing[i];
        b.time[i] = time;
        if (b.hasGforce)
            in >> b.gforceX[i] >> b.gforceY[i] >> b.gforceZ[i];
        if (b.hasAlt)
            in >> b.alt[i];
        if (b.hasHdop)
            in >> b.hdop[i];
        if (b.hasSats) {
            qint32 sats = 0;
            in >> sats;
            b.sats[i] = sats;
        }
        in >> b.geoidCorrection[i];
    }
}

} // namespace

int load_gps_cache(int index)
{
    if (!config.useCache)
        return kCacheOff;
    MovieBlock *b = block_with_arrays(index);
    if (!b)
        return kCacheNoFile;
    QByteArray bytes;
    const int status = read_cache_file(kGpsCacheKind, b->movieFile, kLargestGpsCacheFile, &bytes);
    if (status != kCacheDone)
        return status;

    QDataStream in(bytes);
    if (bytes.size() < int(sizeof(qint16)))
        return discard_damaged_cache_file(kGpsCacheKind, b->movieFile);
    qint16 version = 0;
    in >> version;
    if (version != kGpsCacheVersion)
        return refuse_cache_version(kGpsCacheKind, b->movieFile, version, kGpsCacheVersion);
    if (bytes.size() < kGpsCacheHeaderBytes)
        return discard_damaged_cache_file(kGpsCacheKind, b->movieFile);
    PresenceFlags f;
    qint32 count = 0;
    in >> f.hasAlt >> f.hasSats >> f.hasHdop >> f.hasGforce >> f.endStamped >> f.cutAtMaxPoints >> count;
    // Only a file exactly as long as its header says was written whole.
    if (count < 1 || count > kMaxPoints || bytes.size() != kGpsCacheHeaderBytes + count * record_bytes(f))
        return discard_damaged_cache_file(kGpsCacheKind, b->movieFile);

    b->hasAlt = f.hasAlt;
    b->hasSats = f.hasSats;
    b->hasHdop = f.hasHdop;
    b->hasGforce = f.hasGforce;
    b->endStamped = f.endStamped;
    b->cutAtMaxPoints = f.cutAtMaxPoints;
    b->nPoints = count;
    decode_points(in, count, *b);
    return kCacheDone;
}

int save_gps_cache(int index)
{
    if (!config.useCache)
        return kCacheOff;
    MovieBlock *b = block_with_arrays(index);
    const int count = b ? point_count(*b) : 0;
    if (count < 1 || !has_any_position(*b, count))
        return kCacheNothingToSave;
    return write_cache_file(kGpsCacheKind, b->movieFile, encode_points(*b, count));
}
