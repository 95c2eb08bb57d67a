#include "video_analysis.h"

#include "gps_cache.h"
#include "movie_info.h"
#include "shared_tables.h"

#include <QVector>

#include <vector>

namespace {

int loaded_count()
{
    return qBound(0, int(nBlocks), kMaxBlocks);
}

} // namespace

void analyze_loaded_videos(const QString &ffmpeg, const std::function<void(int index)> &step,
                           const std::function<bool()> &stopped)
{
    const int count = loaded_count();
    std::vector<bool> restored(size_t(count), false);
    for (int i = 0; i < count; ++i)
        restored[size_t(i)] = load_video_info_cache(i) == kCacheDone;

    QStringList inputs;
    QVector<int> blockOfInput;
    auto run = [&] {
        if (inputs.isEmpty())
            return true;
        get_movie_info(ffmpeg, inputs, blockOfInput);
        inputs.clear();
        blockOfInput.clear();
        return !(stopped && stopped());
    };
    for (int i = 0; i < count; ++i) {
        if (step)
            step(i);
        if (restored[size_t(i)])
            continue;
        inputs << blocks[i].movieFile.absoluteFilePath();
        blockOfInput << i;
        if ((i + 1) % kAnalysisBatch == 0 && !run())
            return;
    }
    if (step)
        step(-1);
    if (!run())
        return;
    for (int i = 0; i < loaded_count(); ++i)
        if (!restored[size_t(i)] && blocks[i].duration >= 0.0f)
            save_video_info_cache(i);
}

QStringList videos_without_duration()
{
    QStringList names;
    for (int i = 0; i < loaded_count(); ++i)
        if (blocks[i].duration < 0.0f)
            names << blocks[i].movieFile.fileName();
    return names;
}
