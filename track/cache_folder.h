#pragma once
// The folder of the GPS cache files (".cache", ".cacheF") inside the per-user cache location:
// where it is, how its files are named, counting, eviction order and clearing.

#include <QDateTime>
#include <QFileInfo>
#include <QString>

// The two kinds of cache file; the index into cacheSuffixes.
enum CacheKind : int { kGpsCacheKind = 0, kVideoInfoCacheKind = 1 };

// A kind holds at most this many files; the oldest goes before a new one is written.
constexpr int kMaxCacheFiles = 10000;

// The folder every cache operation works in, set by make_cache_dir (empty: no cache).
extern QString cacheFolder;

// The writable per-application cache location + "/cache", created with every missing parent
// (a fresh account has none of it). Also becomes cacheFolder. Empty when it cannot be had.
QString make_cache_dir();
// cacheFolder.
QString gps_cache_dir();

// "yyyyMMdd-HHmmss" of the modification time in UTC, "_", the size padded with zeros to at
// least 12 digits, "_", the video's file name and the kind's suffix.
QString cache_base_name(int kind, const QDateTime &modified, qint64 size, const QString &fileName);
// cacheFolder + "/" + cache_base_name of the video.
QString cache_file_name(int kind, const QFileInfo &video);

// The plain files of cacheFolder whose names end in the kind's suffix (any letter case);
// sets *oldest, unless null, to the path of the one modified first (empty when none).
int count_cache_files_oldest(int kind, QString *oldest);

// The number of the kind's files in cacheFolder as last counted, counted again only when the
// folder has changed since in a way remember_cache_count was not told of. A load writes
// thousands of cache files: listing a folder of up to kMaxCacheFiles names before each one
// made a first load's time grow with the square of its videos.
int counted_cache_files(int kind);
// Right after this program changed cacheFolder: the kind now has count files.
void remember_cache_count(int kind, int count);

// The larger of the numbers of ".cache" and ".cacheF" files in cacheFolder / in a folder
// (0 for an empty folder name, which never means the current folder).
int count_cache_files();
int count_cache_files(const QString &cacheDir);
// Deletes every ".cache" and then every ".cacheF" file of cacheFolder / of a folder; failures
// are ignored, and an empty folder name deletes nothing.
void clear_cache();
void clear_cache(const QString &cacheDir);
