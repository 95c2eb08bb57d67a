#include "byte_search.h"

#include <QFile>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The reading unit, and the least a pass of each search holds (less the text's length).
constexpr qint64 kPieceBytes = 524288;
constexpr qint64 kStringPassBytes = 1000000;
constexpr qint64 kAllStringsPassBytes = 10000000;
// Callers ask for windows of up to 30,000,000 bytes; a larger one is refused rather than
// allocated.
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

// One pass: whole pieces from pos until at least want bytes are held, never beyond the end of
// the file, read straight into buffer (one read call for the pass where the system allows).
// Returns the bytes read (fewer after a read error); -1 when the seek fails.
qint64 read_pass(QFile &file, qint64 pos, qint64 fileSize, qint64 want, QByteArray &buffer)
{
    if (!file.seek(pos))
        return -1;
    const qint64 pieces = std::max<qint64>(1, (want + kPieceBytes - 1) / kPieceBytes);
    const qint64 bytes = std::min(pieces * kPieceBytes, fileSize - pos);
    if (buffer.size() < bytes)
        buffer.resize(int(bytes));
    qint64 got = 0;
    while (got < bytes) {
        const qint64 n = file.read(buffer.data() + got, bytes - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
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

// Passes and windows are read in large blocks straight into their buffers.
bool open_for_search(QFile &file)
{
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

// Reads the file in passes of at least passBytes from the search start, each beginning
// len + 1 bytes before the end of the previous one so that no occurrence of a len-byte text
// falls between two passes, and hands each to visit(buffer, pos, got). The passes end when
// visit returns true, at the end of the file, or after the first pass that ends beyond limit.
template <typename Visit>
void for_each_pass(const QString &path, int64_t offset, int whence, qint64 len, qint64 passBytes, uint64_t limit,
                   Visit visit)
{
    QFile file(path);
    if (!open_for_search(file))
        return;
    const qint64 fileSize = file.size();
    qint64 start = 0;
    if (!search_start(fileSize, offset, whence, len, &start))
        return;
    QByteArray &buffer = pass_buffer();
    while (start < fileSize) {
        const qint64 pos = start > 0 ? start - len - 1 : 0;
        const qint64 got = read_pass(file, pos, fileSize, passBytes - len, buffer);
        if (got <= 0 || visit(buffer, pos, got) || pos + got >= fileSize)
            return;
        start = pos + got;
        if (uint64_t(start) > limit)
            return;
    }
}

} // namespace

uint64_t find_string_in_file(const QString &path, int64_t offset, int whence, const QByteArray &text, uint64_t limit)
{
    const qint64 len = text.size();
    if (len == 0)
        return 0;
    uint64_t found = 0;
    for_each_pass(path, offset, whence, len, kStringPassBytes, limit,
                  [&](const QByteArray &buffer, qint64 pos, qint64 got) {
                      const qint64 at = find_in(buffer.constData(), got, 0, text);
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
    uint64_t count = 0;
    // Absolute offset before which no match may begin: the end of the last one listed, so
    // that passes sharing bytes list an occurrence once and matches never overlap.
    qint64 nextAllowed = 0;
    for_each_pass(path, offset, whence, len, kAllStringsPassBytes, UINT64_MAX,
                  [&](const QByteArray &buffer, qint64 pos, qint64 got) {
                      qint64 from = nextAllowed - pos;
                      qint64 at;
                      while ((at = find_in(buffer.constData(), got, from, text)) >= 0) {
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
    QFile file(path);
    if (!open_for_search(file))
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
    // take part in the first match, so only those are held.
    const qint64 inFile = std::min<qint64>(window, fileSize - start);
    const qint64 held = std::min<qint64>(window, inFile + len);
    QByteArray buffer(int(held), '\0');
    if (!file.seek(start))
        return 0;
    qint64 got = 0;
    while (got < inFile) {
        const qint64 n = file.read(buffer.data() + got, inFile - got);
        if (n <= 0)
            break;
        got += n;
    }
    const qint64 at = find_in(buffer.constData(), held, 0, pattern);
    return at >= 0 ? uint64_t(start + at) : 0;
}
