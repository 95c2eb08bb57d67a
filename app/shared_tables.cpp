/*
 * Defines the shared global tables and manages the memory that hangs off them. Each record's point
 * arrays are slices of one mapping, made and released as a whole, and a non-null time pointer
 * marks a record that has it. Audio arrays live separately: reset_movie_blocks frees them through
 * free_audio_arrays but leaves the point mappings in place for the next load.
 */
#include "shared_tables.h"

#include <cstdlib>

#include <sys/mman.h>

MovieBlock blocks[kMaxBlocks];
int32_t nBlocks = 0;
int32_t mBlock[kMaxBlocks];
int32_t nMBlocks = 0;
int32_t currentBlock = 0;
int32_t currentMBlock = 0;
int32_t probe_index = 0;
GlobalStatistics GlobalStats;
GpsSample currentSample;
char *sharedTextBuffer = nullptr;
bool closingDown = false;

namespace {

// One anonymous mapping per record holds its fourteen arrays back to back. The kernel backs
// its pages only when they are first written, so the full table costs no memory until a load
// fills it, and the pages read as zero.
constexpr size_t kRecordBytes = size_t(kMaxPoints) * (2 * sizeof(int32_t) + 7 * sizeof(double) + 5 * sizeof(float));
// 2 * 4 + 7 * 8 + 5 * 4 = 84 bytes, times 4000 points. An array added to the record must be
// counted here as well as carved.
static_assert(kRecordBytes == 336000, "84 bytes per point");

// Hands out the next slice and advances the caller's cursor. Even a 4-byte type takes 16000 bytes,
// a multiple of 8, so a double array after it stays aligned.
template <typename T> T *carve(char *&cursor)
{
    T *array = reinterpret_cast<T *>(cursor);
    cursor += kMaxPoints * sizeof(T);
    return array;
}

// Takes the pointer by reference to null the record's own copy, so a repeated call deletes null,
// which does nothing.
template <typename T> void free_audio(T *&array)
{
    delete[] array;
    array = nullptr;
}

} // namespace

int allocate_all_point_arrays()
{
    for (int i = 0; i < kMaxBlocks; ++i) {
        MovieBlock &b = blocks[i];
        // Records that have their arrays are skipped, so a call after a failure resumes at the
        // record that failed.
        if (b.time)
            continue;
        void *record = mmap(nullptr, kRecordBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (record == MAP_FAILED)
            return i;
        char *cursor = static_cast<char *>(record);
        // time must be carved first: it then holds the mapping's start address, which
        // release_point_arrays passes to munmap.
        b.time = carve<int32_t>(cursor);
        b.lat = carve<double>(cursor);
        b.lon = carve<double>(cursor);
        b.speed = carve<float>(cursor);
        b.dist = carve<double>(cursor);
        b.cumDist = carve<double>(cursor);
        b.bearing = carve<double>(cursor);
        b.gforceX = carve<float>(cursor);
        b.gforceY = carve<float>(cursor);
        b.gforceZ = carve<float>(cursor);
        b.alt = carve<double>(cursor);
        b.geoidCorrection = carve<double>(cursor);
        b.hdop = carve<float>(cursor);
        b.sats = carve<int32_t>(cursor);
    }
    return -1;
}

void release_point_arrays()
{
    for (MovieBlock &b : blocks) {
        if (b.time)
            munmap(b.time, kRecordBytes);
        b.time = nullptr;
        // These pointed into the mapping just removed, so they are cleared without being freed one
        // by one.
        b.lat = b.lon = b.dist = b.cumDist = b.bearing = b.alt = b.geoidCorrection = nullptr;
        b.speed = b.gforceX = b.gforceY = b.gforceZ = b.hdop = nullptr;
        b.sats = nullptr;
    }
    std::free(sharedTextBuffer);
    sharedTextBuffer = nullptr;
}

void free_audio_arrays()
{
    for (MovieBlock &b : blocks) {
        b.audioSampleCount = 0;
        b.audioEventCount = 0;
        b.audioLoaded = false;
        free_audio(b.audioTime);
        free_audio(b.audioLevel);
        free_audio(b.audioEventTime);
        free_audio(b.audioEventLevel);
    }
}

void reset_movie_blocks(double speedFactor)
{
    for (MovieBlock &b : blocks) {
        b.movieFile = QFileInfo();
        b.movieFile2 = QFileInfo();
        b.enabled = true;
        b.integrityFlags = 0;
        b.nPoints = 0;
        b.timeLapseFactor = 1;
        b.totalDist = 0.0;
        b.maxSpeed = -1000.0;
        b.duration = -1.0f;
        b.frameRate = 29.97f;
        b.frameHeight = 0;
        b.frameWidth = 0;
        b.hasAlt = false;
        b.hasSats = false;
        b.hasHdop = false;
        b.hasGforce = false;
        b.endStamped = false;
        b.cutAtMaxPoints = false;
        b.unreadableSideFile.clear();
    }
    free_audio_arrays();

    GlobalStats = GlobalStatistics();
    // speedFactor is a divisor and must not be zero. A factor of 2 gives a top speed of 50, a
    // distance of 5 and an altitude of 50.
    GlobalStats.maxSpeed = float(100.0 / speedFactor);
    GlobalStats.totalDist = 10.0 / speedFactor;
    GlobalStats.maxAlt = 100.0 / speedFactor;
    GlobalStats.maxHdop = 10.0;
    GlobalStats.maxSats = 10;
    GlobalStats.fastestSpeed = -10000.0f;

    nBlocks = 0;
    nMBlocks = 0;
    currentBlock = 0;
}
