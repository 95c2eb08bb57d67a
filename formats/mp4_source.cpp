#include "mp4_source.h"

#include "file_reads.h"
#include "mp4_gps_tables.h"
#include "finite_number.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Open boxes the walk keeps track of; a deeper tree ends the walk.
constexpr int kMaxOpenBoxes = 19;
// A box with fewer bytes left than a header and one more byte holds no further child.
constexpr int64_t kMinOpenBytes = 9;
// A real file's walk reads a few hundred headers (the tracks' boxes; "mdat" and "udta" are
// stepped over whole); a damaged one could chain millions of tiny boxes or garbage read eight
// bytes at a time. The walk ends after this many.
constexpr int kMaxHeaders = 100000;
// The walk reads the file through a window of at least a page: a header far from the last one
// costs one read of a page (no more than a read of its 16 bytes would), and garbage stepped
// over eight bytes at a time one read per page rather than one per step.
constexpr int64_t kWindowBytes = 4096;
// "moov" is read whole, in one read, when it is no larger than this (a GoPro chapter of 4 GB
// has one of a few megabytes); a larger one is read a window at a time.
constexpr int64_t kMaxMoovBytes = 64LL * 1024 * 1024;

bool type_char(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

bool valid_type(uint32_t type)
{
    return type_char(uint8_t(type >> 24)) && type_char(uint8_t(type >> 16)) && type_char(uint8_t(type >> 8))
           && type_char(uint8_t(type));
}

bool is_container(uint32_t type)
{
    static const uint32_t containers[] = {mp4_fourcc("moov"), mp4_fourcc("trak"), mp4_fourcc("mdia"),
                                          mp4_fourcc("minf"), mp4_fourcc("dinf"), mp4_fourcc("stbl"),
                                          mp4_fourcc("alis"), mp4_fourcc("gmin")};
    return std::find(std::begin(containers), std::end(containers), type) != std::end(containers);
}

// The bytes of the file as the walk asks for them: a stretch of the file kept in memory and
// refilled by one positioned read when a request falls outside it. The file's size is known
// from the start, so no read ever asks for bytes beyond it.
class FileWindow
{
public:
    FileWindow(QFile &file, int64_t fileSize) : file_(file), fileSize_(fileSize) { }

    // The n bytes at offset, when they lie inside the file and the read succeeds.
    bool read(int64_t offset, void *out, int64_t n)
    {
        if (offset < 0 || n < 0 || offset > fileSize_ || n > fileSize_ - offset)
            return false;
        if (!holds(offset, n) && !fill(offset, std::max(n, kWindowBytes)))
            return false;
        std::memcpy(out, bytes_.data() + (offset - start_), size_t(n));
        return true;
    }

    // Reads the n bytes at offset in one go, so that the boxes inside them cost no further read.
    void load(int64_t offset, int64_t n)
    {
        if (!holds(offset, n))
            fill(offset, n);
    }

private:
    bool holds(int64_t offset, int64_t n) const
    {
        return offset >= start_ && offset - start_ + n <= int64_t(bytes_.size());
    }

    bool fill(int64_t offset, int64_t n)
    {
        n = std::min(n, fileSize_ - offset);
        try {
            bytes_.resize(size_t(n));
        } catch (const std::bad_alloc &) {
            bytes_.clear();
            return false;
        }
        start_ = offset;
        if (!read_exact_at(file_, fileSize_, offset, reinterpret_cast<char *>(bytes_.data()), n)) {
            bytes_.clear();
            return false;
        }
        return true;
    }

    QFile &file_;
    const int64_t fileSize_;
    std::vector<uint8_t> bytes_;
    int64_t start_ = 0;
};

// One stsc entry: the first chunk (counted from 1) that holds samplesPerChunk samples.
struct ChunkRun {
    uint32_t firstChunk;
    uint32_t samplesPerChunk;
};

class TrackWalk
{
public:
    TrackWalk(Mp4Source &source, uint32_t handlerType, uint32_t sampleFormat)
        : s_(source), bytes_(source.file, source.fileSize), wantType_(handlerType), wantFormat_(sampleFormat)
    { }

    // Walks the box tree, then builds the payload offsets from the tables it found; on a
    // damaged tree, from what the walk read before it ended.
    void index()
    {
        try {
            walk();
        } catch (const std::bad_alloc &) {
        }
        try {
            build_offsets();
        } catch (const std::bad_alloc &) {
            s_.offsets.clear();
            s_.payloadCount = 0;
        }
    }

private:
    void walk();
    // The bytes [at, at + n) of the box's payload [payload, payload + length), when they lie
    // inside both the box and the file.
    bool read_in_box(int64_t payload, int64_t length, int64_t at, void *out, int64_t n)
    {
        if (at < 0 || n < 0 || at + n > length)
            return false;
        return bytes_.read(payload + at, out, n);
    }

    // A table of count entries of entryBytes at offset at of the box, whole inside the box
    // and the file; the bytes are read into table.
    bool read_table(int64_t payload, int64_t length, int64_t at, uint32_t count, int entryBytes,
                    std::vector<uint8_t> &table)
    {
        const int64_t bytes = int64_t(count) * entryBytes;
        if (at + bytes > length || payload + at + bytes > s_.fileSize)
            return false;
        try {
            table.resize(size_t(bytes));
        } catch (const std::bad_alloc &) {
            return false;
        }
        return bytes == 0 || bytes_.read(payload + at, table.data(), bytes);
    }
    // The table of a sample-table box that begins with its version and flags and its entry
    // count ("stts", "stsc", "stco", "co64"): the count's entries of entryBytes after them.
    bool read_counted_table(int64_t payload, int64_t length, int entryBytes, std::vector<uint8_t> &table)
    {
        uchar b[8];
        return read_in_box(payload, length, 0, b, 8)
               && read_table(payload, length, 8, qFromBigEndian<quint32>(b + 4), entryBytes, table);
    }

    void consume(int64_t n)
    {
        for (int i = 0; i < depth_; ++i)
            open_[i] -= n;
    }

    // Closes every open box with fewer than kMinOpenBytes left (and the boxes inside it), and
    // steps over what is left of it.
    void close_finished()
    {
        for (;;) {
            int i = 0;
            while (i < depth_ && open_[i] >= kMinOpenBytes)
                ++i;
            if (i == depth_)
                return;
            const int64_t rest = std::max<int64_t>(0, open_[i]);
            depth_ = i;
            pos_ += rest;
            consume(rest);
        }
    }

    void read_times(int64_t payload, int64_t length, bool movie);
    void read_handler(int64_t payload, int64_t length);
    void read_sample_description(int64_t payload, int64_t length);
    void read_sample_times(int64_t payload, int64_t length);
    void read_sample_sizes(int64_t payload, int64_t length);
    void read_chunk_map(int64_t payload, int64_t length);
    void read_chunk_offsets(int64_t payload, int64_t length, bool wide);
    void build_offsets();
    size_t chunk_run(size_t run, size_t chunk) const;
    uint64_t chunk_capacity() const;

    Mp4Source &s_;
    FileWindow bytes_;
    const uint32_t wantType_;
    const uint32_t wantFormat_;
    int64_t pos_ = 0;
    int64_t open_[kMaxOpenBoxes] = {};
    int depth_ = 0;
    uint32_t currentType_ = 0;
    // The walk is inside the track it indexes; that track has been met.
    bool inChosenTrack_ = false;
    bool chosenTrackMet_ = false;
    // A "stsz" of one size for all: the size and the count it claims.
    uint32_t sameSize_ = 0;
    uint32_t sameSizeCount_ = 0;
    std::vector<ChunkRun> chunkMap_;
    std::vector<uint64_t> chunkOffsets_;
    bool haveChunks_ = false;
};

void TrackWalk::walk()
{
    int64_t lastSize = 0;
    for (int headers = 0; headers < kMaxHeaders && pos_ + 8 <= s_.fileSize; ++headers) {
        BoxHeader box;
        uchar head[16];
        const int64_t headBytes = std::min<int64_t>(sizeof head, s_.fileSize - pos_);
        const HeaderRead read = bytes_.read(pos_, head, headBytes) ? parse_box_header(head, headBytes, pos_, &box)
                                                                   : HeaderRead::Short;
        const uint32_t type = qFromBigEndian<quint32>(box.type);
        if (!valid_type(type)) {
            // Not a box: the box before it was no container after all. Step over the rest of
            // that box (at least over these eight bytes, so the walk always moves on).
            const int64_t skip = 8 + std::max<int64_t>(0, lastSize - 16);
            pos_ += skip;
            consume(skip);
            close_finished();
            continue;
        }
        // A 64-bit size cut short, size 0 (the rest of the file) or a size below its own
        // header ends the walk.
        if (read != HeaderRead::Ok || box.size == 0)
            return;
        const int64_t header = box.header;
        const uint64_t size = uint64_t(box.size);
        // A box running past the end of the file ends with the file.
        const int64_t boxSize = int64_t(std::min<uint64_t>(size, uint64_t(s_.fileSize - pos_)));
        lastSize = boxSize;
        pos_ += header;
        consume(header);
        const int64_t payload = pos_;
        const int64_t length = boxSize - header;
        if (is_container(type)) {
            if (depth_ == kMaxOpenBoxes)
                return;
            if (type == mp4_fourcc("moov") && length <= kMaxMoovBytes)
                bytes_.load(payload, length);
            open_[depth_++] = length;
            close_finished();
            continue;
        }
        if (type == mp4_fourcc("mvhd") || type == mp4_fourcc("mdhd"))
            read_times(payload, length, type == mp4_fourcc("mvhd"));
        else if (type == mp4_fourcc("hdlr"))
            read_handler(payload, length);
        else if (type == mp4_fourcc("stsd"))
            read_sample_description(payload, length);
        else if (inChosenTrack_ && currentType_ == wantType_) {
            if (type == mp4_fourcc("stts"))
                read_sample_times(payload, length);
            else if (type == mp4_fourcc("stsz"))
                read_sample_sizes(payload, length);
            else if (type == mp4_fourcc("stsc"))
                read_chunk_map(payload, length);
            else if (type == mp4_fourcc("stco") || type == mp4_fourcc("co64"))
                read_chunk_offsets(payload, length, type == mp4_fourcc("co64"));
        }
        pos_ += length;
        consume(length);
        close_finished();
    }
}

// "mvhd" and "mdhd": version and flags, two time stamps (64-bit in version 1), the time scale
// and the duration (64-bit in version 1).
void TrackWalk::read_times(int64_t payload, int64_t length, bool movie)
{
    uchar b[32];
    if (!read_in_box(payload, length, 0, b, 4))
        return;
    uint32_t timescale = 0;
    uint64_t duration = 0;
    if (b[0] == 1) {
        if (!read_in_box(payload, length, 0, b, 32))
            return;
        timescale = qFromBigEndian<quint32>(b + 20);
        duration = qFromBigEndian<quint64>(b + 24);
    } else {
        if (!read_in_box(payload, length, 0, b, 20))
            return;
        timescale = qFromBigEndian<quint32>(b + 12);
        duration = qFromBigEndian<quint32>(b + 16);
    }
    if (movie) {
        s_.movieTimescale = timescale;
        s_.movieDuration = duration;
        return;
    }
    s_.trackTimescale = timescale;
    s_.trackDuration = duration;
}

// "hdlr": version and flags, component type, handler type. The data handler of a QuickTime
// "minf" (component "dhlr", handler "alis") names no track type.
void TrackWalk::read_handler(int64_t payload, int64_t length)
{
    uchar b[12];
    if (!read_in_box(payload, length, 0, b, 12))
        return;
    const uint32_t handler = qFromBigEndian<quint32>(b + 8);
    if (handler == mp4_fourcc("alis"))
        return;
    currentType_ = handler;
    if (qFromBigEndian<quint32>(b + 4) == mp4_fourcc("dhlr"))
        return;
    s_.tracks.push_back({handler, 0});
    // The track's "mdhd" comes before its handler.
    if (handler == mp4_fourcc("vide") && s_.videoLength == 0.0 && s_.trackTimescale != 0)
        s_.videoLength = double(s_.trackDuration) / double(s_.trackTimescale);
    // Only the first track of the wanted kind is indexed: the tables of a second one would add
    // to its duration and replace its payloads.
    inChosenTrack_ = !chosenTrackMet_ && handler == wantType_ && wantType_ != 0;
    if (inChosenTrack_)
        chosenTrackMet_ = true;
}

// "stsd": version and flags, entry count, then the first entry's size and format. A track of
// another format than the one wanted is dropped; a description too short to tell keeps it.
void TrackWalk::read_sample_description(int64_t payload, int64_t length)
{
    uchar b[16];
    if (!read_in_box(payload, length, 0, b, 16))
        return;
    const uint32_t format = qFromBigEndian<quint32>(b + 12);
    if (!s_.tracks.empty() && s_.tracks.back().format == 0)
        s_.tracks.back().format = format;
    if (currentType_ == wantType_ && wantType_ != 0 && format != wantFormat_) {
        currentType_ = 0;
        // A track of the wanted handler but another format is not the one: a later track may be.
        if (inChosenTrack_)
            chosenTrackMet_ = inChosenTrack_ = false;
    }
}

// "stts": version and flags, count, then (sample count, sample delta) pairs.
void TrackWalk::read_sample_times(int64_t payload, int64_t length)
{
    std::vector<uint8_t> table;
    if (!read_counted_table(payload, length, 8, table))
        return;
    s_.metaTimescale = s_.trackTimescale;
    s_.metaTrackDuration = s_.trackDuration;
    double duration = s_.metaDuration;
    int64_t samples = 0;
    for (size_t k = 0; k < table.size(); k += 8) {
        const int32_t c = qFromBigEndian<qint32>(table.data() + k);
        const int32_t delta = qFromBigEndian<qint32>(table.data() + k + 4);
        if (s_.metaTimescale != 0)
            duration += double(delta) * double(c) / double(s_.metaTimescale);
        samples += c;
    }
    s_.metaDuration = finite_or_zero(duration);
    if (samples != 0 && s_.metaTimescale != 0)
        s_.meanSampleTicks = finite_or_zero(double(s_.metaTimescale) * s_.metaDuration / double(samples));
}

// "stsz": version and flags, the size of every sample (0: each has its own), count, then the
// sizes. A table lists its samples one by one, so its count is bounded by its box. One size for
// all lists none: those samples are placed in build_offsets, as many as the chunk table holds,
// and only when they can hold a GPS item and all fit in the file, as their payloads have to. A
// count of a million one-byte samples thus costs nothing rather than a million reads.
void TrackWalk::read_sample_sizes(int64_t payload, int64_t length)
{
    uchar b[12];
    if (!read_in_box(payload, length, 0, b, 12))
        return;
    const uint32_t sampleSize = qFromBigEndian<quint32>(b + 4);
    const uint32_t count = qFromBigEndian<quint32>(b + 8);
    if (sampleSize != 0) {
        if (sampleSize < kSmallestGpsPayload || uint64_t(sampleSize) * count > uint64_t(s_.fileSize))
            return;
        s_.sizes.clear();
        sameSize_ = sampleSize;
        sameSizeCount_ = count;
        return;
    }
    std::vector<uint8_t> table;
    if (!read_table(payload, length, 12, count, 4, table))
        return;
    sameSizeCount_ = 0;
    s_.sizes.resize(count);
    for (uint32_t k = 0; k < count; ++k)
        s_.sizes[k] = qFromBigEndian<quint32>(table.data() + size_t(k) * 4);
}

// "stsc": version and flags, count, then (first chunk, samples per chunk, description) triples.
// One entry of one sample per chunk says that each chunk is one payload.
void TrackWalk::read_chunk_map(int64_t payload, int64_t length)
{
    std::vector<uint8_t> table;
    if (!read_counted_table(payload, length, 12, table))
        return;
    const size_t count = table.size() / 12;
    chunkMap_.resize(count);
    for (size_t k = 0; k < count; ++k) {
        chunkMap_[k].firstChunk = qFromBigEndian<quint32>(table.data() + k * 12);
        chunkMap_[k].samplesPerChunk = qFromBigEndian<quint32>(table.data() + k * 12 + 4);
    }
    if (chunkMap_.size() == 1 && chunkMap_[0].samplesPerChunk == 1)
        chunkMap_.clear();
}

// "stco" (32-bit offsets) and "co64" (64-bit): version and flags, count, then the offsets.
void TrackWalk::read_chunk_offsets(int64_t payload, int64_t length, bool wide)
{
    const int entryBytes = wide ? 8 : 4;
    std::vector<uint8_t> table;
    if (!read_counted_table(payload, length, entryBytes, table))
        return;
    const size_t count = table.size() / size_t(entryBytes);
    chunkOffsets_.resize(count);
    for (size_t k = 0; k < count; ++k) {
        const uint8_t *e = table.data() + k * size_t(entryBytes);
        chunkOffsets_[k] = wide ? qFromBigEndian<quint64>(e) : uint64_t(qFromBigEndian<quint32>(e));
    }
    haveChunks_ = true;
}

// The payload offsets: the chunk offsets themselves when every chunk is one sample; otherwise
// the samples laid end to end inside each chunk, as many per chunk as the chunk map gives for
// it. Samples for which the chunk table has no room stay out of the index.
void TrackWalk::build_offsets()
{
    if (!haveChunks_)
        return;
    if (sameSizeCount_ != 0)
        s_.sizes.assign(size_t(std::min<uint64_t>(sameSizeCount_, chunk_capacity())), sameSize_);
    if (chunkMap_.empty() || chunkOffsets_.size() == s_.sizes.size()) {
        s_.offsets = chunkOffsets_;
        s_.payloadCount = uint32_t(s_.offsets.size());
        return;
    }
    std::vector<uint64_t> offsets;
    offsets.reserve(s_.sizes.size());
    size_t run = 0;
    for (size_t chunk = 0; chunk < chunkOffsets_.size() && offsets.size() < s_.sizes.size(); ++chunk) {
        run = chunk_run(run, chunk);
        uint64_t at = chunkOffsets_[chunk];
        for (uint32_t k = 0; k < chunkMap_[run].samplesPerChunk && offsets.size() < s_.sizes.size(); ++k) {
            offsets.push_back(at);
            at += s_.sizes[offsets.size() - 1];
        }
    }
    s_.offsets = std::move(offsets);
    s_.payloadCount = uint32_t(s_.offsets.size());
}

// The chunk-map entry of a chunk (counted from 0), searched onwards from entry run.
size_t TrackWalk::chunk_run(size_t run, size_t chunk) const
{
    while (run + 1 < chunkMap_.size() && uint64_t(chunkMap_[run + 1].firstChunk) <= chunk + 1)
        ++run;
    return run;
}

// The samples the chunk table has room for: a sample per chunk without a chunk map, else what
// the map gives each chunk, counted no further than a stsz of one size claims.
uint64_t TrackWalk::chunk_capacity() const
{
    if (chunkMap_.empty())
        return chunkOffsets_.size();
    uint64_t capacity = 0;
    size_t run = 0;
    for (size_t chunk = 0; chunk < chunkOffsets_.size() && capacity < sameSizeCount_; ++chunk) {
        run = chunk_run(run, chunk);
        capacity += chunkMap_[run].samplesPerChunk;
    }
    return capacity;
}

} // namespace

std::unique_ptr<Mp4Source> open_mp4_source(const QString &path, uint32_t handlerType, uint32_t sampleFormat)
{
    std::unique_ptr<Mp4Source> source(new (std::nothrow) Mp4Source);
    if (!source)
        return nullptr;
    source->file.setFileName(path);
    // Unbuffered: the walk reads a few bytes at scattered offsets of files of gigabytes, and
    // each payload is read whole in one go.
    if (!source->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return nullptr;
    source->fileSize = source->file.size();
    TrackWalk walk(*source, handlerType, sampleFormat);
    walk.index();
    return source;
}

bool mp4_tracks(const QString &path, std::vector<Mp4Track> *tracks)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !begins_with_mp4_box(file))
            return false;
    }
    // No handler is wanted: the walk reads headers, handlers and sample descriptions only.
    std::unique_ptr<Mp4Source> source = open_mp4_source(path, 0, 0);
    if (!source)
        return false;
    *tracks = std::move(source->tracks);
    return true;
}

void mp4_close_source(std::unique_ptr<Mp4Source> &source)
{
    if (source)
        source->file.close();
    source.reset();
}

uint32_t mp4_payload_count(const Mp4Source *source)
{
    return source ? source->payloadCount : 0;
}

uint32_t mp4_payload_size(const Mp4Source *source, uint32_t index)
{
    return source && index < source->sizes.size() ? source->sizes[index] : 0;
}

bool mp4_get_payload(Mp4Source *source, std::vector<uint8_t> &buffer, uint32_t index)
{
    if (!source || index >= source->payloadCount || index >= source->sizes.size()
        || index >= source->offsets.size() || !source->file.isOpen())
        return false;
    const uint64_t size = source->sizes[index];
    const uint64_t offset = source->offsets[index];
    const uint64_t fileSize = uint64_t(source->fileSize);
    if (size > fileSize || offset > fileSize - size)
        return false;
    try {
        buffer.resize(size_t(size));
    } catch (const std::bad_alloc &) {
        return false;
    }
    return size == 0
           || read_exact_at(source->file, source->fileSize, int64_t(offset),
                            reinterpret_cast<char *>(buffer.data()), int64_t(size));
}

int mp4_payload_time(const Mp4Source *source, uint32_t index, float *start, float *end)
{
    if (!source)
        return 0;
    if (source->offsets.empty() || source->meanSampleTicks == 0.0 || source->metaTimescale == 0 || !start || !end)
        return 1;
    const double from = double(index) * source->meanSampleTicks / double(source->metaTimescale);
    const double to = (double(index) + 1.0) * source->meanSampleTicks / double(source->metaTimescale);
    if (!(std::fabs(from) <= double(FLT_MAX)) || !(std::fabs(to) <= double(FLT_MAX)))
        return 1;
    *start = float(from);
    *end = float(to);
    return 0;
}

float mp4_duration(const Mp4Source *source)
{
    return source ? float_or_zero(source->metaDuration) : 0.0f;
}

double mp4_video_seconds(const Mp4Source *source)
{
    if (!source)
        return 0.0;
    if (source->movieTimescale != 0 && source->movieDuration != 0)
        return double(source->movieDuration) / double(source->movieTimescale);
    return source->videoLength;
}
