#include "gopro_gps.h"

#include "finite_number.h"
#include "gpmf_parser.h"
#include "gps_points.h"
#include "mp4_source.h"
#include "shared_tables.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace {

// Where latitude, longitude, altitude (m) and speed (m/s) stand in a sample of each GPS
// stream. GPS5 and GPS9 begin latitude, longitude, altitude, 2D speed, 3D speed (gpmf-parser's
// README); a Karma drone's GPRI begins with a time in seconds, then latitude, longitude and
// altitude, and holds its speed at element 6 (its track at 7).
struct GpsStream {
    uint32_t key;
    uint32_t elements[4]; // latitude, longitude, altitude, speed
};

// The GPS streams, in order of preference.
constexpr GpsStream kGpsStreams[] = {
    {gpmf_fourcc("GPS5"), {0, 1, 2, 4}},
    {gpmf_fourcc("GPS9"), {0, 1, 2, 4}},
    {gpmf_fourcc("GPRI"), {1, 2, 3, 6}},
};
constexpr uint32_t kValuesPerSample = 4;
constexpr uint32_t kGpsf = gpmf_fourcc("GPSF");
// GPSF: 0 no lock, 2 or 3 a 2D or 3D lock (gpmf-parser's README).
constexpr int kFirstFix = 2;
constexpr double kKmhPerMetrePerSecond = 3.6;

// The payload's first GPS stream by preference, the state on its data item.
const GpsStream *find_gps_stream(GpmfState *state)
{
    for (const GpsStream &stream : kGpsStreams)
        if (gpmf_find_next(state, stream.key, true) == kGpmfOk)
            return &stream;
    return nullptr;
}

// Whether the stream's GPSF item says that the receiver has no fix; a stream without one (or
// with one that cannot be read) does not say so.
bool stream_without_fix(const GpmfState &gps)
{
    GpmfState f = gps;
    if (gpmf_find_prev(&f, kGpsf, false) != kGpmfOk)
        return false;
    const char type = gpmf_type(&f);
    uint32_t fix = 0;
    if ((type != 'L' && type != 'l') || gpmf_struct_size(&f) != sizeof fix || gpmf_repeat(&f) < 1
        || gpmf_formatted_data(&f, &fix, sizeof fix, 0, 1) != kGpmfOk)
        return false;
    return (type == 'l' ? int64_t(int32_t(fix)) : int64_t(fix)) < kFirstFix;
}

} // namespace

uint32_t gopro_payload_limit(double seconds, int64_t fileSize)
{
    // A payload worth reading holds a GPS item, and a real file's payloads lie side by side:
    // the file has room for no more of them than this, whatever its index says.
    const double bySize = fileSize > 0 ? double(fileSize / kSmallestGpsPayload) : 0.0;
    const double bySeconds = seconds > 0.0 ? std::ceil(seconds) * kGoProPayloadsPerSecond + kGoProExtraPayloads
                                           : double(kGoProExtraPayloads);
    const double limit = std::min(bySize, bySeconds);
    return limit >= double(UINT32_MAX) ? UINT32_MAX : uint32_t(limit);
}

int load_gopro_gps(const QString &path, MovieBlock &block, const std::function<bool()> &keepGoing)
{
    block.nPoints = 0;
    block.cutAtMaxPoints = false;
    std::unique_ptr<Mp4Source> source = open_mp4_source(path, mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    if (!source)
        return 0;
    if (!(mp4_duration(source.get()) > 0.0f) || mp4_payload_count(source.get()) == 0) {
        mp4_close_source(source);
        return 0;
    }

    int result = 0;
    int64_t previousSecond = -1;
    std::vector<uint8_t> payload;
    std::vector<double> values;
    // The video's own duration, not the metadata track's, whose tables a damaged or hostile file
    // may stretch to any length.
    const uint32_t payloads = qMin(mp4_payload_count(source.get()),
                                   gopro_payload_limit(mp4_video_seconds(source.get()), source->fileSize));
    bool full = false;
    for (uint32_t i = 0; i < payloads && !full; ++i) {
        if (keepGoing && i > 0 && i % kGoProPayloadsPerPoll == 0 && !keepGoing()) {
            result = kGoProWalkCancelled;
            break;
        }
        // Too small for a GPS item: not worth a read.
        if (mp4_payload_size(source.get(), i) < kSmallestGpsPayload)
            continue;
        if (!mp4_get_payload(source.get(), payload, i))
            break;
        float start = 0.0f, end = 0.0f;
        result = mp4_payload_time(source.get(), i, &start, &end);
        if (result != 0)
            break;
        GpmfState state;
        result = gpmf_init(&state, payload.data(), payload.size());
        if (result != 0)
            break;
        const GpsStream *stream = find_gps_stream(&state);
        if (!stream)
            continue;
        // Before the receiver locks, the camera writes samples of zeros under a GPSF of 0.
        if (stream_without_fix(state))
            continue;
        const uint32_t samples = gpmf_repeat(&state);
        if (samples == 0)
            continue;
        try {
            values.resize(size_t(samples) * kValuesPerSample);
        } catch (const std::bad_alloc &) {
            continue;
        }
        // Only the four elements used are converted, whatever the width of the sample; a stream
        // too narrow to hold them, or whose scaling fails, gives no sample.
        if (gpmf_scaled_elements(&state, values.data(), values.size(), 0, samples, stream->elements, kValuesPerSample)
            != kGpmfOk)
            continue;
        // The payload's span shared equally among its samples, in single precision.
        const float step = (end - start) / float(samples);
        for (uint32_t j = 0; j < samples; ++j) {
            const double *v = values.data() + size_t(j) * kValuesPerSample;
            // A position of exactly 0,0 is a receiver without a fix, not a place.
            if (v[0] == 0.0 && v[1] == 0.0)
                continue;
            const float t = float(j) * step + start;
            // A time no whole second of a video can have keeps no sample.
            if (!(t >= 0.0f && t < 2147483648.0f))
                continue;
            const int64_t second = int64_t(t);
            if (second == previousSecond)
                continue;
            previousSecond = second;
            GpsPoint p = fix_point(int32_t(second), v[0], v[1], float_or_zero(v[3] * kKmhPerMetrePerSecond));
            p.alt = v[2];
            if (!append_point(block, p, kPointFix | kPointAlt)) {
                full = true;
                break;
            }
        }
    }
    mp4_close_source(source);
    return result;
}
