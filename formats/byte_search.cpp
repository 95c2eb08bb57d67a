#include "byte_search.h"

#include "file_reads.h"
#include "held_file_bytes.h"

#include <QFile>
#include <QHash>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The reading unit, and the least a pass of each search holds (less the text's length).
constexpr qint64 kPieceBytes = 524288;
constexpr qint64 kStringPassBytes = 1000000;
constexpr qint64 kAllStringsPassBytes = 10000000;
// Callers ask for windows of up to 30,000,000 bytes; a larger one is refused.
constexpr qint64 kMaxWindowBytes = 64 * 1024 * 1024;

// Index of the first occurrence of needle in hay[from, size); -1 when there is none.
// Candidates are positions whose first and last bytes both match, tested a vector at a time;
// in compressed video that leaves about one full comparison per 64 KiB, where a first-byte
// scan would stop every 256 bytes. The scan keeps pace with reading the file from the page
// cache.
qint64 find_in_scalar(const char *hay, qint64 size, qint64 i, const QByteArray &needle)
{
    const qint64 len = needle.size();
    const char *n = needle.constData();
    for (; i + len <= size; ++i) {
        if (hay[i] == n[0] && std::memcmp(hay + i, n, size_t(len)) == 0)
            return i;
    }
    return -1;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) qint64 find_in_avx2(const char *hay, qint64 size, qint64 i, const QByteArray &needle)
{
    const qint64 len = needle.size();
    const char *n = needle.constData();
    const __m256i first = _mm256_set1_epi8(n[0]);
    const __m256i last = _mm256_set1_epi8(n[len - 1]);
    for (; i + len - 1 + 32 <= size; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(hay + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(hay + i + len - 1));
        unsigned mask = unsigned(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            if (std::memcmp(hay + i + bit, n, size_t(len)) == 0)
                return i + bit;
            mask &= mask - 1;
        }
    }
    return find_in_scalar(hay, size, i, needle);
}

qint64 find_in_sse2(const char *hay, qint64 size, qint64 i, const QByteArray &needle)
{
    const qint64 len = needle.size();
    const char *n = needle.constData();
    const __m128i first = _mm_set1_epi8(n[0]);
    const __m128i last = _mm_set1_epi8(n[len - 1]);
    for (; i + len - 1 + 16 <= size; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + i + len - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            if (std::memcmp(hay + i + bit, n, size_t(len)) == 0)
                return i + bit;
            mask &= mask - 1;
        }
    }
    return find_in_scalar(hay, size, i, needle);
}
#endif

qint64 find_in(const char *hay, qint64 size, qint64 from, const QByteArray &needle)
{
    const qint64 i = std::max<qint64>(from, 0);
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? find_in_avx2(hay, size, i, needle) : find_in_sse2(hay, size, i, needle);
#else
    return find_in_scalar(hay, size, i, needle);
#endif
}

// At most this many texts are looked for in one pass of find_each_in, each of at least
// kLeastEachTextBytes bytes.
constexpr int kMostEachTexts = 8;
constexpr qint64 kLeastEachTextBytes = 3;

// The first occurrence of each text in hay[0, size) into first (-1 when there is none), the
// positions tried in file order; stops once every text is found.
void find_each_in_scalar(const char *hay, qint64 size, qint64 i, const QByteArray *texts, int count, qint64 *first,
                         unsigned open)
{
    for (; open != 0 && i < size; ++i) {
        for (int t = 0; t < count; ++t) {
            const qint64 len = texts[t].size();
            if ((open >> t & 1u) && i + len <= size && std::memcmp(hay + i, texts[t].constData(), size_t(len)) == 0) {
                first[t] = i;
                open &= ~(1u << t);
            }
        }
    }
}

#if defined(__x86_64__)
// The same for up to eight texts in one pass: each text has a bit, and the first three bytes
// of every position are matched against all texts at once through tables of their bytes'
// low and high halves (a byte fits a text's k-th byte when both its halves allow that text's
// bit). Only positions whose three bytes fit some text are compared in full: in compressed
// video hardly any. The probes' texts over a held stretch cost one pass, not one each.
__attribute__((target("avx2"))) void find_each_in_avx2(const char *hay, qint64 size, const QByteArray *texts,
                                                       int count, qint64 *first)
{
    alignas(32) uint8_t low[kLeastEachTextBytes][32] = {};
    alignas(32) uint8_t high[kLeastEachTextBytes][32] = {};
    for (int t = 0; t < count; ++t) {
        for (int k = 0; k < kLeastEachTextBytes; ++k) {
            const uint8_t c = uint8_t(texts[t].at(k));
            // The table is looked up in each 128-bit half of the register: both halves alike.
            low[k][c & 15] |= uint8_t(1u << t);
            low[k][16 + (c & 15)] |= uint8_t(1u << t);
            high[k][c >> 4] |= uint8_t(1u << t);
            high[k][16 + (c >> 4)] |= uint8_t(1u << t);
        }
    }
    __m256i lowTable[kLeastEachTextBytes], highTable[kLeastEachTextBytes];
    for (int k = 0; k < kLeastEachTextBytes; ++k) {
        lowTable[k] = _mm256_load_si256(reinterpret_cast<const __m256i *>(low[k]));
        highTable[k] = _mm256_load_si256(reinterpret_cast<const __m256i *>(high[k]));
    }
    const __m256i halfMask = _mm256_set1_epi8(0x0F);
    const __m256i zero = _mm256_setzero_si256();
    unsigned open = (1u << count) - 1u;
    alignas(32) uint8_t bits[32];
    qint64 i = 0;
    for (; open != 0 && i + kLeastEachTextBytes - 1 + 32 <= size; i += 32) {
        __m256i fits = _mm256_set1_epi8(-1);
        for (int k = 0; k < kLeastEachTextBytes; ++k) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(hay + i + k));
            const __m256i lo = _mm256_and_si256(v, halfMask);
            const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), halfMask);
            fits = _mm256_and_si256(fits, _mm256_and_si256(_mm256_shuffle_epi8(lowTable[k], lo),
                                                           _mm256_shuffle_epi8(highTable[k], hi)));
        }
        unsigned any = ~unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(fits, zero)));
        if (any == 0)
            continue;
        _mm256_store_si256(reinterpret_cast<__m256i *>(bits), fits);
        while (any != 0) {
            const int j = __builtin_ctz(any);
            any &= any - 1;
            for (unsigned b = bits[j] & open; b != 0; b &= b - 1) {
                const int t = __builtin_ctz(b);
                const qint64 len = texts[t].size();
                if (i + j + len <= size && std::memcmp(hay + i + j, texts[t].constData(), size_t(len)) == 0) {
                    first[t] = i + j;
                    open &= ~(1u << t);
                }
            }
        }
    }
    find_each_in_scalar(hay, size, i, texts, count, first, open);
}
#endif

// The first occurrence of each of count texts (at most kMostEachTexts, each of at least
// kLeastEachTextBytes bytes) in hay[0, size) into first, -1 when there is none.
void find_each_in(const char *hay, qint64 size, const QByteArray *texts, int count, qint64 *first)
{
    for (int t = 0; t < count; ++t)
        first[t] = -1;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        find_each_in_avx2(hay, size, texts, count, first);
        return;
    }
#endif
    find_each_in_scalar(hay, size, 0, texts, count, first, (1u << count) - 1u);
}

// Where a search reads the file: its held bytes in place when it is held (held_file_bytes.h),
// otherwise the file itself, read in large blocks straight into the search's buffer.
class SearchedFile
{
public:
    explicit SearchedFile(const QString &path) : held_(held_file_bytes(path)), file_(path) { }
    bool open() { return held_ || file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    qint64 size() const { return held_ ? held_->size() : file_.size(); }
    // The n bytes at pos (fewer at the end of the file or after a read error: *got says how
    // many), in place when they are held, otherwise read into buffer; null when the seek fails.
    const char *bytes(qint64 pos, qint64 n, QByteArray &buffer, qint64 *got)
    {
        const qint64 inFile = std::clamp<qint64>(size() - pos, 0, n);
        if (held_) {
            if (const char *view = held_->view(pos, inFile)) {
                *got = inFile;
                return view;
            }
        }
        if (buffer.size() < n)
            buffer.resize(int(n));
        *got = read(pos, buffer.data(), inFile);
        return *got < 0 ? nullptr : buffer.constData();
    }

private:
    qint64 read(qint64 pos, char *out, qint64 n)
    {
        if (held_)
            return held_->read(pos, out, n);
        if (!file_.seek(pos))
            return -1;
        return read_up_to(file_, out, n);
    }

    HeldFileBytes *held_;
    QFile file_;
};

// One pass: whole pieces from pos until at least want bytes are held, never beyond the end of
// the file (one read call for the pass where the system allows). *got is the bytes there
// (fewer after a read error); null when the seek fails.
const char *read_pass(SearchedFile &file, qint64 pos, qint64 fileSize, qint64 want, QByteArray &buffer, qint64 *got)
{
    const qint64 pieces = std::max<qint64>(1, (want + kPieceBytes - 1) / kPieceBytes);
    return file.bytes(pos, std::min(pieces * kPieceBytes, fileSize - pos), buffer, got);
}

// The pass buffer of this thread, kept from one search to the next (at most one pass of
// find_all_strings_in_file, about 10 MiB). A fresh buffer per search costs a page fault for
// every 4 KiB the first pass reads, which made a search three times slower than the read.
QByteArray &pass_buffer()
{
    thread_local QByteArray buffer;
    return buffer;
}

// The start position of the string searches; false when the search ends before it begins
// (a start in 1 .. length, which the callers' offsets never aim at).
bool search_start(qint64 fileSize, int64_t offset, int whence, qint64 len, qint64 *start)
{
    qint64 s = 0;
    if (whence == kFromStart)
        s = offset;
    else if (whence == kFromEnd)
        s = fileSize - offset;
    s = std::max<qint64>(s, 0);
    *start = s;
    if ((whence == kFromStart || whence == kFromEnd) && s >= 1 && s <= len)
        return false;
    return true;
}

// Reads the file in passes of at least passBytes from the search start, each beginning
// len + 1 bytes before the end of the previous one so that no occurrence of a len-byte text
// falls between two passes, and hands each to visit(bytes, pos, got). The passes end when
// visit returns true, at the end of the file, or after the first pass that ends beyond limit.
template <typename Visit>
void for_each_pass(const QString &path, int64_t offset, int whence, qint64 len, qint64 passBytes, uint64_t limit,
                   Visit visit)
{
    SearchedFile file(path);
    if (!file.open())
        return;
    const qint64 fileSize = file.size();
    qint64 start = 0;
    if (!search_start(fileSize, offset, whence, len, &start))
        return;
    QByteArray &buffer = pass_buffer();
    while (start < fileSize) {
        const qint64 pos = start > 0 ? start - len - 1 : 0;
        qint64 got = 0;
        const char *bytes = read_pass(file, pos, fileSize, passBytes - len, buffer, &got);
        if (!bytes || got <= 0 || visit(bytes, pos, got) || pos + got >= fileSize)
            return;
        start = pos + got;
        if (uint64_t(start) > limit)
            return;
    }
}

// The stretch [*first, *end) that the passes of for_each_pass cover, worked out without reading
// (as they run over bytes that are all there); false when there is no pass.
bool passes_cover(qint64 fileSize, int64_t offset, int whence, qint64 len, qint64 passBytes, uint64_t limit,
                  qint64 *first, qint64 *end)
{
    qint64 start = 0;
    if (!search_start(fileSize, offset, whence, len, &start) || start >= fileSize)
        return false;
    const qint64 pieces = std::max<qint64>(1, (passBytes - len + kPieceBytes - 1) / kPieceBytes);
    *first = start > 0 ? start - len - 1 : 0;
    for (;;) {
        const qint64 pos = start > 0 ? start - len - 1 : 0;
        *end = std::min(pos + pieces * kPieceBytes, fileSize);
        if (*end >= fileSize)
            return true;
        start = *end;
        if (uint64_t(start) > limit)
            return true;
    }
}

// What first_held_occurrence answers besides an offset.
constexpr int64_t kNoOccurrence = -1;
constexpr int64_t kHeldCannotTell = -2;

// Texts that searches over most of a held stretch looked for on this thread (the camera
// probes' texts, in practice). A stretch is scanned for all of them at once (find_each_in):
// the next video the probes look at costs a pass over its bytes per eight texts, not one per
// text. At most kMostLearnedTexts are kept, each of at most kLongestLearnedText bytes.
constexpr int kMostLearnedTexts = 32;
constexpr qint64 kLongestLearnedText = 64;

QVector<QByteArray> &learned_texts()
{
    thread_local QVector<QByteArray> texts;
    return texts;
}

// Scans the held stretch [start, start + bytes) for text and the learned texts it has not
// been scanned for, recording each one's first occurrence (or none) in found. False when the
// stretch cannot be read.
bool scan_held_stretch(HeldFileBytes &held, int64_t start, int64_t bytes, const QByteArray &text,
                       QHash<QByteArray, int64_t> &found)
{
    QVector<QByteArray> &learned = learned_texts();
    if (!learned.contains(text) && learned.size() < kMostLearnedTexts && text.size() <= kLongestLearnedText)
        learned.append(text);
    QVector<QByteArray> pending{text};
    for (const QByteArray &t : learned)
        if (t != text && !found.contains(t) && t.size() >= kLeastEachTextBytes)
            pending.append(t);
    const char *stretch = held.view(start, bytes);
    if (!stretch)
        return false;
    if (text.size() < kLeastEachTextBytes) {
        const qint64 at = find_in(stretch, bytes, 0, text);
        found.insert(text, at >= 0 ? start + at : kNoOccurrence);
        pending.removeFirst();
    }
    for (int batch = 0; batch < pending.size(); batch += kMostEachTexts) {
        const int count = std::min(kMostEachTexts, pending.size() - batch);
        qint64 first[kMostEachTexts];
        find_each_in(stretch, bytes, pending.constData() + batch, count, first);
        for (int k = 0; k < count; ++k)
            found.insert(pending[batch + k], first[k] >= 0 ? start + first[k] : kNoOccurrence);
    }
    return true;
}

// The first occurrence of text lying whole in [from, to) of a held file, kNoOccurrence when
// there is none, kHeldCannotTell when the held bytes cannot say (the stretch is not held whole,
// or cannot be read). A range that covers much of its stretch is answered from the stretch's
// first occurrences, scanned for once; a small one is searched in place.
int64_t first_held_occurrence(HeldFileBytes &held, const QByteArray &text, int64_t from, int64_t to)
{
    const qint64 len = text.size();
    if (len == 0 || to - from < len)
        return kNoOccurrence;
    int64_t start = 0, bytes = 0;
    if (!held.stretch_of(from, to - from, &start, &bytes))
        return kHeldCannotTell;
    const auto in_place = [&]() -> int64_t {
        const char *range = held.view(from, to - from);
        if (!range)
            return kHeldCannotTell;
        const qint64 at = find_in(range, to - from, 0, text);
        return at >= 0 ? from + at : kNoOccurrence;
    };
    QHash<QByteArray, int64_t> *found = held.found_in_stretch(start);
    if (!found || (to - from) * 4 < bytes)
        return in_place();
    if (!found->contains(text) && !scan_held_stretch(held, start, bytes, text, *found))
        return kHeldCannotTell;
    const int64_t first = found->value(text, kNoOccurrence);
    if (first == kNoOccurrence)
        return kNoOccurrence;
    if (first >= from)
        return first + len <= to ? first : kNoOccurrence;
    return in_place();
}

} // namespace

uint64_t find_string_in_file(const QString &path, int64_t offset, int whence, const QByteArray &text, uint64_t limit)
{
    const qint64 len = text.size();
    if (len == 0)
        return 0;
    if (HeldFileBytes *held = held_file_bytes(path)) {
        qint64 first = 0, end = 0;
        if (!passes_cover(held->size(), offset, whence, len, kStringPassBytes, limit, &first, &end))
            return 0;
        const int64_t at = first_held_occurrence(*held, text, first, end);
        if (at != kHeldCannotTell)
            return at == kNoOccurrence ? 0 : uint64_t(at);
    }
    uint64_t found = 0;
    for_each_pass(path, offset, whence, len, kStringPassBytes, limit, [&](const char *bytes, qint64 pos, qint64 got) {
        const qint64 at = find_in(bytes, got, 0, text);
        if (at >= 0)
            found = uint64_t(pos + at);
        return at >= 0;
    });
    return found;
}

uint64_t find_all_strings_in_file(const QString &path, int64_t offset, int whence, const QByteArray &text,
                                  uint64_t *offsets, uint64_t capacity)
{
    const qint64 len = text.size();
    if (len == 0 || capacity == 0 || !offsets)
        return 0;
    HeldFileBytes *held = capacity == 1 ? held_file_bytes(path) : nullptr;
    if (held) {
        qint64 first = 0, end = 0;
        if (!passes_cover(held->size(), offset, whence, len, kAllStringsPassBytes, UINT64_MAX, &first, &end))
            return 0;
        const int64_t at = first_held_occurrence(*held, text, first, end);
        if (at != kHeldCannotTell) {
            if (at == kNoOccurrence)
                return 0;
            offsets[0] = uint64_t(at);
            return 1;
        }
    }
    uint64_t count = 0;
    // Absolute offset before which no match may begin: the end of the last one listed, so
    // that passes sharing bytes list an occurrence once and matches never overlap.
    qint64 nextAllowed = 0;
    for_each_pass(path, offset, whence, len, kAllStringsPassBytes, UINT64_MAX,
                  [&](const char *bytes, qint64 pos, qint64 got) {
                      qint64 from = nextAllowed - pos;
                      qint64 at;
                      while ((at = find_in(bytes, got, from, text)) >= 0) {
                          offsets[count++] = uint64_t(pos + at);
                          if (count >= capacity)
                              return true;
                          nextAllowed = pos + at + len;
                          from = at + len;
                      }
                      return false;
                  });
    return count;
}

uint64_t find_bytes_in_file_window(const QString &path, int64_t offset, int whence, const QByteArray &pattern,
                                   int64_t window)
{
    const qint64 len = pattern.size();
    if (len == 0 || window <= 0 || window > kMaxWindowBytes || offset < 0
        || (whence != kFromStart && whence != kFromEnd))
        return 0;
    SearchedFile file(path);
    if (!file.open())
        return 0;
    const qint64 fileSize = file.size();
    qint64 start = 0;
    if (whence == kFromStart) {
        if (offset > fileSize - window)
            return 0;
        start = offset;
    } else {
        if (offset > window)
            return 0;
        start = fileSize - std::min<qint64>(offset, fileSize);
    }
    // The window's bytes past the end of the file are zero. Only the first len of them can
    // take part in the first match, so only those are searched. The window is searched in
    // passes that overlap by len - 1 bytes, in this thread's pass buffer: a window of tens of
    // megabytes costs no buffer of its own (fresh memory costs a page fault every 4 KiB).
    const qint64 inFile = std::min<qint64>(window, fileSize - start);
    const qint64 searched = std::min<qint64>(window, inFile + len);
    // A match inside the file comes before any that takes in the zeros after it, so a held file
    // is asked for one first; only the last len - 1 bytes with the zeros are left to search.
    qint64 from = 0;
    if (HeldFileBytes *held = held_file_bytes(path)) {
        const int64_t at = first_held_occurrence(*held, pattern, start, start + inFile);
        if (at >= 0)
            return uint64_t(at);
        if (at == kNoOccurrence)
            from = std::max<qint64>(0, inFile - (len - 1));
    }
    const qint64 passBytes = std::max<qint64>(kStringPassBytes, 2 * len);
    QByteArray &buffer = pass_buffer();
    while (from < searched) {
        const qint64 bytes = std::min(passBytes, searched - from);
        const qint64 fileBytes = std::clamp<qint64>(inFile - from, 0, bytes);
        qint64 got = 0;
        const char *data = file.bytes(start + from, fileBytes, buffer, &got);
        if (!data)
            return 0;
        if (got < bytes) {
            // The last pass: the window's zeros after the file's last byte. Read into the
            // buffer, the bytes move with it when it grows; held bytes are copied in.
            const bool inBuffer = data == buffer.constData();
            if (buffer.size() < bytes)
                buffer.resize(int(bytes));
            if (got > 0 && !inBuffer)
                std::memmove(buffer.data(), data, size_t(got));
            std::memset(buffer.data() + got, 0, size_t(bytes - got));
            data = buffer.constData();
        }
        const qint64 at = find_in(data, bytes, 0, pattern);
        if (at >= 0)
            return uint64_t(start + from + at);
        if (from + bytes >= searched)
            break;
        from += bytes - (len - 1);
    }
    return 0;
}
