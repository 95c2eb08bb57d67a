#pragma once
// Camera files made by the tests: little- and big-endian fields, MP4 boxes and offset tables,
// records placed at absolute offsets of files that may be sparse (QFile::resize), so a file of
// tens of megabytes or gigabytes costs no disk; file times and the process time zone.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>

// Fields in file order.
QByteArray le16(uint16_t v);
QByteArray le32(uint32_t v);
QByteArray le64(uint64_t v);
QByteArray lef32(float v);
QByteArray be16(uint16_t v);
QByteArray be32(uint32_t v);
QByteArray be64(uint64_t v);
QByteArray bef32(float v);

// A box: big-endian size (header included), the four-character type, the payload.
QByteArray box(const QByteArray &type, const QByteArray &payload = QByteArray());
// The header of a box in the 64-bit form (size word 1, type, big-endian 64-bit size of the
// whole box, header included) for a box of totalSize bytes; its payload follows it.
QByteArray large_box_header(const QByteArray &type, uint64_t totalSize);
// A box whose payload begins with a version byte and three flag bytes.
QByteArray full_box(const QByteArray &type, const QByteArray &payload, uint8_t version = 0, uint32_t flags = 0);
// The payload of an offset table: big-endian count, then each offset (BE u32), each followed
// by its size (BE u32) when sizes are given (one per offset) or by a zero word when
// zeroSecondWord is set.
QByteArray offset_table_payload(const QVector<uint32_t> &offsets, const QVector<uint32_t> &sizes = {},
                                bool zeroSecondWord = false);
// A "free" box tagged "GPS " (its first 12 bytes: size, "free", "GPS "), then the payload.
QByteArray free_gps_box(const QByteArray &payload = QByteArray(8, '\0'));
// A video whose records are "free" boxes tagged "GPS " (each record after eight zero bytes,
// ended by CR LF) listed by a "gps " table at its end.
QByteArray boxed_video(const QVector<QByteArray> &records);

// Pieces of a file at absolute offsets over zeros.
struct FilePiece {
    int64_t offset;
    QByteArray bytes;
};

class SparseFile
{
public:
    // The file's size; the pieces may make it longer.
    explicit SparseFile(int64_t size = 0) : size_(size) { }
    SparseFile &at(int64_t offset, const QByteArray &bytes);
    // Writes the file: resized to its size first (holes cost no disk), then each piece.
    bool write(const QString &path) const;
    int64_t size() const;

private:
    int64_t size_;
    QVector<FilePiece> pieces_;
};

// Sets the file's last-modified time; false when it cannot.
bool set_file_time(const QString &path, const QDateTime &modified);

// Sets TZ for the life of the object (and tzset), then puts the old value back.
class TimeZoneOverride
{
public:
    explicit TimeZoneOverride(const QByteArray &tz);
    ~TimeZoneOverride();
    TimeZoneOverride(const TimeZoneOverride &) = delete;
    TimeZoneOverride &operator=(const TimeZoneOverride &) = delete;

private:
    QByteArray old_;
    bool hadOld_;
};
