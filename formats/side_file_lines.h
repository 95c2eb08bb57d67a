#pragma once
// Line-by-line reading of the text logs cameras write beside their videos. Logs come with
// Unix, Windows or old Mac line ends, sometimes with zero bytes of a pre-allocated file,
// and a damaged card can hold one endless "line": a line is therefore cut at its first zero
// byte and kept to kMaxSideFileLineBytes (or the reader's own limit), the rest of a longer
// line being skipped. A log saved by a desktop editor may be UTF-16 or begin with a UTF-8
// byte-order mark: the mark at the file's start says how its text is written, and the lines
// are handed on as UTF-8 either way (a log without a mark is taken byte for byte).

#include <QByteArray>

#include <memory>

class QIODevice;
class QTextDecoder;

constexpr int kMaxSideFileLineBytes = 64 * 1024;

class SideFileLineReader
{
public:
    explicit SideFileLineReader(QIODevice &device, int maxLineBytes = kMaxSideFileLineBytes);
    SideFileLineReader(const SideFileLineReader &) = delete;
    SideFileLineReader &operator=(const SideFileLineReader &) = delete;
    ~SideFileLineReader();

    // The next line without its end (LF, CR LF or a lone CR); false at the end of the file.
    // A line whose room was reserved keeps it from line to line.
    bool next(QByteArray *line);

private:
    bool fill();
    // The next stretch of the text as UTF-8; empty at the end of the file.
    QByteArray read_text();

    QIODevice &device_;
    bool begun_ = false;                  // the byte-order mark has been looked for
    std::unique_ptr<QTextDecoder> utf16_; // the text is UTF-16 of the mark's byte order
    int maxLineBytes_;
    QByteArray buffer_;
    int pos_ = 0;
    bool skipLineFeed_ = false; // the last line ended with CR: a LF right after it belongs to it
};
