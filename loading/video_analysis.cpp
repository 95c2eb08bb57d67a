/*
 * Fills in the duration and picture data of the loaded blocks, and words the warning about what a
 * load had to leave out. A block restored from its cache is finished at once; the others are
 * gathered into batches for ffmpeg, and their caches are written in one pass at the end or on a
 * cancel. The list functions later read flags and paths from the same shared blocks, so they tell
 * something only after the load's readers have run. Their lists travel in a LoadLeftOut to the
 * function that builds the text.
 */
#include "video_analysis.h"

#include "gps_cache.h"
#include "movie_info.h"
#include "shared_tables.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QVector>

#include <vector>

namespace {

// Keeps loops over blocks within 0 .. kMaxBlocks - 1 whatever nBlocks holds; a negative count
// makes them run zero times.
int loaded_count()
{
    return qBound(0, int(nBlocks), kMaxBlocks);
}

} // namespace

// The two ways out differ: once stopped() says true, the function returns at once and writes no
// cache file, while a cancel still saves the blocks described so far.
void analyze_loaded_videos(const QString &ffmpeg, const std::function<void(int index)> &step,
                           const std::function<bool()> &stopped, const std::function<bool()> &cancelled,
                           const std::function<void(int index)> &describing)
{
    const int count = loaded_count();
    std::vector<bool> restored(size_t(count), false);
    for (int i = 0; i < count; ++i)
        restored[size_t(i)] = load_video_info_cache(i) == kCacheDone;

    QStringList inputs;
    QVector<int> blockOfInput;
    bool wasCancelled = false;
    // The answer latches: after the first true, cancelled() is not asked again, so a cancel
    // noticed while ffmpeg runs is still known to the loop afterwards. A null cancelled counts as
    // no cancel.
    auto is_cancelled = [&] { return wasCancelled = wasCancelled || (cancelled && cancelled()); };
    // Gives false only when stopped() asks to abandon. With no input gathered it gives true
    // without starting ffmpeg or asking stopped(); after a cancel it can also give true, hence the
    // separate tests of wasCancelled.
    auto run = [&] {
        if (inputs.isEmpty())
            return true;
        // The callback looks its blocks up in this copy, so its numbers do not depend on what
        // becomes of blockOfInput during the call.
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
        // Entry k of one list belongs to entry k of the other, so both are emptied together.
        inputs.clear();
        blockOfInput.clear();
        return !(stopped && stopped());
    };
    // Restored blocks already have their cache file, and a negative duration means still unknown:
    // neither is written.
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
        // Counted by block number, not by inputs gathered: block 199 gives 200 % 200 == 0, and if
        // 150 of the blocks up to it were restored, ffmpeg gets the other 50.
        if ((i + 1) % kAnalysisBatch == 0 && !run())
            return;
        if (wasCancelled)
            break;
    }
    // Inputs gathered but not yet run are dropped here. Their durations are still negative, so no
    // cache file is written for them.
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

namespace {

// One name a line, at most `room` of them; the rest counted on a line of their own.
QString named_lines(const QStringList &names, int room)
{
    // With room for 3 and 5 names this gives three lines and "and 2 more"; with no room left, just
    // "and 5 more".
    QStringList shown = names.mid(0, room);
    if (names.size() > room)
        shown << QCoreApplication::translate("MainWindow", "and %1 more").arg(names.size() - room);
    return shown.join(QLatin1Char('\n'));
}

} // namespace

QString load_left_out_text(const LoadLeftOut &leftOut)
{
    QStringList parts;
    if (leftOut.beyondBlockLimit > 0)
        parts << (leftOut.beyondBlockLimit == 1
                      ? QCoreApplication::translate("MainWindow", "1 video was left out: a load takes at most "
                                                                  "%1 videos, the first %1 in load order.")
                            .arg(kMaxBlocks)
                      : QCoreApplication::translate("MainWindow", "%1 videos were left out: a load takes at "
                                                                  "most %2 videos, the first %2 in load order.")
                            .arg(leftOut.beyondBlockLimit)
                            .arg(kMaxBlocks));
    // One allowance for all the lists together, used up in order. After 15 undecodable names, 8
    // videos without duration show 5 names and "and 3 more", and the lists behind them show only
    // their counts.
    int room = kNamedUnreadableVideos;
    const QStringList &undecodable = leftOut.undecodable;
    if (!undecodable.isEmpty()) {
        const QString heading = undecodable.size() == 1
                                    ? QCoreApplication::translate(
                                        "MainWindow",
                                        "1 file could not be opened because of the characters in its name:")
                                    : QCoreApplication::translate("MainWindow",
                                                                  "%1 files could not be opened because of the "
                                                                  "characters in their names:")
                                          .arg(undecodable.size());
        parts << heading + QLatin1Char('\n') + named_lines(undecodable, room);
        // qMin stops at zero, because mid() would take a length of -1 as "all the rest" and list
        // every name.
        room -= qMin(room, int(undecodable.size()));
    }
    if (!leftOut.withoutDuration.isEmpty()) {
        parts << QCoreApplication::translate("MainWindow", "The length of these videos could not be read:\n%1")
                     .arg(named_lines(leftOut.withoutDuration, room));
        room -= qMin(room, int(leftOut.withoutDuration.size()));
    }
    if (!leftOut.sideFilesNotRead.isEmpty()) {
        parts << QCoreApplication::translate("MainWindow", "These GPS side files could not be read:\n%1")
                     .arg(named_lines(leftOut.sideFilesNotRead, room));
        room -= qMin(room, int(leftOut.sideFilesNotRead.size()));
    }
    // The names go in with the last arg(), so a "%1" inside a file name is not taken for a
    // placeholder.
    if (!leftOut.atPointLimit.isEmpty())
        parts << QCoreApplication::translate("MainWindow",
                                             "The GPS track of these videos was cut at %1 points, "
                                             "the most one video holds; later points were left out:\n%2")
                     .arg(kMaxPoints)
                     .arg(named_lines(leftOut.atPointLimit, room));
    return parts.join(QStringLiteral("\n\n"));
}

QString videos_left_out_text(const QStringList &undecodable, const QStringList &withoutDuration)
{
    LoadLeftOut leftOut;
    leftOut.undecodable = undecodable;
    leftOut.withoutDuration = withoutDuration;
    return load_left_out_text(leftOut);
}

QString videos_without_duration_text(const QStringList &names)
{
    return videos_left_out_text(QStringList(), names);
}

QStringList videos_at_point_limit()
{
    QStringList names;
    for (int i = 0; i < loaded_count(); ++i)
        if (blocks[i].cutAtMaxPoints)
            names << blocks[i].movieFile.fileName();
    return names;
}

QStringList side_files_not_read()
{
    QStringList names;
    // Compared by whole path, so files of the same name in different folders are both listed.
    QSet<QString> named;
    for (int i = 0; i < loaded_count(); ++i) {
        const QString &path = blocks[i].unreadableSideFile;
        if (path.isEmpty() || named.contains(path))
            continue;
        named.insert(path);
        names << QFileInfo(path).fileName();
    }
    return names;
}

QStringList videos_without_duration()
{
    QStringList names;
    for (int i = 0; i < loaded_count(); ++i)
        if (blocks[i].duration < 0.0f)
            names << blocks[i].movieFile.fileName();
    return names;
}
