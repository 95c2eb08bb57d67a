#pragma once
// The records every subsystem shares: one MovieBlock per loaded video, the play order,
// the extremes over the enabled videos and the sample the playback loop found last.
// Plain global data on the GUI thread, alive for the whole run.

#include <QFileInfo>
#include <cstdint>

constexpr int kMaxBlocks = 1200;
constexpr int kMaxPoints = 4000;

struct MovieBlock {
    bool enabled = true;
    uint32_t integrityFlags = 0;
    QFileInfo movieFile;
    QFileInfo movieFile2;
    QFileInfo gpsFile;
    // Fourteen parallel point arrays of kMaxPoints entries each, allocated once at start-up.
    int32_t *time = nullptr;
    double *lat = nullptr;
    double *lon = nullptr;
    float *speed = nullptr;
    double *dist = nullptr;
    double *cumDist = nullptr;
    double *bearing = nullptr;
    float *gforceX = nullptr;
    float *gforceY = nullptr;
    float *gforceZ = nullptr;
    double *alt = nullptr;
    double *geoidCorrection = nullptr;
    float *hdop = nullptr;
    int32_t *sats = nullptr;
    // Audio levels and events, owned by the record, allocated with new[] by the audio analysis.
    int32_t audioSampleCount = 0;
    int32_t audioEventCount = 0;
    double *audioTime = nullptr;
    double *audioLevel = nullptr;
    double *audioEventTime = nullptr;
    double *audioEventLevel = nullptr;
    double audioLevelRange = 0.0;
    double audioLevelMin = 0.0;
    bool audioLoaded = false;
    int32_t nPoints = 0;
    int32_t timeLapseFactor = 1;
    double totalDist = 0.0;
    double maxSpeed = -1000.0;
    float duration = -1.0f;
    float frameRate = 29.97f;
    int32_t frameHeight = 0;
    int32_t frameWidth = 0;
    bool hasAlt = false;
    bool hasSats = false;
    bool hasHdop = false;
    bool hasGforce = false;
    bool endStamped = false;
    // What the end of the load tells the user: a reader had a further point for this video when
    // it already held kMaxPoints (the points after them were left out); the GPS side file found
    // for it that could not be read ("" for none).
    bool cutAtMaxPoints = false;
    QString unreadableSideFile;
};

extern MovieBlock blocks[kMaxBlocks];
extern int32_t nBlocks;
extern int32_t mBlock[kMaxBlocks];
extern int32_t nMBlocks;
extern int32_t currentBlock;
extern int32_t currentMBlock;
extern int32_t probe_index;

struct GlobalStatistics {
    float minSpeed = 0.0f;
    float maxSpeed = 0.0f;
    int32_t maxSpeedBlock = 0;
    int32_t maxSpeedPoint = 0;
    double minDist = 0.0;
    double totalDist = 0.0;
    double minAlt = 0.0;
    double maxAlt = 0.0;
    double minHdop = 0.0;
    double maxHdop = 0.0;
    int32_t minSats = 0;
    int32_t maxSats = 0;
    float fastestSpeed = 0.0f;
};
extern GlobalStatistics GlobalStats;

// The GPS sample the playback loop found last; its fallback when no newer sample exists.
struct GpsSample {
    int32_t sats = 0;
    double lat = 0.0;
    double lon = 0.0;
    double bearing = 0.0;
    double alt = 0.0;
    double distanceSoFar = 0.0;
    double speed = 0.0;
    double gforceX = 0.0;
    double gforceY = 0.0;
    double gforceZ = 0.0;
    double hdop = 0.0;
    uint8_t hasAlt = 0;
    uint8_t hasHdop = 0;
    uint8_t hasSats = 0;
};
extern GpsSample currentSample;

// Scratch buffer for formatted messages and program output.
constexpr int kSharedTextBufferSize = 2000000;
extern char *sharedTextBuffer;

// Set by the main window's close routine (cleared when a main window is built). Code that waits
// while the event loop runs (an external program, a reader's progress dialog, a playlist wait)
// may see the window close during its wait: it must give up as soon as the wait returns and
// touch no window and start no playback afterwards. The point, audio and text arrays stay
// allocated until the main window is destroyed, after the event loop has returned, so a wait
// that is still unwinding never writes into freed memory.
extern bool closingDown;

// Allocates the fourteen point arrays of every record, zero-filled and lazily backed by the
// kernel, so untouched points cost no memory. Returns -1 on success, otherwise the index of
// the first record whose arrays could not all be allocated (earlier records keep theirs).
int allocate_all_point_arrays();
// Frees every record's point arrays and the shared text buffer; safe to call twice.
void release_point_arrays();
// Frees the audio arrays of every record and zeroes their counts.
void free_audio_arrays();
// Puts every record back to "nothing loaded" and GlobalStats to its empty-load values for
// the given display speed factor. Point arrays keep their contents; only counts change.
void reset_movie_blocks(double speedFactor);
