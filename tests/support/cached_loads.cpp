/*
 * Runs the caller's load over a sequence of video lists twice, cache off and then on, and reports
 * the first load whose point times differ. The cache switch is global configuration, so its value
 * is saved first and put back at the end.
 */
#include "cached_loads.h"

#include "cache_folder.h"
#include "configuration.h"
#include "shared_tables.h"

#include <QDir>

namespace {

QString times_text(const LoadedTimes &times)
{
    QStringList blocksText;
    for (const QVector<int32_t> &block : times) {
        QStringList t;
        for (int32_t time : block)
            t << QString::number(time);
        blocksText << QLatin1Char('[') + t.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    return blocksText.join(QLatin1Char(' '));
}

} // namespace

LoadedTimes loaded_times(int n)
{
    LoadedTimes times;
    for (int b = 0; b < n; ++b) {
        QVector<int32_t> t;
        // A negative nPoints gives an empty list, and one above kMaxPoints is cut to it.
        for (int k = 0; k < qBound(0, blocks[b].nPoints, kMaxPoints); ++k)
            t << blocks[b].time[k];
        times << t;
    }
    return times;
}

QString cached_loads_differ(const TimedLoad &load, const QList<QStringList> &sequence)
{
    const bool useCache = config.useCache;
    config.useCache = false;
    QList<LoadedTimes> fresh;
    for (const QStringList &videos : sequence)
        fresh << load(videos);
    // Emptied once, not between loads: load 1 has to meet the files that load 0 left.
    QDir cache(cacheFolder);
    for (const QString &name : cache.entryList(QDir::Files))
        cache.remove(name);
    config.useCache = true;
    QString differs;
    // A non-empty differs ends the loop, so only the first mismatch is described.
    for (int i = 0; i < sequence.size() && differs.isEmpty(); ++i) {
        const LoadedTimes cached = load(sequence[i]);
        if (cached != fresh[i])
            differs = QStringLiteral("load %1 (%2): %3 from the cache, %4 fresh")
                          .arg(i)
                          .arg(sequence[i].join(QLatin1Char(' ')), times_text(cached), times_text(fresh[i]));
    }
    config.useCache = useCache;
    return differs;
}
