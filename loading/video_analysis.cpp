#include "video_analysis.h"

#include "gps_cache.h"
#include "movie_info.h"
#include "shared_tables.h"

#include <QCoreApplication>
#include <QVector>

#include <vector>

namespace {

int loaded_count()
{
    return qBound(0, int(nBlocks), kMaxBlocks);
}

} // namespace

void analyze_loaded_videos(const QString &ffmpeg, const std::function<void(int index)> &step,
                           const std::function<bool()> &stopped,
                           const std::function<bool()> &cancelled,
                           const std::function<void(int index)> &describing)
{
    const int count = loaded_count();
    std::vector<bool> restored(size_t(count), false);
    for (int i = 0; i < count; ++i)
        restored[size_t(i)] = load_video_info_cache(i) == kCacheDone;

    QStringList inputs;
    QVector<int> blockOfInput;
    bool wasCancelled = false;
    auto is_cancelled = [&] { return wasCancelled = wasCancelled || (cancelled && cancelled()); };
    auto run = [&] {
        if (inputs.isEmpty())
            return true;
        const QVector<int> runBlocks = blockOfInput;
        get_movie_info(
            ffmpeg, inputs, blockOfInput,
            [&](int input) {
                // The first run of a batch starts where the steps are; a further one starts
                // behind a file ffmpeg could not read.
                if (describing && input > 0)
                    describing(runBlocks.value(input));
            },
            is_cancelled);
        inputs.clear();
        blockOfInput.clear();
        return !(stopped && stopped());
    };
    auto analysed = [&] {
        for (int i = 0; i < loaded_count(); ++i)
            if (!restored[size_t(i)] && blocks[i].duration >= 0.0f)
                save_video_info_cache(i);
    };
    for (int i = 0; i < count; ++i) {
        if (is_cancelled())
            break;
        if (step)
            step(i);
        if (restored[size_t(i)])
            continue;
        inputs << blocks[i].movieFile.absoluteFilePath();
        blockOfInput << i;
        if ((i + 1) % kAnalysisBatch == 0 && !run())
            return;
        if (wasCancelled)
            break;
    }
    if (wasCancelled) {
        analysed();
        return;
    }
    if (step)
        step(-1);
    if (!run())
        return;
    analysed();
}

QString videos_without_duration_text(const QStringList &names)
{
    QStringList shown = names.mid(0, kNamedUnreadableVideos);
    if (names.size() > kNamedUnreadableVideos)
        shown << QCoreApplication::translate("MainWindow", "and %1 more")
                     .arg(names.size() - kNamedUnreadableVideos);
    return QCoreApplication::translate("MainWindow", "The length of these videos could not be read:\n%1")
        .arg(shown.join(QLatin1Char('\n')));
}

QStringList videos_without_duration()
{
    QStringList names;
    for (int i = 0; i < loaded_count(); ++i)
        if (blocks[i].duration < 0.0f)
            names << blocks[i].movieFile.fileName();
    return names;
}
