// Filler points in front of a track that covers fewer seconds than its video, one per missing
// second, so that the track covers the whole clip.

#include "gps_postprocess.h"

#include "gps_points.h"
#include "gps_postprocess_steps.h"

#include <algorithm>

void add_front_fillers(MovieBlock &b)
{
    const int n = point_count(b);
    // Without a point there is nothing to copy, and without a time nothing to count back
    // from: such a block stays as it is.
    if (n == 0 || b.time[0] == kBadGpsTime)
        return;
    // The points cover the seconds from their first time to their last (they are sorted by
    // now); only the video's seconds beyond that are missing in front. A gap inside the track
    // (a fix the receiver lost, a sentence dropped for its checksum) is no second missing in
    // front: counting it there would run the whole track late against the picture.
    const int64_t covered = int64_t(b.time[n - 1]) - int64_t(b.time[0]) + 1;
    const int64_t missing = int64_t(whole_seconds(b.duration)) - covered;
    // A video longer than the arrays gets as many fillers as still fit.
    const int k = int(std::min<int64_t>(missing, kMaxPoints - n));
    if (k <= 0)
        return;
    for (int i = n - 1; i >= 0; --i)
        write_point(b, i + k, read_point(b, i));
    GpsPoint filler = read_point(b, k);
    const int32_t firstTime = filler.time;
    filler.dist = 0.0;
    for (int j = 0; j < k; ++j) {
        filler.time = saturated_time(int64_t(firstTime) - (k - j));
        write_point(b, j, filler);
    }
    b.nPoints = n + k;
    b.integrityFlags |= IntegrityFrontFiller;
}
