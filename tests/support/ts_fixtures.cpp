/*
 * Builds synthetic 188-byte transport stream packets in memory for tests. Every packet goes
 * through ts_packet, which writes the four header bytes and brings the body to length. The GPS,
 * video and table builders differ only in the body and flags they hand to it. ts_stream joins
 * filler packets and the GPS packets of a list of records, such as ts_records returns, into one
 * byte array. Nothing is kept between calls, so equal arguments give equal bytes.
 */
#include "ts_fixtures.h"

#include "binary_fixtures.h"
#include "static_tables.h"
#include "ts_program_tables.h"

#include <random>

namespace {

constexpr int kPacket = 188;
constexpr uint16_t kGpsPid = 0x0300;
constexpr uint16_t kVideoPid = 0x0100;
constexpr uint16_t kTablePid = 0x0000;
constexpr uint8_t kPayloadOnly = 0x10;

// The bytes from packet offset 4 on with fields placed at absolute packet offsets.
class PacketBody
{
public:
    // Starts as 184 bytes of 0xFF, so gaps between fields look like padding.
    PacketBody() : bytes_(kPacket - 4, '\xFF') { }
    // Offset 10 lands at index 6. Offsets below 4 belong to the header and must not be passed; a
    // field that ends by 188 leaves the length unchanged.
    PacketBody &at(int offset, const QByteArray &field)
    {
        bytes_.replace(offset - 4, field.size(), field);
        return *this;
    }
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Joins two arrays because a + b on plain chars would add their codes as integers.
QByteArray letters(char a, char b)
{
    return QByteArray(1, a) + QByteArray(1, b);
}

} // namespace

QByteArray ts_packet(uint16_t pid, bool unitStart, uint8_t byte3, const QByteArray &body, bool priority)
{
    QByteArray p(4, '\0');
    p[0] = '\x47';
    // The five high bits of the 13-bit PID share this byte with the flags: PID 0x0300 with unit
    // start gives 0x43, then 0x00 in the next byte.
    p[1] = char((unitStart ? 0x40 : 0) | (priority ? 0x20 : 0) | ((pid >> 8) & 0x1F));
    p[2] = char(pid & 0xFF);
    p[3] = char(byte3);
    p += body.left(kPacket - 4);
    if (p.size() < kPacket)
        p += QByteArray(kPacket - p.size(), '\xFF');
    return p;
}

QByteArray ts_video_packet(int k)
{
    QByteArray body;
    // The four decoy bytes equal the header of a real GPS packet. Each round of seven steps adds 4
    // + 6 bytes, so a decoy stands at 0, 10, ... 180 and the body ends at exactly 184.
    for (int i = 0; body.size() < kPacket - 4; ++i)
        body += (i % 7 == 0) ? QByteArray("\x47\x43\x00\x10", 4) : QByteArray(1, char(k * 31 + i * 7));
    return ts_packet(kVideoPid, k % 5 == 0, uint8_t(kPayloadOnly | (k & 0x0F)), body);
}

QByteArray ts_coded_frame_packet(int k)
{
    // The engine's output is fixed by the standard: every run and machine gets the same bytes.
    std::mt19937 engine(uint32_t(1000 + k));
    QByteArray body(kPacket - 4, '\0');
    // Takes the low byte of each draw directly, since the standard distributions may differ
    // between libraries.
    for (char &c : body)
        c = char(engine() & 0xFF);
    return ts_packet(kVideoPid, false, uint8_t(kPayloadOnly | (k & 0x0F)), body);
}

QByteArray ts_gps_packets(int cameraType, const TsRecord &r)
{
    const QDate d = r.utc.date();
    const QTime t = r.utc.time();
    const uint32_t yy = uint32_t(d.year() % 100);
    PacketBody body;
    switch (cameraType) {
    case VIOFO_A119G_V3_TS:
    case INNOVV_K3_TS:
    case INNOVV_K2_TS: {
        // The record takes 40 bytes from here: six integers, four single bytes, three floats. The
        // zero byte puts the floats at b + 28.
        const int b = cameraType == INNOVV_K2_TS ? 120 : 10;
        body.at(b, le32(uint32_t(t.hour())) + le32(uint32_t(t.minute())) + le32(uint32_t(t.second())) + le32(yy)
                       + le32(uint32_t(d.month())) + le32(uint32_t(d.day())) + "A" + letters(r.latLetter, r.lonLetter)
                       + QByteArray(1, '\0') + lef32(r.latDdmm) + lef32(r.lonDdmm) + lef32(r.knots));
        return ts_packet(kGpsPid, true, kPayloadOnly, body.bytes());
    }
    case INNOVV_K5_TS:
        body.at(11, letters(r.latLetter, r.lonLetter) + QByteArray(1, '\0') + lef32(r.latDdmm) + lef32(r.lonDdmm)
                        + lef32(r.knots));
        return ts_packet(kGpsPid, true, kPayloadOnly, body.bytes());
    case BLUESKYSEA_B4K_TS: {
        // Seven 16-bit values fill bytes 174 to 187, so the packet ends right after the low half
        // of the year.
        body.at(174, le16(uint16_t(t.hour())) + le16(0) + le16(uint16_t(t.minute())) + le16(0)
                         + le16(uint16_t(t.second())) + le16(0) + le16(uint16_t(yy)));
        PacketBody next;
        // The rest of the record continues in a packet without unit start and with counter 1.
        next.at(148, le32(uint32_t(d.month())) + le32(uint32_t(d.day())) + QByteArray(1, 'A')
                         + letters(r.latLetter, r.lonLetter) + QByteArray(1, '\0') + lef32(r.latDdmm)
                         + lef32(r.lonDdmm) + lef32(r.knots));
        return ts_packet(kGpsPid, true, kPayloadOnly, body.bytes())
               + ts_packet(kGpsPid, false, kPayloadOnly | 1, next.bytes());
    }
    default: return QByteArray();
    }
}

namespace {

// A long-form section: table id, length, the id field, version 0 (current), section 0 of 0, the
// body, the CRC.
QByteArray table_section(uint8_t tableId, uint16_t id, const QByteArray &body)
{
    // Counts what follows the length field: five header bytes, the body and the CRC. The
    // association table's 4-byte body gives 13 (0x0D).
    const int length = 5 + body.size() + 4;
    QByteArray s;
    s += char(tableId);
    s += char(0xB0 | ((length >> 8) & 0x0F));
    s += char(length & 0xFF);
    s += char(id >> 8);
    s += char(id & 0xFF);
    s += char(0xC1);
    s += '\0';
    s += '\0';
    s += body;
    // Covers everything from the table id on, so it must come after the length and body are in
    // place.
    const uint32_t crc = mpeg_crc32(reinterpret_cast<const unsigned char *>(s.constData()), s.size());
    s += char(crc >> 24);
    s += char((crc >> 16) & 0xFF);
    s += char((crc >> 8) & 0xFF);
    s += char(crc & 0xFF);
    return s;
}

QByteArray pid_field(uint16_t pid)
{
    return QByteArray(1, char(0xE0 | (pid >> 8))) + QByteArray(1, char(pid & 0xFF));
}

// A 12-bit length (its four reserved bits set) and the descriptors.
QByteArray descriptor_loop(const QByteArray &descriptors)
{
    const int length = descriptors.size();
    return QByteArray(1, char(0xF0 | ((length >> 8) & 0x0F))) + QByteArray(1, char(length & 0xFF)) + descriptors;
}

} // namespace

QByteArray ts_program_tables(uint16_t mapPid, const TsStreams &streams, const TsDescriptors &descriptors)
{
    const QByteArray pointer(1, '\0');
    const QByteArray association = table_section(0x00, 1, QByteArray("\x00\x01", 2) + pid_field(mapPid));
    QByteArray entries;
    for (const auto &s : streams)
        entries += QByteArray(1, char(s.first)) + pid_field(s.second) + descriptor_loop(descriptors.stream);
    // PID 0x1FFF says that the program has no clock reference.
    const uint16_t pcrPid = streams.isEmpty() ? 0x1FFF : streams.first().second;
    const QByteArray map = table_section(0x02, 1,
                                         pid_field(pcrPid) + descriptor_loop(descriptors.program) + entries);
    // The pointer byte leaves 183 bytes for a section; a longer one would be cut by ts_packet and
    // lose its CRC.
    return ts_packet(kTablePid, true, kPayloadOnly, pointer + association)
           + ts_packet(mapPid, true, kPayloadOnly, pointer + map);
}

QByteArray ts_stream(int cameraType, const QVector<TsRecord> &records, int between)
{
    QByteArray s;
    int k = 0;
    // k runs on across the calls, so the table packet comes at filler 0, 40, 80 and so on,
    // whatever the number of records.
    const auto others = [&] {
        for (int i = 0; i < between; ++i, ++k)
            s += k % 40 == 0 ? ts_packet(kTablePid, true, kPayloadOnly, QByteArray("\x00\x00\xB0\x0D", 4))
                             : ts_video_packet(k);
    };
    for (const TsRecord &r : records) {
        others();
        s += ts_gps_packets(cameraType, r);
    }
    others();
    return s;
}

QVector<TsRecord> ts_records(const QDateTime &start, int count)
{
    QVector<TsRecord> records;
    for (int k = 0; k < count; ++k) {
        TsRecord r;
        r.utc = start.addSecs(k);
        r.latDdmm = 4807.0f + 0.01f * float(k);
        r.latLetter = 'N';
        r.lonDdmm = 1131.0f;
        r.lonLetter = 'W';
        r.knots = 10.0f + float(k % 500);
        records.append(r);
    }
    return records;
}
