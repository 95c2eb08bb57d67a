#include "ts_gps_reader.h"

#include "camera_reader_frame.h"
#include "file_reads.h"
#include "finite_number.h"
#include "held_file_bytes.h"
#include "shared_tables.h"
#include "speed_unit.h"
#include "static_tables.h"
#include "ts_program_tables.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// Packets read at a time: about a megabyte, whole packets only, so that a read never splits one.
constexpr int kPacketsPerRead = 5577;

constexpr uchar kSyncByte = 0x47;
// Byte 1 without its priority bit: no transport error, payload unit start, PID bits 0x03; byte 2
// the low PID byte.
constexpr uchar kGpsPidHigh = 0x43;
constexpr uchar kPriorityBit = 0x20;
constexpr uchar kGpsPidLow = 0x00;
constexpr uint16_t kGpsPid = 0x0300;
// Header byte 3: adaptation field control in bits 4 and 5.
constexpr uchar kHasPayload = 0x10;
constexpr uchar kHasAdaptation = 0x20;
constexpr int kHeaderBytes = 4;

// Where the records lie in their packets.
constexpr int kRecordBase = 10;          // VIOFO_A119G_V3_TS, INNOVV_K3_TS
constexpr int kInnovvK2RecordBase = 120; // INNOVV_K2_TS
constexpr int kInnovvK5Record = 11;      // INNOVV_K5_TS: its first field, the latitude letter
constexpr int kBlueskyseaFirstField = 174;

int16_t i16_at(const char *p, int offset)
{
    return qFromLittleEndian<int16_t>(p + offset);
}

float f32_at(const char *p, int offset)
{
    return finite_or_zero(le_float(p + offset));
}

// The first byte of the packet that the type's record uses.
int record_start(int cameraType)
{
    switch (cameraType) {
    case BLUESKYSEA_B4K_TS: return kBlueskyseaFirstField;
    case VIOFO_A119G_V3_TS:
    case INNOVV_K3_TS: return kRecordBase;
    case INNOVV_K5_TS: return kInnovvK5Record;
    case INNOVV_K2_TS: return kInnovvK2RecordBase;
    default: return -1;
    }
}

// The record's date as "20%d%02d%02d%02d%02d%02d" read with "yyyyMMddhhmmss".
int32_t record_time(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second)
{
    // Fields beyond a few digits form no valid date; -1 keeps them invalid.
    const auto field = [](int64_t v) { return v < 0 || v > 100000 ? -1 : int(v); };
    return camera_fix_time_20yy(field(year), field(month), field(day), field(hour), field(minute), field(second));
}

// A speed near the float's limit would become infinite in km/h: it reads as 0, as a field that
// does not convert.
float knots_kmh(float knots)
{
    return finite_or_zero(float(double(knots) * kKmhPerKnot));
}

} // namespace

bool is_ts_gps_packet(const char *packet, int cameraType)
{
    const auto *u = reinterpret_cast<const uchar *>(packet);
    if (u[0] != kSyncByte || (u[1] & uchar(~kPriorityBit)) != kGpsPidHigh || u[2] != kGpsPidLow)
        return false;
    // A packet without payload carries no record; an adaptation field that reaches into the
    // record's bytes leaves it no room.
    if (!(u[3] & kHasPayload))
        return false;
    const int payloadStart = (u[3] & kHasAdaptation) ? kHeaderBytes + 1 + u[4] : kHeaderBytes;
    const int start = record_start(cameraType);
    if (start < 0 || payloadStart > start)
        return false;
    // A payload that begins with a PES start code is a video's or an audio stream's packet.
    static const uchar pesStart[3] = {0x00, 0x00, 0x01};
    return payloadStart + 3 > kTsPacketBytes || std::memcmp(u + payloadStart, pesStart, 3) != 0;
}

GpsPoint parse_ts_gps_record(int cameraType, const char *packet, const char *next)
{
    GpsPoint fix;
    fix.time = 0;
    const char *p = packet;
    switch (cameraType) {
    case VIOFO_A119G_V3_TS:
    case INNOVV_K3_TS:
    case INNOVV_K2_TS: {
        const int b = cameraType == INNOVV_K2_TS ? kInnovvK2RecordBase : kRecordBase;
        fix.time = record_time(le_u32_at(p, b + 12), le_u32_at(p, b + 16), le_u32_at(p, b + 20), le_u32_at(p, b),
                               le_u32_at(p, b + 4), le_u32_at(p, b + 8));
        fix.lat = ddmm_degrees(f32_at(p, b + 28)) * hemisphere_sign(p[b + 25], 's');
        fix.lon = ddmm_degrees(f32_at(p, b + 32)) * hemisphere_sign(p[b + 26], 'w');
        fix.speed = knots_kmh(f32_at(p, b + 36));
        break;
    }
    case INNOVV_K5_TS:
        fix.lat = ddmm_degrees(f32_at(p, 14)) * hemisphere_sign(p[11], 's');
        fix.lon = ddmm_degrees(f32_at(p, 18)) * hemisphere_sign(p[12], 'w');
        fix.speed = knots_kmh(f32_at(p, 22));
        break;
    case BLUESKYSEA_B4K_TS: {
        if (!next)
            break;
        const char *q = next;
        fix.time = record_time(i16_at(p, 186), le_u32_at(q, 148), le_u32_at(q, 152), i16_at(p, 174),
                               i16_at(p, 178), i16_at(p, 182));
        fix.lat = ddmm_degrees(f32_at(q, 160)) * hemisphere_sign(q[157], 's');
        fix.lon = ddmm_degrees(f32_at(q, 164)) * hemisphere_sign(q[158], 'w');
        fix.speed = knots_kmh(f32_at(q, 168));
        break;
    }
    default: break;
    }
    return fix;
}

int walk_ts_gps_packets(QIODevice &file, int cameraType, const std::function<bool(const GpsPoint &)> &onFix)
{
    if (record_start(cameraType) < 0 || !file.seek(0))
        return 0;
    const bool twoPackets = cameraType == BLUESKYSEA_B4K_TS;
    QByteArray buffer(kPacketsPerRead * kTsPacketBytes, '\0');
    // A GPS packet of BLUESKYSEA_B4K_TS that was the last packet of a read, waiting for the one after it.
    char pending[kTsPacketBytes];
    bool havePending = false;
    int count = 0;
    TsProgramTables tables;
    const auto hand_on = [&](const char *p, const char *q) {
        ++count;
        return onFix(parse_ts_gps_record(cameraType, p, q));
    };
    for (;;) {
        const qint64 got = read_up_to(file, buffer.data(), buffer.size());
        const qint64 whole = got / kTsPacketBytes;
        const char *b = buffer.constData();
        qint64 k = 0;
        if (havePending) {
            if (whole < 1 || uchar(b[0]) != kSyncByte || !hand_on(pending, b))
                return count;
            // Used up: the next read begins with a packet of its own.
            havePending = false;
            k = 1;
        }
        for (; k < whole; ++k) {
            const char *p = b + k * kTsPacketBytes;
            if (uchar(p[0]) != kSyncByte)
                return count;
            tables.read_packet(p);
            if (!is_ts_gps_packet(p, cameraType) || tables.is_media_pid(kGpsPid))
                continue;
            if (!twoPackets) {
                if (!hand_on(p, nullptr))
                    return count;
                continue;
            }
            if (k + 1 < whole) {
                const char *q = p + kTsPacketBytes;
                if (uchar(q[0]) != kSyncByte || !hand_on(p, q))
                    return count;
                ++k; // the packet after a GPS packet belongs to its record
                continue;
            }
            if (got < buffer.size())
                return count; // no whole packet after it
            std::memcpy(pending, p, kTsPacketBytes);
            havePending = true;
        }
        // A read that came short reached the end of the file; a packet cut short there is none.
        if (got < buffer.size())
            return count;
    }
}

void load_gps_data_TS(ReaderProgress &progress, int cameraType, int n)
{
    const bool countedFromFileDate = cameraType == INNOVV_K5_TS;
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        b.hasAlt = b.hasSats = b.hasHdop = b.hasGforce = false;
        int64_t t0 = 0;
        if (countedFromFileDate) {
            // The file's date stands for the end of the recording: the post-processing counts
            // the clip's duration back from it.
            t0 = file_wall_clock_base(b.movieFile.absoluteFilePath());
            b.endStamped = true;
        }
        // The probe video's bytes, held while the probes looked at it, are not read again.
        const std::unique_ptr<QIODevice> file = open_camera_file(b.movieFile.absoluteFilePath());
        if (!file)
            return BlockRead::Next;
        walk_ts_gps_packets(*file, cameraType, [&](GpsPoint fix) {
            if (countedFromFileDate)
                fix.time = point_time(t0, b.nPoints);
            return append_point(b, fix, kPointFix);
        });
        return BlockRead::Next;
    };
    // INNOVV_K5_TS's records hold no date: its times are counted from the file's.
    CameraReaderRun run;
    run.timedRecords = !countedFromFileDate;
    run_camera_reader(progress, n, run, readBlock);
}
