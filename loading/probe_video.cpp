#include "probe_video.h"

#include "mp4_gps_tables.h"
#include "mp4_source.h"
#include "shared_tables.h"

#include <QFile>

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

ProbeCandidates::ProbeCandidates(int n) : count_(qBound(0, n, int(kMaxBlocks))), middle_(count_ / 2) { }

int ProbeCandidates::next()
{
    // Step 0 is the middle, then 2d - 1 is middle + d and 2d is middle - d.
    while (step_ < 2 * count_) {
        const int step = step_++;
        const int distance = (step + 1) / 2;
        const int block = step == 0 ? middle_ : (step % 2 == 1 ? middle_ + distance : middle_ - distance);
        if (block >= 0 && block < count_ && probe_video_readable(blocks[block].movieFile))
            return block;
    }
    return -1;
}

int readable_probe_index(int n)
{
    const int first = ProbeCandidates(n).next();
    return first >= 0 ? first : qMax(0, qMin(n, int(kMaxBlocks)) / 2);
}
