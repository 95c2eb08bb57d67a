#pragma once
// Finding a byte string inside a video file of several gigabytes without loading it whole.
// The camera probes and readers locate signatures, box tags and text records with these and
// then read at the offsets found. Every failure (no file, start beyond the end, a read error,
// a window that does not fit) is the result 0, which is also "not found": a match at the
// file's first byte cannot be told from no match, and no caller relies on one.

#include <QByteArray>
#include <QString>

#include <cstdint>

// Where the start offset counts from.
constexpr int kFromStart = 0;
constexpr int kFromEnd = 1; // start = file size - offset (the first byte when that is negative)

// The first occurrence of text at or after the start, searched in passes of 1,048,576 bytes
// that overlap by the text's length + 1 (so the first pass begins that much before the start).
// limit is an absolute offset tested between passes: a pass that ends beyond it is the last.
// Any whence other than the two above starts at 0. A start in 1 .. length gives 0.
uint64_t find_string_in_file(const QString &path, int64_t offset, int whence, const QByteArray &text,
                             uint64_t limit);

// Every non-overlapping occurrence of text from the start to the end of the file, in file
// order, each listed once, read in passes of 10,485,760 bytes; at most capacity offsets are
// stored. Returns the number stored.
uint64_t find_all_strings_in_file(const QString &path, int64_t offset, int whence, const QByteArray &text,
                                  uint64_t *offsets, uint64_t capacity);

// The first occurrence of pattern (zero bytes allowed) in one window of window bytes read at
// offset from the start (the window must lie inside the file) or offset before the end (the
// offset clamped to the file size; an offset larger than the window gives 0). A window that
// runs past the end of the file is searched with zero bytes after the file's last byte.
uint64_t find_bytes_in_file_window(const QString &path, int64_t offset, int whence, const QByteArray &pattern,
                                   int64_t window);
