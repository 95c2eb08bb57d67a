#include "mp4_gps_tables.h"

#include "byte_search.h"
#include "file_reads.h"
#include "gps_points.h"
#include "shared_tables.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int64_t kBoxHeaderBytes = 8;
constexpr int64_t kLargeBoxHeaderBytes = 16;
// Files are opened unbuffered: the walks and tables read a few bytes at scattered offsets of
// files of gigabytes, and a buffered read would fetch a whole buffer at each.
// A real file has a handful of top-level boxes and "moov" a few dozen children; a damaged
// one could chain millions of tiny boxes. The walk stops after this many at one level.
constexpr int kMaxBoxesPerLevel = 100000;
// Entries of one "gps " table that are looked at (each costs a read at its target).
constexpr int kMaxGpsTableEntries = 65536;

} // namespace

HeaderRead parse_box_header(const uchar *bytes, int64_t available, int64_t pos, BoxHeader *box)
{
    if (available < kBoxHeaderBytes)
        return HeaderRead::Short;
    std::memcpy(box->type, bytes + 4, 4);
    const uint32_t size32 = qFromBigEndian<quint32>(bytes);
    box->header = kBoxHeaderBytes;
    box->size = int64_t(size32);
    if (size32 == 1) {
        if (available < kLargeBoxHeaderBytes)
            return HeaderRead::Short;
        const uint64_t size64 = qFromBigEndian<quint64>(bytes + 8);
        if (size64 > uint64_t(std::numeric_limits<int64_t>::max() - pos))
            return HeaderRead::Bad;
        box->header = kLargeBoxHeaderBytes;
        box->size = int64_t(size64);
    }
    if (box->size != 0 && box->size < box->header)
        return HeaderRead::Bad;
    return HeaderRead::Ok;
}

HeaderRead read_box_header(QFile &file, int64_t pos, BoxHeader *box)
{
    uchar bytes[kLargeBoxHeaderBytes];
    if (!read_exact(file, pos, reinterpret_cast<char *>(bytes), kBoxHeaderBytes))
        return HeaderRead::Short;
    int64_t available = kBoxHeaderBytes;
    if (qFromBigEndian<quint32>(bytes) == 1
        && read_exact(file, pos + kBoxHeaderBytes, reinterpret_cast<char *>(bytes) + kBoxHeaderBytes,
                      kLargeBoxHeaderBytes - kBoxHeaderBytes))
        available = kLargeBoxHeaderBytes;
    return parse_box_header(bytes, available, pos, box);
}

namespace {

bool is_type(const char *type, const char *name)
{
    return std::memcmp(type, name, 4) == 0;
}

} // namespace

bool begins_with_mp4_box(QFile &file)
{
    static const char *const firstBoxes[] = {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"};
    BoxHeader first;
    if (read_box_header(file, 0, &first) != HeaderRead::Ok)
        return false;
    return std::any_of(std::begin(firstBoxes), std::end(firstBoxes),
                       [&](const char *name) { return is_type(first.type, name); });
}

bool top_level_boxes_fit(QFile &file)
{
    const int64_t size = file.size();
    int64_t pos = 0;
    for (int boxes = 0; boxes < kMaxBoxesPerLevel && pos < size; ++boxes) {
        BoxHeader box;
        const HeaderRead header = read_box_header(file, pos, &box);
        if (header == HeaderRead::Short)
            return false;
        if (header == HeaderRead::Bad || box.size == 0)
            return true;
        if (box.size > size - pos)
            return false;
        pos += box.size;
    }
    return true;
}

uint64_t find_mp4_box_near_start(const QString &path, const QByteArray &type, uint64_t limit, int64_t bytesFromType)
{
    const uint64_t at = find_string_in_file(path, 0, kFromStart, type, limit);
    QFile file(path);
    if (at < 4 || type.size() != 4 || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        || !begins_with_mp4_box(file))
        return 0;
    BoxHeader box;
    const int64_t pos = int64_t(at) - 4;
    if (read_box_header(file, pos, &box) != HeaderRead::Ok || box.size == 0 || !is_type(box.type, type.constData()))
        return 0;
    const bool fits = box.size - 4 >= bytesFromType && box.size <= file.size() - pos;
    return fits ? at : 0;
}

namespace {

// The entries of an offset table: count (big-endian i32) at countAt, then count entries of
// stride bytes from countAt + 4, each starting with a big-endian u32 offset. Stores
// offset + add for at most capacity entries. 0 for a count below 1 or a short read.
template <typename Entry>
int read_offset_table(QFile &file, int64_t countAt, int stride, uint64_t add, Entry *table, int capacity)
{
    int32_t count = 0;
    if (capacity <= 0 || !read_be32(file, countAt, &count) || count < 1)
        return 0;
    const int n = std::min(count, capacity);
    std::vector<uchar> bytes(size_t(n) * size_t(stride));
    if (!read_exact(file, countAt + 4, reinterpret_cast<char *>(bytes.data()), int64_t(bytes.size())))
        return 0;
    for (int k = 0; k < n; ++k)
        table[k] = Entry(uint64_t(qFromBigEndian<quint32>(bytes.data() + size_t(k) * stride)) + add);
    return n;
}

template <typename Entry>
int read_table_at(const QString &path, uint64_t match, int64_t countFromMatch, int stride, uint64_t add,
                  Entry *table, int capacity)
{
    if (match == 0)
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    return read_offset_table(file, int64_t(match) + countFromMatch, stride, add, table, capacity);
}

// The last n bytes, as the table readers search them.
uint64_t find_in_tail(const QString &path, const char *text, int64_t n)
{
    return find_string_in_file(path, n, kFromEnd, QByteArray(text), uint64_t(n));
}

// Looks at the entries of one "gps " child of "moov"; false when the walk is done (firstOnly
// met its box or the list is full).
bool scan_gps_table(QFile &file, int64_t child, int64_t childEnd, QVector<int64_t> &list, bool firstOnly, int *count)
{
    int examined = 0;
    for (int64_t entry = child + 16; entry < childEnd && examined < kMaxGpsTableEntries; entry += 8, ++examined) {
        uint32_t target = 0;
        if (!read_be32(file, entry, &target))
            return true; // the table runs past the end of the file: nothing more to list
        char head[12];
        if (!read_exact(file, int64_t(target), head, sizeof head))
            continue; // not a box of this file
        if (!is_type(head + 4, "free") || !is_type(head + 8, "GPS "))
            continue;
        list.append(int64_t(target));
        ++*count;
        if (firstOnly || *count >= kMaxGatheredRecords)
            return false;
    }
    return true;
}

} // namespace

int index_mp4_gps_boxes(const QString &path, QVector<int64_t> &list, bool firstOnly)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    // Whatever ends the walk early (stray bytes after the last box, a box running past the end
    // of the file, a damaged header), the boxes listed so far stand.
    int count = 0;
    int64_t pos = 0;
    for (int boxes = 0; boxes < kMaxBoxesPerLevel; ++boxes) {
        BoxHeader box;
        if (read_box_header(file, pos, &box) != HeaderRead::Ok || box.size == 0)
            return count;
        const int64_t end = pos + box.size;
        if (is_type(box.type, "moov")) {
            int64_t child = pos + box.header;
            for (int children = 0; child < end && children < kMaxBoxesPerLevel; ++children) {
                BoxHeader c;
                if (read_box_header(file, child, &c) != HeaderRead::Ok || c.size == 0)
                    break;
                const int64_t childEnd = child + c.size;
                if (is_type(c.type, "gps ") && !scan_gps_table(file, child, childEnd, list, firstOnly, &count))
                    return firstOnly ? 1 : count;
                child = childEnd;
            }
        }
        pos = end;
    }
    return count;
}

int read_gps_index_tail(const QString &path, uint64_t *table, int capacity)
{
    return read_table_at(path, find_in_tail(path, "gps", 5000), 8, 8, 0, table, capacity);
}

int read_stco_or_gps_table(const QString &path, uint64_t *table, int capacity)
{
    const uint64_t stco = find_in_tail(path, "stco", 3000);
    if (stco != 0)
        return read_table_at(path, stco, 8, 4, 65540, table, capacity);
    return read_table_at(path, find_in_tail(path, "gps ", 7800), 8, 8, 4, table, capacity);
}

int read_gps_box_table(const QString &path, uint64_t *table, int capacity)
{
    return read_table_at(path, find_in_tail(path, "gps ", 300000), 8, 8, 0, table, capacity);
}

int read_gpsdata_box(int blockIndex, uint64_t *table, int capacity)
{
    if (blockIndex < 0 || blockIndex >= kMaxBlocks)
        return 0;
    const QString path = blocks[blockIndex].movieFile.absoluteFilePath();
    static const char marker[] = {'\x01', '\xF0', 'g', 'p', 's', ' ', '\0', '\0'};
    const uint64_t at = find_bytes_in_file_window(path, 0, kFromStart, QByteArray(marker, sizeof marker), 1000000);
    return read_table_at(path, at, 10, 8, 0, table, capacity);
}

int read_metadata_stco_table(const QString &path, uint32_t *table, int capacity)
{
    uint64_t found[10];
    if (find_all_strings_in_file(path, 0, kFromStart, QByteArray("DashCam MetaData"), found, 10) < 2)
        return 0;
    const uint64_t stco = find_string_in_file(path, int64_t(found[1]), kFromStart, QByteArray("stco"), 10000);
    return read_table_at(path, stco, 8, 4, 0, table, capacity);
}

namespace {

// The offset just after the type of the fifth top-level box when that box is "IDIT" and the
// four before it have the given types (null: any type); 0 otherwise.
uint64_t idit_after_four_boxes(const QString &path, const char *const order[4])
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    int64_t pos = 0;
    for (int k = 0; k < 4; ++k) {
        BoxHeader box;
        if (read_box_header(file, pos, &box) != HeaderRead::Ok || box.size == 0
            || (order[k] && !is_type(box.type, order[k])))
            return 0;
        pos += box.size;
    }
    // Only the type of the fifth box counts; its size word is passed over as it is.
    char type[4];
    if (!read_exact(file, pos + 4, type, 4) || !is_type(type, "IDIT"))
        return 0;
    return uint64_t(pos + kBoxHeaderBytes);
}

} // namespace

uint64_t find_idit_box(const QString &path)
{
    static const char *const order[4] = {"ftyp", "skip", "mdat", "moov"};
    return idit_after_four_boxes(path, order);
}

uint64_t find_idit_after_any_four_boxes(const QString &path)
{
    static const char *const any[4] = {nullptr, nullptr, nullptr, nullptr};
    return idit_after_four_boxes(path, any);
}
