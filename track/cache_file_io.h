#pragma once
// Reading and writing one whole cache file of cacheFolder; the encodings live with their
// kinds (gps_cache.cpp, video_info_cache.cpp). Statuses are those of gps_cache.h.

#include <QByteArray>
#include <QFileInfo>

// Reads the video's file of the kind into *bytes, at most maxBytes + 1 of them, so that a
// caller can tell a file longer than any it writes. kCacheNoFile when there is no cache
// folder or the file cannot be opened or is no regular file (a named pipe there never makes the
// load wait), else kCacheDone.
int read_cache_file(int kind, const QFileInfo &video, qint64 maxBytes, QByteArray *bytes);

// Removes the video's file of the kind, whose content a load found damaged (cut short by a
// power loss, say): left in place it would block every later write of that video's cache.
// Returns kCacheDamaged.
int discard_damaged_cache_file(int kind, const QFileInfo &video);

// A file of the kind whose version is not current: kCacheBadVersion, and the caller reads the
// video again. A file of an older version is removed, so that the video's file is written anew
// in the current form (files are never rewritten in place); one of a newer version belongs to
// a newer copy of the program sharing the folder and stays.
int refuse_cache_version(int kind, const QFileInfo &video, qint16 version, qint16 current);

// Starts a load's reporting of cache writes: the first write or eviction of the load that fails
// puts one line naming the cache folder in the log (a full or read-only disk would otherwise
// go unmentioned, each load reading every video again); later failures of the load add none.
void begin_cache_writes_of_load();

// Creates the video's file of the kind holding bytes: kCacheExists when it is already there
// (never rewritten), kCacheEvictFailed when the kind is full and its oldest file will not go,
// kCacheWriteFailed when there is no cache folder or the file cannot be fully written. The
// bytes go to a temporary name first and only a complete file takes the final name, so a
// crash or a full disk never leaves a half file that a later load would trust. A failure other
// than a missing folder name is logged as begin_cache_writes_of_load says.
int write_cache_file(int kind, const QFileInfo &video, const QByteArray &bytes);
