#include "side_file_lines.h"

#include <QIODevice>

#include <cstring>

namespace {
constexpr qint64 kChunkBytes = 64 * 1024;
}

bool SideFileLineReader::fill()
{
    if (pos_ < buffer_.size())
        return true;
    buffer_ = device_.read(kChunkBytes);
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
