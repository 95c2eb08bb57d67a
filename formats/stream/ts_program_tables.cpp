#include "ts_program_tables.h"

namespace {

constexpr int kPacketBytes = 188;
constexpr int kHeaderBytes = 4;
constexpr unsigned char kSyncByte = 0x47;
constexpr unsigned char kTransportError = 0x80;
constexpr unsigned char kUnitStart = 0x40;
constexpr unsigned char kHasPayload = 0x10;
constexpr unsigned char kHasAdaptation = 0x20;

constexpr uint16_t kAssociationPid = 0x0000;
constexpr unsigned char kAssociationTable = 0x00;
constexpr unsigned char kProgramMapTable = 0x02;
// table_id, the flags with the 12-bit section length, then the 5 bytes every long-form section
// has (an id, the version, the section numbers); the CRC closes it.
constexpr int kSectionHead = 3;
constexpr int kLongFormHead = 8;
constexpr int kCrcBytes = 4;
constexpr int kMaxSectionLength = 1021;
constexpr unsigned char kLongForm = 0x80;

uint16_t be16(const unsigned char *p)
{
    return uint16_t((p[0] << 8) | p[1]);
}

uint16_t pid_at(const unsigned char *p)
{
    return uint16_t(be16(p) & 0x1FFF);
}

} // namespace

uint32_t mpeg_crc32(const unsigned char *bytes, int length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < length; ++i) {
        crc ^= uint32_t(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

bool is_media_stream_type(uint8_t streamType)
{
    switch (streamType) {
    case 0x01: // MPEG-1 video
    case 0x02: // MPEG-2 video
    case 0x03: // MPEG-1 audio
    case 0x04: // MPEG-2 audio
    case 0x0F: // AAC in ADTS
    case 0x10: // MPEG-4 visual
    case 0x11: // AAC in LATM
    case 0x1B: // H.264
    case 0x1C: // MPEG-4 audio without transport syntax
    case 0x1E: // auxiliary video
    case 0x1F: // H.264 scalable video
    case 0x20: // H.264 multiview video
    case 0x24: // HEVC
    case 0x25: // HEVC temporal sub-layers
    case 0x2D: // MPEG-H 3D audio
    case 0x2E: // MPEG-H 3D audio, auxiliary stream
    case 0x33: // VVC
        return true;
    default: return false;
    }
}

void TsProgramTables::read_packet(const char *packet)
{
    const auto *u = reinterpret_cast<const unsigned char *>(packet);
    if (u[0] != kSyncByte || (u[1] & kTransportError) || !(u[1] & kUnitStart) || !(u[3] & kHasPayload))
        return;
    const uint16_t pid = pid_at(u + 1);
    if (pid != kAssociationPid && !mapPids_.test(pid))
        return;
    int at = (u[3] & kHasAdaptation) ? kHeaderBytes + 1 + u[4] : kHeaderBytes;
    // The pointer field: how far into the payload the section begins.
    if (at >= kPacketBytes)
        return;
    at += 1 + u[at];
    if (at + kSectionHead > kPacketBytes)
        return;
    const unsigned char *section = u + at;
    const int length = be16(section + 1) & 0x0FFF;
    const int whole = kSectionHead + length;
    if (!(section[1] & kLongForm) || length > kMaxSectionLength || whole < kLongFormHead + kCrcBytes
        || at + whole > kPacketBytes || mpeg_crc32(section, whole) != 0)
        return;
    if (pid == kAssociationPid && section[0] == kAssociationTable)
        read_association(section, whole);
    else if (pid != kAssociationPid && section[0] == kProgramMapTable)
        read_program_map(section, whole);
}

void TsProgramTables::read_association(const unsigned char *section, int length)
{
    // (program number, PID) pairs; program 0 names the network table, not a program map.
    const int end = length - kCrcBytes;
    for (int at = kLongFormHead; at + 4 <= end; at += 4) {
        if (be16(section + at) != 0)
            mapPids_.set(pid_at(section + at + 2));
    }
}

void TsProgramTables::read_program_map(const unsigned char *section, int length)
{
    // The PCR PID and the program's descriptors, then per stream: its type, its PID and the
    // length of its descriptors.
    constexpr int kProgramInfoAt = kLongFormHead + 2;
    const int end = length - kCrcBytes;
    if (kProgramInfoAt + 2 > end)
        return;
    int at = kProgramInfoAt + 2 + (be16(section + kProgramInfoAt) & 0x0FFF);
    while (at + 5 <= end) {
        if (is_media_stream_type(section[at]))
            mediaPids_.set(pid_at(section + at + 1));
        at += 5 + (be16(section + at + 3) & 0x0FFF);
    }
}

bool TsProgramTables::is_media_pid(uint16_t pid) const
{
    return pid < mediaPids_.size() && mediaPids_.test(pid);
}
