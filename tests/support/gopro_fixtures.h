#pragma once
// GoPro telemetry made by the tests from GPMF's public description: KLV items (four-character
// key, type, structure size, big-endian repeat, big-endian data padded to four bytes), nests,
// the GPS streams with their SCAL and TYPE items, whole payloads, and MP4 files whose "meta"
// track of sample format "gpmd" carries the payloads (chunks laid out as the test asks, "stco"
// or "co64", a 64-bit "mdat" size, a sparse hole before the data).

#include "binary_fixtures.h"

#include <QByteArray>
#include <QVector>

#include <array>
#include <cstdint>

// One item; data is padded with zeros to a multiple of four.
QByteArray gpmf_item(const QByteArray &key, char type, int structSize, int repeat, const QByteArray &data);
// A nest (type 0) of the children; its structure size and repeat give its byte size.
QByteArray gpmf_nest(const QByteArray &key, const QByteArray &children);
// Big-endian 32-bit values, one after another.
QByteArray gpmf_longs(const QVector<int32_t> &values);
// A text item of type 'c' (one sample of the whole text).
QByteArray gpmf_text(const QByteArray &key, const QByteArray &text);

// A GPS fix as a stream stores it: degrees, metres, metres per second.
struct GpsFix {
    double lat = 0.0;
    double lon = 0.0;
    double alt = 0.0;
    double speed2d = 0.0;
    double speed3d = 0.0;
};

// STRM with GPSF fix, GPSP precision (DOP x 100), SCAL (1e7, 1e7, 1000, 1000, 100) and GPS5
// (type l, 20 bytes a sample).
QByteArray gps5_stream(const QVector<GpsFix> &fixes, uint32_t fix = 3, uint16_t precision = 150);
// STRM with SCAL of nine values, TYPE "lllllllSS" and GPS9 (type '?', 32 bytes a sample);
// days, seconds, DOP and fix follow the five GPS5 values.
QByteArray gps9_stream(const QVector<GpsFix> &fixes);
// STRM with a Karma drone's GPRI stream: TYPE "Jlllllll", a time in seconds (microseconds
// scaled by 1e6) from firstSecond on, 0.1 s apart, then latitude, longitude, altitude (m),
// two accuracies, speed (the 3D speed, m/s) and track (degrees).
QByteArray gpri_stream(const QVector<GpsFix> &fixes, double firstSecond = 145.9);
// GPS fixes of no lock: every value 0.
QVector<GpsFix> no_fixes(int n);
// DEVC with DVID 1, DVNM name and the streams.
QByteArray gopro_payload(const QByteArray &streams, const QByteArray &name = "HERO8 Black");
// n fixes of the pattern: lat 45 + k/1000, lon 7 - k/1000, alt 100 + k, speed 10 + k m/s.
QVector<GpsFix> gps_fixes(int n, int from = 0);

struct GpmdLayout {
    uint32_t timescale = 1000;
    uint32_t sampleDelta = 1000; // ticks per payload
    // Samples in each chunk, in chunk order; empty: one payload per chunk. Runs of equal
    // counts become one "stsc" entry each.
    QVector<uint32_t> samplesPerChunk;
    bool co64 = false;
    bool largeMdat = false;    // "mdat" with size 1 and a 64-bit size
    int64_t holeBytes = 0;     // zeros inside "mdat" before the first chunk
    int gapBetweenChunks = 12; // bytes of other data between two chunks
    QByteArray udta;           // a "udta" box's payload in "moov" when not empty
    QByteArray sampleFormat = "gpmd";
    QByteArray handlerType = "meta";
    int64_t movieTicks = -1;       // the duration "mvhd" gives; -1: the payloads' span
    uint32_t videoTicks = 0;       // the video track's duration at 90,000 ticks a second
    int metadataTracks = 1;        // a second one lists the same payloads again
    bool onePayloadStored = false; // every chunk offset points at the first payload (all alike)
};

// The pieces of the file (over zeros) and its size.
struct GoProFile {
    QVector<FilePiece> pieces;
    int64_t size = 0;
    bool write(const QString &path) const;
    QByteArray bytes() const; // the whole file (small files only)
};

// ftyp, mdat (hole, then the chunks), moov with mvhd, a video track and the metadata track(s).
GoProFile gopro_file(const QVector<QByteArray> &payloads, const GpmdLayout &layout = GpmdLayout());

// Adds a "meta"/"gpmd" track with the payloads (one a second of sampleDelta ticks at the time
// scale) to an MP4 whose last box is "moov", as ffmpeg writes them: the track goes at the end
// of "moov" (with a "udta" of that payload when given), the payloads into an "mdat" after it.
bool add_gpmd_track(const QString &path, const QVector<QByteArray> &payloads, uint32_t timescale,
                    uint32_t sampleDelta, const QByteArray &udta = QByteArray());
