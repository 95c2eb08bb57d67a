#pragma once
// Line-by-line reading of the text logs cameras write beside their videos. Logs come with
// Unix, Windows or old Mac line ends, sometimes with zero bytes of a pre-allocated file,
// and a damaged card can hold one endless "line": a line is therefore cut at its first zero
// byte and kept to kMaxSideFileLineBytes (or the reader's own limit), the rest of a longer
// line being skipped.

#include <QByteArray>

class QIODevice;

constexpr int kMaxSideFileLineBytes = 64 * 1024;

class SideFileLineReader
{
public:
    explicit SideFileLineReader(QIODevice &device, int maxLineBytes = kMaxSideFileLineBytes)
        : device_(device), maxLineBytes_(maxLineBytes > 0 ? maxLineBytes : kMaxSideFileLineBytes)
    { }
    SideFileLineReader(const SideFileLineReader &) = delete;
    SideFileLineReader &operator=(const SideFileLineReader &) = delete;

    // The next line without its end (LF, CR LF or a lone CR); false at the end of the file.
    // A line whose room was reserved keeps it from line to line.
    bool next(QByteArray *line);

private:
    bool fill();

    QIODevice &device_;
    int maxLineBytes_;
    QByteArray buffer_;
    int pos_ = 0;
    bool skipLineFeed_ = false; // the last line ended with CR: a LF right after it belongs to it
};
