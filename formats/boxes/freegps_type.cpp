#include "freegps_type.h"

#include "byte_search.h"
#include "file_reads.h"
#include "static_tables.h"
#include "text_probes.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

const QByteArray kRecordText = QByteArrayLiteral("freeGPS");
constexpr int64_t kStretchBytes = 1015808;
constexpr int64_t kStretchOverlap = 8;
constexpr int64_t kSearchEnd = 10000000;
constexpr int kOccurrencesTaken = 2;
// The fields looked at lie in the first 116 bytes of the record.
constexpr int kRecordBytes = 116;
constexpr int64_t kTurnkeyTailBytes = 100;
constexpr int64_t kZx06FromEnd = 5;

bool within(uint32_t v, uint32_t low, uint32_t high)
{
    return v >= low && v <= high;
}

// The fields of a record at offset k of its first kRecordBytes bytes.
struct Record {
    const uchar *bytes;
    uint32_t u32(int k) const { return qFromLittleEndian<quint32>(bytes + k); }
    uint16_t be16(int k) const { return qFromBigEndian<quint16>(bytes + k); }
    float f32(int k) const
    {
        const uint32_t raw = u32(k);
        float v;
        std::memcpy(&v, &raw, sizeof v);
        return v;
    }
    bool has(int k, const char *hex) const
    {
        const QByteArray want = QByteArray::fromHex(hex);
        return std::memcmp(bytes + k, want.constData(), size_t(want.size())) == 0;
    }
};

// The record's own layout at P + 7: a space after "freeGPS" and the low byte of the u32 at
// P + 8 tell the cameras of the day-and-month rule apart.
int type_of_dated_record(const QString &path, const Record &r)
{
    if (r.has(7, "2098"))
        return find_string_in_file(path, kTurnkeyTailBytes, kFromEnd, QByteArray("TURNKEY"),
                                   uint64_t(kTurnkeyTailBytes))
                       != 0
                   ? WHEELWITNESS_HD_PRO_PLUS
                   : APEMANC550v2;
    const float f = r.f32(60);
    return f > 0.0f && f <= 9000.0f ? PDG55H : VANTRUE_N2;
}

int type_of_record(QFile &file, const QString &path, const Record &r)
{
    if (within(r.u32(108), 2001, 2099))
        return PX90;
    if (r.u32(8) == 496)
        return REDTIGER_F7N;
    if (r.u32(8) == 112)
        return PX90_ND;
    const uint32_t v = r.u32(56);
    if (within(v, 11, 80) && v != 65)
        return PAPAGO_GS780;
    if (within(r.u32(24), 11, 80))
        return A119FW20;
    if (within(r.u32(108), 1, 31) && within(r.u32(112), 1, 12))
        return type_of_dated_record(path, r);
    if (within(r.be16(50), 2011, 2029))
        return NEXTBASE512G;
    if (within(v & 0xFFFFu, 2011, 2029)) {
        char tail[4];
        const bool zx06 = read_exact(file, file.size() - kZx06FromEnd, tail, 4) && std::memcmp(tail, "ZX06", 4) == 0;
        return zx06 ? JUNSUN_S100G : REXING_V1P;
    }
    if (r.has(7, "204C"))
        return NOVATEK_ND;
    if (within(r.u32(84), 1, 31) && within(r.u32(88), 1, 12))
        return WASPCAM;
    if (r.u32(8) == 1008)
        return INNOVV_K5V2;
    if (r.has(7, "20050100"))
        return CROSSTOUR_CR750;
    return UNKNOW;
}

} // namespace

uint64_t freegps_record_offset(const QString &path)
{
    const int64_t size = QFileInfo(path).size();
    uint64_t taken = 0;
    int count = 0;
    // Each stretch is one window (the last one the rest of the file); the window search gives
    // the first occurrence in it.
    for (int64_t start = 0; start < size && count < kOccurrencesTaken; start += kStretchBytes - kStretchOverlap) {
        const int64_t window = std::min(kStretchBytes, size - start);
        const uint64_t at = find_bytes_in_file_window(path, start, kFromStart, kRecordText, window);
        if (at != 0) {
            taken = at;
            ++count;
        }
        if (start + window > kSearchEnd)
            break;
    }
    return taken;
}

int freegps_type_of(const QString &path)
{
    const uint64_t at = freegps_record_offset(path);
    QFile file(path);
    uchar bytes[kRecordBytes];
    if (at == 0 || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        || !read_exact(file, int64_t(at), reinterpret_cast<char *>(bytes), kRecordBytes))
        return UNKNOW;
    return type_of_record(file, path, Record{bytes});
}

int get_freegps_type(MainWindow *)
{
    return freegps_type_of(probe_video_path());
}
