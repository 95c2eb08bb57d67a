#pragma once
// The folder of the GPS cache files (".cache", ".cacheF") inside the per-user cache location.

#include <QString>

// The GPS cache folder: the writable per-application cache location + "/cache", created when
// missing. Empty when no such folder can be had; an empty folder means "no cache".
QString make_cache_dir();
// The larger of the numbers of ".cache" and ".cacheF" files in the folder (0 for "").
int count_cache_files(const QString &cacheDir);
// Deletes every ".cache" and ".cacheF" file of the folder; nothing for "".
void clear_cache(const QString &cacheDir);
