/*
 * Fetches bytes at absolute offsets and turns them into host-order numbers. The 32-bit device
 * readers go through read_exact, which checks the range, seeks and lets read_up_to gather the
 * bytes; read_exact_at reads through the file descriptor instead and falls back on read_exact when
 * there is none. The readers of fields in memory check no bounds: the caller must already hold the
 * 4 or 8 bytes they take.
 */
#include "file_reads.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <unistd.h>

bool read_exact(QIODevice &file, int64_t offset, char *out, int64_t n)
{
    if (offset < 0 || n < 0)
        return false;
    // Checked against the file's size before any seek: an offset taken from a damaged file
    // may lie far beyond it.
    if (!file.isSequential() && (offset > file.size() || n > file.size() - offset))
        return false;
    return file.seek(offset) && read_up_to(file, out, n) == n;
}

int64_t read_up_to(QIODevice &file, char *out, int64_t n)
{
    int64_t got = 0;
    // One read may hand back only part of what was asked: with n = 10, a read of 6 is followed by
    // one for the remaining 4.
    while (got < n) {
        const qint64 r = file.read(out + got, n - got);
        if (r <= 0)
            break;
        got += r;
    }
    return got;
}

bool read_exact_at(QFile &file, int64_t fileSize, int64_t offset, char *out, int64_t n)
{
    // Testing offset first keeps the subtraction from going negative, and unlike offset + n it
    // cannot overflow: fileSize 100, offset 90 and n 20 compare 20 with 10 and fail.
    if (offset < 0 || n < 0 || offset > fileSize || n > fileSize - offset)
        return false;
    const int fd = file.handle();
    if (fd < 0)
        return read_exact(file, offset, out, n);
    int64_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, out + got, size_t(n - got), off_t(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        // 0 means the file ends before fileSize; out may be partly filled by then.
        if (r <= 0)
            return false;
        got += r;
    }
    return true;
}

namespace {

bool read_word32(QIODevice &file, int64_t offset, uint32_t *value, bool bigEndian)
{
    uchar bytes[4];
    if (!read_exact(file, offset, reinterpret_cast<char *>(bytes), 4))
        return false;
    *value = bigEndian ? qFromBigEndian<quint32>(bytes) : qFromLittleEndian<quint32>(bytes);
    return true;
}

} // namespace

bool read_be32(QIODevice &file, int64_t offset, uint32_t *value)
{
    return read_word32(file, offset, value, true);
}

bool read_be32(QIODevice &file, int64_t offset, int32_t *value)
{
    uint32_t raw = 0;
    if (!read_be32(file, offset, &raw))
        return false;
    *value = int32_t(raw);
    return true;
}

bool read_le32(QIODevice &file, int64_t offset, uint32_t *value)
{
    return read_word32(file, offset, value, false);
}

float le_float(const char *bytes)
{
    const quint32 bits = qFromLittleEndian<quint32>(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void read_zero_padded(QIODevice &file, int64_t offset, char *out, int n)
{
    // A negative n must not reach size_t, where it would become a huge length.
    std::memset(out, 0, size_t(qMax(n, 0)));
    if (offset < 0 || n <= 0 || offset >= file.size() || !file.seek(offset))
        return;
    file.read(out, n);
}

uint32_t le_u32_at(const char *record, int offset)
{
    return qFromLittleEndian<quint32>(record + offset);
}

int32_t le_i32_at(const char *record, int offset)
{
    return qFromLittleEndian<qint32>(record + offset);
}

float le_f32_at(const char *record, int offset)
{
    return le_float(record + offset);
}

double le_f64_at(const char *record, int offset)
{
    return le_double(record + offset);
}

double le_double(const char *bytes)
{
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
