#pragma once
// Whether the GPS cache changes what a load gives: a reader's loads of some of a folder's videos,
// made one after another with the cache on (each leaving its files for the next), must give the
// same points as the same loads made with the cache off.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

// The times of each block's points after a load of these videos (names in the test's folder).
using LoadedTimes = QVector<QVector<int32_t>>;
using TimedLoad = std::function<LoadedTimes(const QStringList &videos)>;

// Makes each load of the sequence fresh (config.useCache off), then empties cacheFolder and makes
// them again in order with the cache on. "" when every cached load gave the fresh points; else
// which load differed and how.
QString cached_loads_differ(const TimedLoad &load, const QList<QStringList> &sequence);

// The times of blocks 0 .. n - 1 as they are now.
LoadedTimes loaded_times(int n);
