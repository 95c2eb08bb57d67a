/*
 * Prepares the global load state for a GPS reader's test and runs a reader or the probe chain on
 * it. reset() has to succeed before load(), which writes through the tree made there, and
 * read_one_video() then works on the blocks that the last load set up.
 */
#include "reader_test_videos.h"

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "loaded_videos.h"
#include "probe_chain.h"
#include "scripted_progress.h"
#include "shared_tables.h"

#include <QStringList>

bool ReaderTestVideos::reset()
{
    tree_ = std::make_unique<TempTree>();
    if (!tree_->make({"cache/"}))
        return false;
    cacheFolder = tree_->path("cache");
    config.useCache = false;
    return true;
}

bool ReaderTestVideos::load(const QList<QByteArray> &videos, const QString &prefix, const QString &suffix,
                            const QDateTime &fileTime)
{
    // reset() leaves the counter alone, so folder names keep rising (v1, v2, ...) and a load finds
    // no files of an earlier one.
    const QString folder = QStringLiteral("v%1/").arg(++folders_);
    QStringList names;
    for (int i = 0; i < videos.size(); ++i) {
        const QString name = prefix + QStringLiteral("%1.").arg(i + 1, 4, 10, QLatin1Char('0')) + suffix;
        if (!tree_->write(folder + name, videos[i]))
            return false;
        if (fileTime.isValid() && !set_file_time(tree_->path(folder + name), fileTime))
            return false;
        names.append(name);
    }
    return load_video_names(tree_->dir(folder), names);
}

bool read_one_video(bool chain, const std::function<void(ReaderProgress &)> &read)
{
    ScriptedProgress progress;
    if (!chain) {
        read(progress);
        return true;
    }
    probe_index = 0;
    return run_probe_chain(camera_probe_chain(), nullptr, progress, 1) >= 0;
}
