#pragma once
// What every camera reader does around its own format when it fills the movie blocks of a
// load from the GPS data inside the videos: the progress steps and Cancel, the GPS cache
// before (and after) each block, at most kMaxPoints points per block, the speed-unit pass,
// and the conversions the formats share.

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class ReaderProgress;
struct GpsPoint;
struct MovieBlock;

// How a reader's run departs from the plain frame.
struct CameraReaderRun {
    // After the block loop, the recorded speeds of the blocks read in this run are scaled to
    // km/h by the unit that those blocks' own positions and times imply.
    bool speedUnitPass = false;
    // Write each block's cache file right after reading it; otherwise every block's after the
    // loop (and after the speed-unit pass). A reader with the pass always saves after it.
    bool saveAfterEachBlock = true;
    // The GPS cache is neither read nor written: the reader reads every video at every load.
    bool useCache = true;
    // The layout's records carry a date or a time: a block without one good time keeps no
    // points (PointRule::needsTime).
    bool timedRecords = false;
};

// The plain run of a reader whose records carry their own date or time.
inline CameraReaderRun timed_records_run()
{
    CameraReaderRun run;
    run.timedRecords = true;
    return run;
}

enum class BlockRead {
    Next, // go on with the next block
    Stop, // read no further video of this run
};

// Runs a reader over blocks 0 .. n - 1: before block i the progress shows "Processing i+1 of
// n..." and a Cancel there makes nBlocks i and ends the loop; a block restored from its cache
// is done; any other block is handed to readBlock, which writes its points, and its nPoints is
// then held to 0 .. kMaxPoints (a count above it marks the block cutAtMaxPoints). afterLoop (when given) runs once after the loop, however it
// ended, before the speed-unit pass and the cache writes. Every block, read or restored, keeps
// only its possible points (keep_possible_points), before it is saved. No camera layout read
// under the frame stores a signed speed: a negative one is a record of bytes that were none, and
// no point. Returns the blocks read from their videos in this run.
QVector<int> run_camera_reader(ReaderProgress &progress, int n, const CameraReaderRun &run,
                               const std::function<BlockRead(int block)> &readBlock,
                               const std::function<void()> &afterLoop = {});

// Of each block 0 .. n - 1 below nBlocks, in order, drops the leading points that repeat what
// the load kept before them: repeats(time, lastTime) with a point's time and the time of the
// last point of the nearest earlier block with points. A reader whose rule on repeated fixes
// runs on from one video into the next applies it here, after run_camera_reader's cache writes:
// the cache then holds what each video alone gives, and a block restored from it is trimmed
// like one read.
void drop_repeats_of_earlier_videos(int n, const std::function<bool(int32_t time, int32_t lastTime)> &repeats);

// Empties a block before its video is read: no points, no distance, none of the optional
// values, not cut.
void clear_block_track(MovieBlock &block);

// Distances and bearings of the points as a reader stores them, carried from the last point of
// one block to the first of the next block read (blocks from the cache are passed over).
class DistanceTrail
{
public:
    // Writes dist and bearing of point k of block; the very first point of the run gets 0, and
    // so does a point at an impossible position, which the trail then passes over.
    void add_point(int block, int k);
    // Appends the given values of point to block (append_point) and measures it as add_point
    // does; false, storing and measuring nothing, when the block is full.
    bool append_point(int block, const GpsPoint &point, unsigned values);
    // Appends fix(0) .. fix(count - 1) to block in order, each as append_point does, until one
    // finds the block full (no fix is read after that); then sets the block's totalDist.
    void append_fixes(int block, int count, const std::function<GpsPoint(int k)> &fix, unsigned values);
    // totalDist of block: the sum of its points' dist.
    static void total_distance(int block);

private:
    bool havePrevious_ = false;
    int32_t time_ = 0;
    double lat_ = 0.0;
    double lon_ = 0.0;
};

// Seconds since 1970 UTC of a record's calendar fields: a year above 1999 as it is, otherwise
// "20" followed by its digits (fourDigitYear: always as it is); 0 when they form no valid date
// and time, -1 beyond the 32-bit range.
int32_t camera_fix_time(int year, int month, int day, int hour, int minute, int second, bool fourDigitYear = false);
// The same with the year always written as "20" followed by its digits: only a year of 10 .. 99
// gives a valid date (a four-digit year makes a text that does not parse: 0).
int32_t camera_fix_time_20yy(int year, int month, int day, int hour, int minute, int second);

// A hemisphere letter's sign: -1 for 's' (latitude) or 'w' (longitude) in either case, else 1.
int hemisphere_sign(char letter, char negative);
// A ddmm.mmmm (dddmm.mmmm) field stored as a 32-bit float: the whole degrees from value / 100
// in single precision, the minutes' share in double. A non-finite field reads as 0.
double ddmm_degrees(float value);
// The same for an 8-byte field, all in double precision.
double ddmm_degrees(double value);
// The value as a camera's 32-bit float holds it.
double single_precision(double value);

// The video file's last-modified time as its local wall-clock reading taken as UTC, in seconds
// since 1970: cameras that date their fixes from the file set that clock to local time. 0 when
// the file does not exist.
int64_t file_wall_clock_base(const QString &path);
// The video file's last-modified time as the instant it is, in seconds since 1970; 0 when the
// file does not exist.
int64_t file_modified_instant(const QString &path);
// A point's time from a base and seconds read from a file: 0 (a bad time for the later checks)
// when the sum does not fit the 32-bit time.
int32_t point_time(int64_t base, int64_t seconds);
