/*
 * Serves repeated reads of one file from memory. A holder registers itself in a list of its
 * thread, where later searches and opens find it by path; it splits the file into one or two
 * stretches and fills them unit by unit on demand. Reads that memory cannot serve go to the file
 * itself. Because the list and the spare memory are per thread, a holder must be destroyed on the
 * thread that created it.
 */
#include "held_file_bytes.h"

#include "file_reads.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace {

// The unit in which a stretch is read from the file.
constexpr int64_t kReadUnit = 1 << 20;

// The holders of this thread, latest last.
std::vector<HeldFileBytes *> &holders()
{
    thread_local std::vector<HeldFileBytes *> list;
    return list;
}

// The size and modification time of the regular file at path; false when it is none. One
// system call: every search of a held file asks whether it is still the file that was held.
bool regular_file_state(const QString &path, int64_t *size, int64_t *modifiedNs)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *size = int64_t(st.st_size);
    *modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
    return true;
}

// The memory an ended holder gave back, for the next holder of this thread.
struct Reserve {
    // Null whenever capacity is 0: taking the memory and clearing the capacity go together.
    std::unique_ptr<char[]> memory;
    int64_t capacity = 0;
};

Reserve &reserve()
{
    thread_local Reserve kept;
    return kept;
}

// A held file as a device that reads from its held bytes.
class HeldFileDevice : public QIODevice
{
public:
    explicit HeldFileDevice(HeldFileBytes &bytes) : bytes_(bytes) { }
    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes_.size(); }

protected:
    // The place comes from QIODevice's own position, so seeking needs no override here. A read
    // error shows up as a short count, not as -1.
    qint64 readData(char *data, qint64 maxSize) override { return bytes_.read(pos(), data, maxSize); }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    HeldFileBytes &bytes_;
};

} // namespace

HeldFileBytes::HeldFileBytes(const QString &path) : path_(path), file_(path)
{
    int64_t size = 0;
    // A named pipe or a device under a video's name is no file to hold.
    if (regular_file_state(path, &size, &modifiedNs_) && file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        size_ = file_.size();
        const auto add = [this](int64_t start, int64_t bytes) {
            Stretch s;
            s.start = start;
            s.bytes = bytes;
            // Stretches lie back to back in memory_, whatever gap separates them in the file.
            s.offset = stretches_.empty() ? 0 : stretches_.back().offset + stretches_.back().bytes;
            // Rounded up, so a stretch of 2.5 MiB gets three flags, the last for half a unit.
            s.loaded.assign(size_t((bytes + kReadUnit - 1) / kReadUnit), false);
            stretches_.push_back(s);
        };
        if (size_ <= kMostHeldBytes) {
            add(0, size_);
        } else {
            // A file of 100 MiB gets stretches at 0 and 68 MiB, 32 MiB long each; the 36 MiB
            // between them are not held. Above the limit the two cannot overlap.
            add(0, kMostHeldBytes / 2);
            add(size_ - kMostHeldBytes / 2, kMostHeldBytes / 2);
        }
    }
    // A holder whose file could not be opened is listed too; its size_ of -1 makes unchanged()
    // false, so lookups do not return it.
    holders().push_back(this);
}

HeldFileBytes::~HeldFileBytes()
{
    std::vector<HeldFileBytes *> &list = holders();
    // Removed by value, since holders need not end in the reverse order of their creation.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    Reserve &spare = reserve();
    // The larger of the two buffers survives; a smaller one is freed with its holder.
    if (memory_ && capacity_ > spare.capacity) {
        spare.memory = std::move(memory_);
        spare.capacity = capacity_;
    }
}

bool HeldFileBytes::unchanged() const
{
    int64_t size = 0, modifiedNs = 0;
    return size_ >= 0 && regular_file_state(path_, &size, &modifiedNs) && size == size_ && modifiedNs == modifiedNs_;
}

HeldFileBytes::Stretch *HeldFileBytes::loaded_stretch(int64_t pos, int64_t n)
{
    if (pos < 0 || n < 0)
        return nullptr;
    for (Stretch &s : stretches_) {
        // A range that crosses the edge of a stretch is refused here; read() splits such ranges
        // first.
        if (pos < s.start || pos + n > s.start + s.bytes)
            continue;
        // Memory is taken at the first request, so a holder that is never read costs none.
        if (!memory_) {
            const int64_t needed = stretches_.back().offset + stretches_.back().bytes;
            Reserve &spare = reserve();
            if (spare.capacity >= needed) {
                // Reused memory still contains the previous file's bytes. The loaded flags are
                // what keep them from being handed out.
                memory_ = std::move(spare.memory);
                capacity_ = spare.capacity;
                spare.capacity = 0;
            } else {
                // Without an exception on exhaustion, read() can fall back to the file. The
                // minimum of one byte gives an empty file a non-null pointer too.
                memory_.reset(new (std::nothrow) char[size_t(std::max<int64_t>(needed, 1))]);
                capacity_ = memory_ ? needed : 0;
            }
            if (!memory_)
                return nullptr;
        }
        // Ten bytes at 1048570 end at 1048579, so units 0 and 1 are needed. With n = 0 at the end
        // of a stretch the unit may lie past the last flag, hence the second loop condition.
        const int64_t last = n > 0 ? (pos + n - 1 - s.start) / kReadUnit : (pos - s.start) / kReadUnit;
        for (int64_t unit = (pos - s.start) / kReadUnit; unit <= last && unit < int64_t(s.loaded.size()); ++unit) {
            if (s.loaded[size_t(unit)])
                continue;
            const int64_t from = unit * kReadUnit;
            const int64_t bytes = std::min(kReadUnit, s.bytes - from);
            // The flag is set after a successful read, so a failed unit is tried again at the next
            // request.
            if (!read_exact_at(file_, size_, s.start + from, memory_.get() + s.offset + from, bytes))
                return nullptr;
            s.loaded[size_t(unit)] = true;
        }
        return &s;
    }
    return nullptr;
}

const char *HeldFileBytes::view(int64_t pos, int64_t n)
{
    const Stretch *s = loaded_stretch(pos, n);
    // In the 100 MiB example, position 70 MiB lies at 32 + (70 - 68) = 34 MiB in memory_.
    return s ? memory_.get() + s->offset + (pos - s->start) : nullptr;
}

int64_t HeldFileBytes::read(int64_t pos, char *out, int64_t n)
{
    if (size_ < 0 || pos < 0 || pos >= size_ || n <= 0)
        return 0;
    n = std::min(n, size_ - pos);
    int64_t done = 0;
    // Four MiB from position 30 MiB of that file go in two parts: 2 MiB from the first stretch,
    // then 2 MiB straight from the file.
    while (done < n) {
        const int64_t at = pos + done;
        // The part up to the end of the stretch that holds at, or up to the next stretch.
        int64_t part = n - done;
        const Stretch *holding = nullptr;
        for (const Stretch &s : stretches_) {
            if (at >= s.start && at < s.start + s.bytes) {
                holding = &s;
                part = std::min(part, s.start + s.bytes - at);
            } else if (s.start > at) {
                // Stopping a direct read at the next stretch lets the following part come from
                // memory.
                part = std::min(part, s.start - at);
            }
        }
        const char *held = holding ? view(at, part) : nullptr;
        if (held)
            std::memcpy(out + done, held, size_t(part));
        else if (!read_exact_at(file_, size_, at, out + done, part))
            return done;
        done += part;
    }
    return done;
}

bool HeldFileBytes::stretch_of(int64_t pos, int64_t n, int64_t *start, int64_t *bytes) const
{
    for (const Stretch &s : stretches_) {
        if (pos >= s.start && n >= 0 && pos + n <= s.start + s.bytes) {
            *start = s.start;
            *bytes = s.bytes;
            return true;
        }
    }
    return false;
}

QHash<QByteArray, int64_t> *HeldFileBytes::found_in_stretch(int64_t start)
{
    // The pointer stays good for the holder's life, as stretches_ does not grow after the
    // constructor.
    for (Stretch &s : stretches_)
        if (s.start == start)
            return &s.found;
    return nullptr;
}

HeldFileBytes *held_file_bytes(const QString &path)
{
    const std::vector<HeldFileBytes *> &list = holders();
    // The newest holder of the path decides alone: if its file has changed, an older holder is not
    // tried.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->path_ == path)
            return (*it)->unchanged() ? *it : nullptr;
    return nullptr;
}

std::unique_ptr<QIODevice> open_camera_file(const QString &path)
{
    // The check for changes happens at opening; a device already open goes on reading through its
    // holder.
    if (HeldFileBytes *held = held_file_bytes(path)) {
        auto device = std::make_unique<HeldFileDevice>(*held);
        if (device->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return device;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return nullptr;
    return file;
}
