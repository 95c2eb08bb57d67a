#include "gopro_gps.h"

#include "finite_number.h"
#include "gpmf_parser.h"
#include "mp4_source.h"

#include <new>
#include <vector>

namespace {

// The GPS streams, in order of preference.
constexpr uint32_t kGpsStreams[] = {gpmf_fourcc("GPS5"), gpmf_fourcc("GPS9"), gpmf_fourcc("GPRI")};
// Latitude, longitude, altitude and speed are elements 0, 1, 2 and 4 of a sample.
constexpr uint32_t kElementsNeeded = 5;
constexpr double kKmhPerMetrePerSecond = 3.6;

bool find_gps_stream(GpmfState *state)
{
    for (uint32_t key : kGpsStreams)
        if (gpmf_find_next(state, key, true) == kGpmfOk)
            return true;
    return false;
}

} // namespace

int load_gopro_gps(const QString &path, GoProTrack *track)
{
    if (!track)
        return 0;
    track->count = 0;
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
    const uint32_t payloads = mp4_payload_count(source.get());
    for (uint32_t i = 0; i < payloads && track->count < uint32_t(kMaxPoints); ++i) {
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
        if (!find_gps_stream(&state))
            continue;
        const uint32_t samples = gpmf_repeat(&state);
        const uint32_t elements = gpmf_elements_in_struct(&state);
        if (samples == 0 || elements < kElementsNeeded)
            continue;
        try {
            values.resize(size_t(samples) * elements);
        } catch (const std::bad_alloc &) {
            continue;
        }
        if (gpmf_scaled_data(&state, values.data(), values.size() * sizeof(double), 0, samples, 'd') != kGpmfOk)
            continue;
        // The payload's span shared equally among its samples, in single precision.
        const float step = (end - start) / float(samples);
        for (uint32_t j = 0; j < samples; ++j) {
            const float t = float(j) * step + start;
            // A time no whole second of a video can have keeps no sample.
            if (!(t >= 0.0f && t < 4294967296.0f))
                continue;
            const int64_t second = int64_t(t);
            if (second == previousSecond)
                continue;
            previousSecond = second;
            const double *v = values.data() + size_t(j) * elements;
            const uint32_t k = track->count;
            track->time[k] = uint32_t(second);
            track->lat[k] = v[0];
            track->lon[k] = v[1];
            track->alt[k] = v[2];
            track->speed[k] = float_or_zero(v[4] * kKmhPerMetrePerSecond);
            if (++track->count == uint32_t(kMaxPoints))
                break;
        }
    }
    mp4_close_source(source);
    return result;
}
