#include "hero_reader.h"

#include "camera_reader_frame.h"
#include "geoid.h"
#include "gopro_gps.h"
#include "gps_points.h"
#include "reader_progress.h"
#include "shared_tables.h"

#include <QDateTime>
#include <QFileInfo>

#include <limits>

namespace {

// Seconds since 1970 of a sample: the time of the block's last sample is the file's date.
int32_t anchored_time(int64_t firstSecond, int32_t sampleSecond)
{
    const int64_t t = firstSecond + int64_t(sampleSecond);
    if (t > std::numeric_limits<int32_t>::max() || t < std::numeric_limits<int32_t>::min())
        return -1; // as camera_fix_time marks a time beyond the 32-bit range
    return int32_t(t);
}

} // namespace

void load_gps_data_hero(ReaderProgress &progress, int n)
{
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        const QString path = b.movieFile.absoluteFilePath();
        // A long sample table takes a while: Cancel is heard while it is read.
        if (load_gopro_gps(path, b, [&] { return reader_keep_going(progress, i); }) == kGoProWalkCancelled) {
            // The video is dropped with the load's end: none of it stays or is cached.
            b.nPoints = 0;
            return BlockRead::Stop;
        }
        b.hasAlt = true;
        // The walk timed each point in seconds from the start of the video.
        const int count = point_count(b);
        if (count > 0) {
            const int64_t modified = QFileInfo(path).lastModified().toSecsSinceEpoch();
            const int64_t first = modified - int64_t(b.time[count - 1]);
            for (int k = 0; k < count; ++k)
                b.time[k] = anchored_time(first, b.time[k]);
        }
        for (int k = 0; k < count; ++k)
            geoid_separation(&b.geoidCorrection[k], b.lat[k], b.lon[k]);
        for (int k = 0; k < count; ++k)
            b.alt[k] = add_point_correction(i, k, b.alt[k]);
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, timed_records_run(), readBlock);
}
