#pragma once
// A video's bytes kept in memory while the camera probes look at it and its reader reads it.
// The probes search one file many times over (texts from its start up to 30,000,000 bytes,
// markers in its last 30,000,000 bytes), and the reader chosen then reads it again: without a
// copy, a load read a transport stream of 7.5 MB nearly twenty times. While a HeldFileBytes
// lives, the byte searches of this thread (byte_search.h) and the readers that open their file
// with open_camera_file read that file through it: each megabyte from the file once, when it is
// first asked for, then from memory, where the searches look at it in place.
//
// What is held: the whole file when it has at most kMostHeldBytes, otherwise its first and its
// last kMostHeldBytes / 2 (the probes' stretches at both ends); bytes between them are read
// from the file each time they are asked for. The memory goes back to a reserve of this thread
// when the holder ends, for the next one (the next video the probes look at, the next load):
// fresh memory costs a page fault every 4 KiB, which would make holding a video slower than
// reading it again from the system's cache.
//
// A held file whose size or modification time has changed since it was held is no longer
// served from memory: its readers read the file as it now is.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

constexpr int64_t kMostHeldBytes = 64 * 1024 * 1024;

class HeldFileBytes
{
public:
    // Holds the file at path (an absolute path, as the movie blocks give it) on this thread.
    explicit HeldFileBytes(const QString &path);
    ~HeldFileBytes();
    HeldFileBytes(const HeldFileBytes &) = delete;
    HeldFileBytes &operator=(const HeldFileBytes &) = delete;

    const QString &path() const { return path_; }
    // The file's size when it was held; -1 when it could not be opened.
    int64_t size() const { return size_; }
    // The n bytes at pos in place, valid while the holder lives; null when they do not lie in
    // one held stretch of the file, or cannot be read.
    const char *view(int64_t pos, int64_t n);
    // Copies up to n bytes from pos into out: fewer only at the end of the file or after a
    // read error; 0 for a position outside the file.
    int64_t read(int64_t pos, char *out, int64_t n);
    // The held stretch that holds [pos, pos + n) whole: its first byte and length; false when
    // there is none.
    bool stretch_of(int64_t pos, int64_t n, int64_t *start, int64_t *bytes) const;
    // The first occurrences of texts in the held stretch that begins at start, as the byte
    // searches found them there (the file offset, -1 for none), kept for the searches that
    // follow; null for no such stretch.
    QHash<QByteArray, int64_t> *found_in_stretch(int64_t start);

private:
    // A stretch of the file held in memory, read a megabyte at a time as it is asked for.
    struct Stretch {
        int64_t start = 0;
        int64_t bytes = 0;
        int64_t offset = 0;       // of its first byte in memory_
        std::vector<bool> loaded; // per megabyte
        QHash<QByteArray, int64_t> found;
    };
    // The stretch that holds [pos, pos + n) whole, its bytes read; null when there is none.
    Stretch *loaded_stretch(int64_t pos, int64_t n);
    bool unchanged() const;
    friend HeldFileBytes *held_file_bytes(const QString &path);

    QString path_;
    QFile file_;
    int64_t size_ = -1;
    int64_t modifiedNs_ = 0; // the modification time in nanoseconds since 1970
    std::vector<Stretch> stretches_;
    std::unique_ptr<char[]> memory_;
    int64_t capacity_ = 0; // of memory_
};

// The bytes of the file at path held on this thread (the latest holder when there are
// several), or null when it is not held or has changed since.
HeldFileBytes *held_file_bytes(const QString &path);

// The file opened for reading, through its held bytes when it is held (the device must then
// not outlive the holder); null when it cannot be opened. Random access, unbuffered.
std::unique_ptr<QIODevice> open_camera_file(const QString &path);
