/*
 * Builds GoPro telemetry from the inside out. Scaled fixes become GPMF items, the items a stream,
 * the streams a payload, and payloads go into a new MP4 or are appended to an existing one. Both
 * MP4 paths share track() and gpmd_tables(), which take chunk offsets counted from the start of
 * the file, so a caller must settle where the payloads lie before it builds the final tables. A
 * GoProFile keeps its written stretches as pieces, so a large hole costs no memory until bytes()
 * is called.
 */
#include "gopro_fixtures.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

QByteArray gpmf_item(const QByteArray &key, char type, int structSize, int repeat, const QByteArray &data)
{
    // A key of another length is cut or padded with spaces to four bytes, because the fields after
    // it are read by position.
    QByteArray out = key.left(4).leftJustified(4, ' ');
    out += char(type);
    // Sizes above 255 do not fit this byte, nor repeats above 65535 the next two; callers must
    // stay within that.
    out += char(uint8_t(structSize));
    out += be16(uint16_t(repeat));
    out += data;
    // The padding is left out of the size and repeat: the 7 bytes of "GPS RAW" are declared as 7
    // and stored as 8.
    while (out.size() % 4)
        out += '\0';
    return out;
}

QByteArray gpmf_nest(const QByteArray &key, const QByteArray &children)
{
    // Small nests count bytes; larger ones count words, as the format allows.
    if (children.size() <= 0xFFFF)
        return gpmf_item(key, 0, 1, children.size(), children);
    // No bytes are lost in the division, as gpmf_item() pads each child to a multiple of four:
    // 70000 bytes become 17500 words.
    return gpmf_item(key, 0, 4, children.size() / 4, children);
}

QByteArray gpmf_longs(const QVector<int32_t> &values)
{
    QByteArray out;
    for (int32_t v : values)
        out += be32(uint32_t(v));
    return out;
}

QByteArray gpmf_text(const QByteArray &key, const QByteArray &text)
{
    return gpmf_item(key, 'c', text.size(), 1, text);
}

namespace {

int32_t scaled(double v, double scale)
{
    // Rounding keeps a product that falls just under a whole number from losing one: 45.001
    // degrees gives 450010000. At 1e7 even 180 degrees fits 32 bits.
    return int32_t(std::llround(v * scale));
}

QByteArray gps5_sample(const GpsFix &f)
{
    return gpmf_longs({scaled(f.lat, 1e7), scaled(f.lon, 1e7), scaled(f.alt, 1000), scaled(f.speed2d, 1000),
                       scaled(f.speed3d, 100)});
}

} // namespace

QByteArray gps5_stream(const QVector<GpsFix> &fixes, uint32_t fix, uint16_t precision)
{
    QByteArray samples;
    for (const GpsFix &f : fixes)
        samples += gps5_sample(f);
    // UNIT holds five units of 3 bytes, and the explicit length 15 is needed because "m" is padded
    // with zero bytes that would end a C string. The SCAL divisors must match the factors in
    // gps5_sample().
    return gpmf_nest("STRM", gpmf_item("TSMP", 'L', 4, 1, be32(uint32_t(fixes.size())))
                                 + gpmf_text("STNM", "GPS (Lat., Long., Alt., 2D speed, 3D speed)")
                                 + gpmf_item("GPSF", 'L', 4, 1, be32(fix))
                                 + gpmf_item("GPSP", 'S', 2, 1, be16(precision))
                                 + gpmf_item("UNIT", 'c', 3, 5, QByteArray("degdegm\0\0m/sm/s", 15))
                                 + gpmf_item("SCAL", 'l', 4, 5, gpmf_longs({10000000, 10000000, 1000, 1000, 100}))
                                 + gpmf_item("GPS5", 'l', 20, fixes.size(), samples));
}

QByteArray gps9_stream(const QVector<GpsFix> &fixes)
{
    QByteArray samples;
    // The 20 bytes shared with GPS5 plus two longs and two shorts make the declared 32. Divided by
    // SCAL, the constants read 8000 days, 43200 s (noon), DOP 1.5 and fix 3.
    for (const GpsFix &f : fixes)
        samples += gps5_sample(f) + gpmf_longs({8000, 43200000}) + be16(150) + be16(3);
    return gpmf_nest("STRM", gpmf_text("STNM", "GPS (Lat., Long., Alt., 2D, 3D, days, secs, DOP, fix)")
                                 + gpmf_item("SCAL", 'l', 4, 9,
                                             gpmf_longs({10000000, 10000000, 1000, 1000, 100, 1, 1000, 100, 1}))
                                 + gpmf_text("TYPE", "lllllllSS")
                                 + gpmf_item("GPS9", '?', 32, fixes.size(), samples));
}

QByteArray gpri_stream(const QVector<GpsFix> &fixes, double firstSecond)
{
    QByteArray samples;
    for (int k = 0; k < fixes.size(); ++k) {
        const GpsFix &f = fixes[k];
        // 8 bytes of time and seven longs make 36. With firstSecond 145.9, fix 0 is stored as
        // 145900000 and fix 1 as 146000000. The accuracies 1500 and 2500 scale to 1.5 and 2.5, and
        // every fix has track 271.5.
        samples += be64(uint64_t(std::llround((firstSecond + 0.1 * k) * 1e6)))
                   + gpmf_longs({scaled(f.lat, 1e7), scaled(f.lon, 1e7), scaled(f.alt, 1000), 1500, 2500,
                                 scaled(f.speed3d, 1000), scaled(271.5, 100000)});
    }
    return gpmf_nest("STRM",
                     gpmf_text("STNM", "GPS RAW")
                         + gpmf_item("SCAL", 'l', 4, 8,
                                     gpmf_longs({1000000, 10000000, 10000000, 1000, 1000, 1000, 1000, 100000}))
                         + gpmf_text("TYPE", "Jlllllll") + gpmf_item("GPRI", '?', 36, fixes.size(), samples));
}

QVector<GpsFix> no_fixes(int n)
{
    return QVector<GpsFix>(n, GpsFix());
}

QByteArray gopro_payload(const QByteArray &streams, const QByteArray &name)
{
    return gpmf_nest("DEVC", gpmf_item("DVID", 'L', 4, 1, be32(1)) + gpmf_text("DVNM", name) + streams);
}

QVector<GpsFix> gps_fixes(int n, int from)
{
    QVector<GpsFix> fixes;
    // A second payload can carry on where the first stopped: gps_fixes(2, 10) starts at 45.010,
    // 6.990, altitude 110 and speed 20.
    for (int k = from; k < from + n; ++k)
        fixes.append({45.0 + k / 1000.0, 7.0 - k / 1000.0, 100.0 + k, 10.0 + k, 10.0 + k});
    return fixes;
}

bool GoProFile::write(const QString &path) const
{
    SparseFile file(size);
    for (const FilePiece &p : pieces)
        file.at(p.offset, p.bytes);
    return file.write(path);
}

QByteArray GoProFile::bytes() const
{
    QByteArray out(int(size), '\0');
    for (const FilePiece &p : pieces)
        out.replace(int(p.offset), p.bytes.size(), p.bytes);
    return out;
}

namespace {

QByteArray track(uint32_t trackId, const QByteArray &handler, const QByteArray &format, uint32_t timescale,
                 const QByteArray &tables, uint32_t duration = 0)
{
    // A sample entry: six reserved bytes and data reference 1, the "url " of this file.
    const QByteArray stsd = full_box("stsd", be32(1) + box(format, QByteArray(6, '\0') + be16(1)));
    const QByteArray stbl = box("stbl", stsd + tables);
    const QByteArray minf = box(
        "minf", box("gmhd", QByteArray()) + full_box("hdlr", "dhlr" + QByteArray("alis") + QByteArray(12, '\0'))
                    + box("dinf", full_box("dref", be32(1) + full_box("url ", QByteArray(), 0, 1))) + stbl);
    const QByteArray mdhd = full_box("mdhd", be32(0) + be32(0) + be32(timescale) + be32(duration) + be32(0));
    const QByteArray hdlr = full_box("hdlr", QByteArray("mhlr") + handler + QByteArray(12, '\0'));
    // tkhd: times, track ID, reserved, duration, reserved, layer, group, volume, reserved,
    // the identity matrix, width and height.
    QByteArray tkhd = be32(0) + be32(0) + be32(trackId) + be32(0) + be32(0) + QByteArray(16, '\0');
    tkhd += be32(0x10000) + be32(0) + be32(0) + be32(0) + be32(0x10000) + be32(0) + be32(0) + be32(0)
            + be32(0x40000000) + be32(0) + be32(0);
    return box("trak", full_box("tkhd", tkhd, 0, 1) + box("mdia", mdhd + hdlr + minf));
}

// The sample tables of the payloads, chunkOffsets[c] holding perChunk[c] of them.
QByteArray gpmd_tables(const QVector<QByteArray> &payloads, const QVector<uint32_t> &perChunk,
                       const QVector<uint64_t> &chunkOffsets, uint32_t sampleDelta, bool co64)
{
    QByteArray stsc;
    uint32_t entries = 0;
    for (int c = 0; c < perChunk.size(); ++c) {
        // A chunk with the same count as the one before adds no entry, since an "stsc" entry holds
        // until the next one: counts 2, 2, 3 give entries for chunks 1 and 3.
        if (c > 0 && perChunk[c] == perChunk[c - 1])
            continue;
        stsc += be32(uint32_t(c + 1)) + be32(perChunk[c]) + be32(1);
        ++entries;
    }
    QByteArray sizes;
    for (const QByteArray &p : payloads)
        sizes += be32(uint32_t(p.size()));
    QByteArray offsets = be32(uint32_t(chunkOffsets.size()));
    for (uint64_t o : chunkOffsets)
        offsets += co64 ? be64(o) : be32(uint32_t(o));
    return full_box("stts", be32(1) + be32(uint32_t(payloads.size())) + be32(sampleDelta))
           + full_box("stsc", be32(entries) + stsc)
           + full_box("stsz", be32(0) + be32(uint32_t(payloads.size())) + sizes)
           + full_box(co64 ? "co64" : "stco", offsets);
}

} // namespace

GoProFile gopro_file(const QVector<QByteArray> &payloads, const GpmdLayout &layout)
{
    GoProFile file;
    const QByteArray ftyp = box("ftyp", "mp41\0\0\0\0mp41");
    const int64_t mdatHeader = layout.largeMdat ? 16 : 8;
    const int64_t dataStart = ftyp.size() + mdatHeader + layout.holeBytes;

    // The chunks: samplesPerChunk[c] payloads each, a gap of other bytes between chunks.
    QVector<uint32_t> perChunk = layout.samplesPerChunk;
    if (perChunk.isEmpty())
        perChunk = QVector<uint32_t>(payloads.size(), 1);
    QByteArray data;
    QVector<uint64_t> chunkOffsets;
    int next = 0;
    for (uint32_t n : perChunk) {
        // Only the first chunk's payloads are stored, while the size table still lists every
        // payload, so they must all have the same size for the samples to read correctly.
        if (layout.onePayloadStored && !data.isEmpty()) {
            chunkOffsets.append(uint64_t(dataStart));
            continue;
        }
        if (!data.isEmpty())
            data += QByteArray(layout.gapBetweenChunks, char(0xEE));
        chunkOffsets.append(uint64_t(dataStart + data.size()));
        for (uint32_t k = 0; k < n && next < payloads.size(); ++k)
            data += payloads[next++];
    }
    const int64_t mdatSize = mdatHeader + layout.holeBytes + data.size();

    // The data lies before "moov", so its offsets are already final and do not depend on how large
    // the tables become.
    const QByteArray tables = gpmd_tables(payloads, perChunk, chunkOffsets, layout.sampleDelta, layout.co64);
    const uint32_t duration = layout.movieTicks >= 0 ? uint32_t(layout.movieTicks)
                                                     : uint32_t(payloads.size()) * layout.sampleDelta;
    QByteArray moov = full_box("mvhd",
                               be32(0) + be32(0) + be32(layout.timescale) + be32(duration) + QByteArray(80, '\0'));
    // A video track first: its tables are never read.
    moov += track(1, "vide", "avc1", 90000,
                  full_box("stts", be32(0)) + full_box("stsz", be32(0) + be32(0)) + full_box("stco", be32(0)),
                  layout.videoTicks);
    for (int t = 0; t < layout.metadataTracks; ++t)
        moov += track(uint32_t(2 + t), layout.handlerType, layout.sampleFormat, layout.timescale, tables);
    if (!layout.udta.isEmpty())
        moov += box("udta", layout.udta);
    moov = box("moov", moov);

    QByteArray head = ftyp;
    // A 32-bit size of 1 announces a 64-bit size after the type, which is why mdatHeader is 16 in
    // this case.
    if (layout.largeMdat)
        head += be32(1) + "mdat" + be64(uint64_t(mdatSize));
    else
        head += be32(uint32_t(mdatSize)) + "mdat";
    file.pieces.append({0, head});
    // Nothing is stored for the hole between the end of head and dataStart.
    file.pieces.append({dataStart, data + moov});
    file.size = dataStart + data.size() + moov.size();
    return file;
}

bool add_gpmd_track(const QString &path, const QVector<QByteArray> &payloads, uint32_t timescale,
                    uint32_t sampleDelta, const QByteArray &udta)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray video = file.readAll();
    // The new track goes at the end of "moov", which must be the file's last box so that no
    // offset of the video moves; the payloads follow in an "mdat" of their own.
    int64_t at = 0, last = -1;
    while (at + 8 <= video.size()) {
        const uint32_t size = qFromBigEndian<quint32>(video.constData() + at);
        // Rejects the special sizes 0 (to the end of the file) and 1 (a 64-bit size follows), and
        // keeps the walk moving forward.
        if (size < 8)
            return false;
        last = at;
        at += size;
    }
    // If at has passed the end, the last box is cut short; if it stopped before, stray bytes
    // follow the last box.
    if (last < 0 || at != video.size() || video.mid(int(last) + 4, 4) != "moov")
        return false;
    const int64_t moov = last;
    const QVector<uint32_t> perChunk(payloads.size(), 1);
    QVector<uint64_t> offsets(payloads.size(), 0);
    const QByteArray extra = udta.isEmpty() ? QByteArray() : box("udta", udta);
    // The track's size does not depend on the offsets' values: build it once to measure it.
    const int trakSize =
        track(3, "meta", "gpmd", timescale, gpmd_tables(payloads, perChunk, offsets, sampleDelta, false)).size();
    // The payloads start after the old file, the new track, any "udta" and the 8-byte header of
    // the "mdat": 10000 + 500 + 0 + 8 gives 10508.
    uint64_t next = uint64_t(video.size()) + uint64_t(trakSize + extra.size()) + 8;
    QByteArray data;
    for (int k = 0; k < payloads.size(); ++k) {
        offsets[k] = next + uint64_t(data.size());
        data += payloads[k];
    }
    const QByteArray trak = track(3, "meta", "gpmd", timescale,
                                  gpmd_tables(payloads, perChunk, offsets, sampleDelta, false));
    const uint32_t moovSize = qFromBigEndian<quint32>(video.constData() + moov)
                              + uint32_t(trak.size() + extra.size());
    // Only the size word of "moov" is overwritten in place; the rest is appended. A false from
    // here on can leave a changed file.
    if (!file.seek(moov) || file.write(be32(moovSize)) != 4 || !file.seek(video.size()))
        return false;
    const QByteArray tail = trak + extra + box("mdat", data);
    return file.write(tail) == tail.size();
}
