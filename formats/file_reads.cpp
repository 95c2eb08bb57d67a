#include "file_reads.h"

#include <QtEndian>

#include <cstring>

bool read_exact(QIODevice &file, int64_t offset, char *out, int64_t n)
{
    if (offset < 0 || n < 0 || !file.seek(offset))
        return false;
    int64_t got = 0;
    while (got < n) {
        const qint64 r = file.read(out + got, n - got);
        if (r <= 0)
            return false;
        got += r;
    }
    return true;
}

bool read_be32(QIODevice &file, int64_t offset, uint32_t *value)
{
    uchar bytes[4];
    if (!read_exact(file, offset, reinterpret_cast<char *>(bytes), 4))
        return false;
    *value = qFromBigEndian<quint32>(bytes);
    return true;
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
    uchar bytes[4];
    if (!read_exact(file, offset, reinterpret_cast<char *>(bytes), 4))
        return false;
    *value = qFromLittleEndian<quint32>(bytes);
    return true;
}

float le_float(const char *bytes)
{
    const quint32 bits = qFromLittleEndian<quint32>(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double le_double(const char *bytes)
{
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
