#include "side_file_lines.h"

#include <QIODevice>
#include <QTextCodec>
#include <QTextDecoder>

#include <cstring>

namespace {
constexpr qint64 kChunkBytes = 64 * 1024;
}

SideFileLineReader::SideFileLineReader(QIODevice &device, int maxLineBytes)
    : device_(device), maxLineBytes_(maxLineBytes > 0 ? maxLineBytes : kMaxSideFileLineBytes)
{ }

SideFileLineReader::~SideFileLineReader() = default;

QByteArray SideFileLineReader::read_text()
{
    QByteArray bytes = device_.read(kChunkBytes);
    if (!begun_) {
        begun_ = true;
        const char *codec = nullptr;
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            bytes.remove(0, 3);
        } else if (bytes.startsWith("\xFF\xFE")) {
            codec = "UTF-16LE";
        } else if (bytes.startsWith("\xFE\xFF")) {
            codec = "UTF-16BE";
        }
        if (QTextCodec *utf16 = codec ? QTextCodec::codecForName(codec) : nullptr) {
            bytes.remove(0, 2);
            utf16_.reset(utf16->makeDecoder());
        }
    }
    if (!utf16_)
        return bytes;
    // The decoder keeps a character cut by the end of one stretch for the next; a stretch that
    // ends within the first character of the next one gives no text, so read on.
    QByteArray text = utf16_->toUnicode(bytes).toUtf8();
    while (text.isEmpty() && !bytes.isEmpty()) {
        bytes = device_.read(kChunkBytes);
        text = utf16_->toUnicode(bytes).toUtf8();
    }
    return text;
}

bool SideFileLineReader::fill()
{
    if (pos_ < buffer_.size())
        return true;
    buffer_ = read_text();
    pos_ = 0;
    return !buffer_.isEmpty();
}

bool SideFileLineReader::next(QByteArray *line)
{
    line->resize(0); // unlike clear(), keeps the room a caller reserved
    if (skipLineFeed_) {
        skipLineFeed_ = false;
        if (fill() && buffer_.at(pos_) == '\n')
            ++pos_;
    }
    bool readAny = false;
    bool cut = false; // a zero byte or the length limit ended the part kept
    while (fill()) {
        readAny = true;
        const char *data = buffer_.constData();
        const int size = buffer_.size();
        int end = pos_;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        if (!cut) {
            int take = end - pos_;
            if (const void *zero = std::memchr(data + pos_, '\0', size_t(take))) {
                take = int(static_cast<const char *>(zero) - (data + pos_));
                cut = true;
            }
            const int room = maxLineBytes_ - line->size();
            if (take > room) {
                take = room;
                cut = true;
            }
            line->append(data + pos_, take);
        }
        if (end < size) {
            skipLineFeed_ = data[end] == '\r';
            pos_ = end + 1;
            return true;
        }
        pos_ = end;
    }
    return readAny;
}
