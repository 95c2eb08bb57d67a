#pragma once
// The per-video caches in cacheFolder: a block's GPS points as its camera reader left them
// (".cache"), and what the ffmpeg analysis found of the video (".cacheF"), so that a later
// load of the same video skips the slow work. Files are named after the block's movieFile
// (cache_file_name), written once and never rewritten, and both kinds obey config.useCache.
// GUI thread only; the status is the only report, nothing is shown, and only a load's first
// failed write goes to the log (begin_cache_writes_of_load).

// Status of the four operations. Callers act on kCacheDone alone; any other value means
// "do the work yourself".
constexpr int kCacheDone = 0;          // restored / written
constexpr int kCacheOff = 1;           // config.useCache is off; no file touched
constexpr int kCacheNoFile = 2;        // load: no cache folder, or no readable file
constexpr int kCacheExists = 2;        // save: the file is already there and stays as it is
constexpr int kCacheBadVersion = 3;    // load: the file's version is not the current one (".cache":
                                       // 3, ".cacheF": 1); a file of an older version is removed
constexpr int kCacheWriteFailed = 3;   // save: the file could not be created or written
constexpr int kCacheEvictFailed = 4;   // save: the oldest file of a full kind would not go
constexpr int kCacheNothingToSave = 5; // save: no points, or none with a position
constexpr int kCacheDamaged = 6;       // load: cut short, too long, a count outside 1..kMaxPoints or
                                       // a video value no save writes (a duration that is not a
                                       // number, say); the file is removed so that a good one can
                                       // replace it

// Sizes of the ".cache" layout: the header (version, the four presence flags, endStamped,
// cutAtMaxPoints, the count), the record without optional groups and the optional groups
// (G-forces, altitude, HDOP, satellites); and of the whole ".cacheF".
constexpr int kGpsCacheHeaderBytes = 12;
constexpr int kGpsCacheRecordBytes = 60;
constexpr int kGpsCacheGforceBytes = 24;
constexpr int kGpsCacheAltBytes = 8;
constexpr int kGpsCacheHdopBytes = 8;
constexpr int kGpsCacheSatsBytes = 4;
constexpr int kVideoInfoCacheBytes = 26;

// Restores the block's presence flags, endStamped, cutAtMaxPoints, nPoints and points. Anything but kCacheDone leaves the
// block as it was. Arrays of an absent optional group are not touched.
int load_gps_cache(int block);
// Writes the block's points unless the file exists; evicts the oldest ".cache" first when
// the kind is full. A failed write leaves no file behind.
int save_gps_cache(int block);
// Restores duration, frameRate, frameWidth and frameHeight.
int load_video_info_cache(int block);
// Writes them as they are (a duration of -1.0 included).
int save_video_info_cache(int block);
