/*
 * Builds the bytes of test recordings in memory and writes files with chosen contents, sizes and
 * times. The integer helpers fix the byte order, the box helpers put a size and type before a
 * payload, and boxed_video() joins such boxes into a whole file with a table of offsets.
 * SparseFile stands apart from them and places pieces at given offsets. TimeZoneOverride changes
 * TZ for the whole process while it lives.
 */
#include "binary_fixtures.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <ctime>

namespace {

// The result is the same on any host: the 16-bit value 0x0102 gives the bytes 02 01, and big()
// gives 01 02.
template <typename T> QByteArray little(T v)
{
    char b[sizeof(T)];
    qToLittleEndian<T>(v, b);
    return QByteArray(b, sizeof b);
}

template <typename T> QByteArray big(T v)
{
    char b[sizeof(T)];
    qToBigEndian<T>(v, b);
    return QByteArray(b, sizeof b);
}

uint32_t float_bits(float v)
{
    // Copies the bit pattern, where a cast would convert the value: 1.0f gives 0x3F800000, not 1.
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

} // namespace

QByteArray le16(uint16_t v)
{
    return little(v);
}
QByteArray le32(uint32_t v)
{
    return little(v);
}
QByteArray le64(uint64_t v)
{
    // Names Qt's own 64-bit type, since uint64_t can be a different type of the same width.
    return little<quint64>(v);
}
QByteArray lef32(float v)
{
    return little(float_bits(v));
}
QByteArray be16(uint16_t v)
{
    return big(v);
}
QByteArray be32(uint32_t v)
{
    return big(v);
}
QByteArray be64(uint64_t v)
{
    return big<quint64>(v);
}
QByteArray bef32(float v)
{
    return big(float_bits(v));
}

QByteArray box(const QByteArray &type, const QByteArray &payload)
{
    // The size counts its own 4 bytes and the 4 of the type, so a 10-byte payload gives 18. The
    // type is cut or padded with spaces to 4 characters.
    return be32(uint32_t(8 + payload.size())) + type.left(4).leftJustified(4, ' ') + payload;
}

QByteArray large_box_header(const QByteArray &type, uint64_t totalSize)
{
    // A size of 1 says that the real size follows the type as 64 bits. Only these 16 header bytes
    // are returned.
    return be32(1) + type.left(4).leftJustified(4, ' ') + be64(totalSize);
}

QByteArray full_box(const QByteArray &type, const QByteArray &payload, uint8_t version, uint32_t flags)
{
    // One version byte, then the flags in 24 bits: mid(1) drops the top byte, so flags of 1 become
    // 00 00 01.
    return box(type, QByteArray(1, char(version)) + be32(flags).mid(1) + payload);
}

QByteArray offset_table_payload(const QVector<uint32_t> &offsets, const QVector<uint32_t> &sizes, bool zeroSecondWord)
{
    QByteArray out = be32(uint32_t(offsets.size()));
    for (int i = 0; i < offsets.size(); ++i) {
        out += be32(offsets[i]);
        // sizes may be shorter than offsets. An entry without a size gets a zero word or, without
        // zeroSecondWord, is just 4 bytes long.
        if (i < sizes.size())
            out += be32(sizes[i]);
        else if (zeroSecondWord)
            out += be32(0);
    }
    return out;
}

QByteArray free_gps_box(const QByteArray &payload)
{
    return box("free", QByteArray("GPS ") + payload);
}

SparseFile &SparseFile::at(int64_t offset, const QByteArray &bytes)
{
    pieces_.append({offset, bytes});
    return *this;
}

int64_t SparseFile::size() const
{
    int64_t s = size_;
    // size_ is a minimum: a piece of 20 bytes at offset 100 makes the file at least 120 bytes
    // long.
    for (const FilePiece &p : pieces_)
        s = qMax<int64_t>(s, p.offset + p.bytes.size());
    return s;
}

bool SparseFile::write(const QString &path) const
{
    QFile f(path);
    // Resizing first gives the file its full length, so gaps and the tail need no writing.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !f.resize(size()))
        return false;
    // Pieces go out in the order they were added, so a later one wins where two overlap.
    for (const FilePiece &p : pieces_) {
        if (!f.seek(p.offset) || f.write(p.bytes) != p.bytes.size())
            return false;
    }
    return true;
}

bool set_file_time(const QString &path, const QDateTime &modified)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(modified, QFileDevice::FileModificationTime);
}

TimeZoneOverride::TimeZoneOverride(const QByteArray &tz)
    : old_(qgetenv("TZ")), hadOld_(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", tz);
    // The C library takes up the changed variable here.
    tzset();
}

TimeZoneOverride::~TimeZoneOverride()
{
    // hadOld_ tells an empty TZ from one that was not set, which qgetenv() alone does not.
    if (hadOld_)
        qputenv("TZ", old_);
    else
        qunsetenv("TZ");
    tzset();
}

QByteArray boxed_video(const QVector<QByteArray> &records)
{
    QByteArray f = box("ftyp", "isom0000") + box("mdat", QByteArray(500, '\x11'));
    QVector<uint32_t> offsets, sizes;
    for (const QByteArray &r : records) {
        // Taken before the append, so it is where the box starts. The first is at 16 + 508 = 524;
        // a 20-byte record makes a 42-byte box, and the next starts at 566.
        offsets.append(uint32_t(f.size()));
        const QByteArray b = free_gps_box(QByteArray(8, '\0') + r + "\r\n");
        sizes.append(uint32_t(b.size()));
        f += b;
    }
    return f + box("moov", QByteArray(40, '\0')) + full_box("gps ", offset_table_payload(offsets, sizes));
}
