#include "shared_tables.h"

#include <cstdlib>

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

namespace {

template <typename T> T *zeroed_points()
{
    // calloc hands large requests to mmap, whose pages stay unbacked until first written.
    return static_cast<T *>(std::calloc(kMaxPoints, sizeof(T)));
}

template <typename T> void free_points(T *&array)
{
    std::free(array);
    array = nullptr;
}

template <typename T> void free_audio(T *&array)
{
    delete[] array;
    array = nullptr;
}

bool has_all_arrays(const MovieBlock &b)
{
    return b.time && b.lat && b.lon && b.speed && b.dist && b.cumDist && b.bearing && b.gforceX
        && b.gforceY && b.gforceZ && b.alt && b.geoidCorrection && b.hdop && b.sats;
}

} // namespace

int allocate_all_point_arrays()
{
    for (int i = 0; i < kMaxBlocks; ++i) {
        MovieBlock &b = blocks[i];
        if (!b.time) b.time = zeroed_points<int32_t>();
        if (!b.lat) b.lat = zeroed_points<double>();
        if (!b.lon) b.lon = zeroed_points<double>();
        if (!b.speed) b.speed = zeroed_points<float>();
        if (!b.dist) b.dist = zeroed_points<double>();
        if (!b.cumDist) b.cumDist = zeroed_points<double>();
        if (!b.bearing) b.bearing = zeroed_points<double>();
        if (!b.gforceX) b.gforceX = zeroed_points<float>();
        if (!b.gforceY) b.gforceY = zeroed_points<float>();
        if (!b.gforceZ) b.gforceZ = zeroed_points<float>();
        if (!b.alt) b.alt = zeroed_points<double>();
        if (!b.geoidCorrection) b.geoidCorrection = zeroed_points<double>();
        if (!b.hdop) b.hdop = zeroed_points<float>();
        if (!b.sats) b.sats = zeroed_points<int32_t>();
        if (!has_all_arrays(b))
            return i;
    }
    return -1;
}

void release_point_arrays()
{
    for (MovieBlock &b : blocks) {
        free_points(b.time);
        free_points(b.lat);
        free_points(b.lon);
        free_points(b.speed);
        free_points(b.dist);
        free_points(b.cumDist);
        free_points(b.bearing);
        free_points(b.gforceX);
        free_points(b.gforceY);
        free_points(b.gforceZ);
        free_points(b.alt);
        free_points(b.geoidCorrection);
        free_points(b.hdop);
        free_points(b.sats);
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
    }
    free_audio_arrays();

    GlobalStats = GlobalStatistics();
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
