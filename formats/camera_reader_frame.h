#pragma once
// What every camera reader does around its own format when it fills the movie blocks of a
// load from the GPS data inside the videos: the progress steps and Cancel, the GPS cache
// before (and after) each block, at most kMaxPoints points per block, the speed-unit pass,
// and the conversions the formats share.

#include <QVector>

#include <cstdint>
#include <functional>

class ReaderProgress;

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
};

enum class BlockRead {
    Next, // go on with the next block
    Stop, // read no further video of this run
};

// Runs a reader over blocks 0 .. n - 1: before block i the progress shows "Processing i+1 of
// n..." and a Cancel there makes nBlocks i and ends the loop; a block restored from its cache
// is done; any other block is handed to readBlock, which writes its points, and its nPoints is
// then held to 0 .. kMaxPoints. afterLoop (when given) runs once after the loop, however it
// ended, before the speed-unit pass and the cache writes. Returns the blocks read from their
// videos in this run.
QVector<int> run_camera_reader(ReaderProgress &progress, int n, const CameraReaderRun &run,
                               const std::function<BlockRead(int block)> &readBlock,
                               const std::function<void()> &afterLoop = {});

// Distances and bearings of the points as a reader stores them, carried from the last point of
// one block to the first of the next block read (blocks from the cache are passed over).
class DistanceTrail {
public:
    // Writes dist and bearing of point k of block; the very first point of the run gets 0.
    void add_point(int block, int k);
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
int32_t camera_fix_time(int year, int month, int day, int hour, int minute, int second,
                        bool fourDigitYear = false);
// A hemisphere letter's sign: -1 for 's' (latitude) or 'w' (longitude) in either case, else 1.
int hemisphere_sign(char letter, char negative);
// A 4-byte ddmm.mmmm field as degrees: the whole degrees from value / 100 in single precision,
// the minutes divided by 60 in double; a non-finite field reads as 0.
double ddmm_float_degrees(float value);

class QFileInfo;
// The file-date base of a video: its last-modified date and time as the local clock shows it,
// taken as UTC (the local wall-clock reading, not the true instant); seconds since 1970.
int32_t file_date_base(const QFileInfo &video);
