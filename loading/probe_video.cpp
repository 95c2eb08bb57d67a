#include "probe_video.h"

#include "mp4_gps_tables.h"
#include "mp4_source.h"
#include "shared_tables.h"

#include <QFile>

#include <vector>

namespace {

// Files of the ISO box family as cameras name them; other containers (AVI, transport
// streams) have no box index to look for.
bool box_container_name(const QFileInfo &video)
{
    const QString suffix = video.suffix();
    return suffix.compare(QLatin1String("mp4"), Qt::CaseInsensitive) == 0
           || suffix.compare(QLatin1String("mov"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool probe_video_readable(const QFileInfo &video)
{
    const QFileInfo fresh(video.absoluteFilePath());
    // A named pipe or a device under a video's name would block the open or never end.
    if (!fresh.isFile())
        return false;
    QFile file(fresh.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() <= 0)
        return false;
    if (!box_container_name(fresh))
        return true;
    // A clip whose index came first keeps it when the recording is cut off: its movie data then
    // runs past the end of the file, and the GPS records that follow the movie data are gone.
    if (!top_level_boxes_fit(file))
        return false;
    file.close();
    std::vector<Mp4Track> tracks;
    return mp4_tracks(fresh.absoluteFilePath(), &tracks) && !tracks.empty();
}

std::vector<int> readable_probe_candidates(int n, int most)
{
    std::vector<int> candidates;
    const int count = qMin(n, int(kMaxBlocks));
    const int middle = count / 2;
    for (int distance = 0; distance < count && int(candidates.size()) < most; ++distance) {
        const int later = middle + distance;
        const int earlier = middle - distance;
        if (later < count && probe_video_readable(blocks[later].movieFile))
            candidates.push_back(later);
        if (int(candidates.size()) < most && distance > 0 && earlier >= 0
            && probe_video_readable(blocks[earlier].movieFile))
            candidates.push_back(earlier);
    }
    return candidates;
}

int readable_probe_index(int n)
{
    const std::vector<int> first = readable_probe_candidates(n, 1);
    return first.empty() ? qMax(0, qMin(n, int(kMaxBlocks)) / 2) : first.front();
}
