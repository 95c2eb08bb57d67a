#pragma once
// Exact reads at absolute offsets of a camera file, and its fields in host order.
// A read that would come short fails as a whole, so no value is ever built from bytes that
// were not in the file.

#include <QIODevice>

class QFile;

#include <cstdint>

// Reads up to n bytes from the device's current position into out, fewer only at the end of the
// file or after a read error; the count read.
int64_t read_up_to(QIODevice &file, char *out, int64_t n);
// Reads exactly n bytes at offset into out; false when the offset is negative, the seek fails
// or fewer bytes are there.
bool read_exact(QIODevice &file, int64_t offset, char *out, int64_t n);
// The same for a file whose size the caller already knows: one positioned read (more only when
// the system hands back fewer bytes), no seek and no size query, for readers that fetch many
// records from one file. False as well when the bytes do not lie inside fileSize.
bool read_exact_at(QFile &file, int64_t fileSize, int64_t offset, char *out, int64_t n);
// Big-endian 32-bit fields at offset.
bool read_be32(QIODevice &file, int64_t offset, uint32_t *value);
bool read_be32(QIODevice &file, int64_t offset, int32_t *value);
// A little-endian 32-bit field at offset.
bool read_le32(QIODevice &file, int64_t offset, uint32_t *value);

// IEEE floats stored little-endian at the start of bytes (a record already read whole).
float le_float(const char *bytes);
double le_double(const char *bytes);

// The n bytes at offset into out, zeros for whatever lies past the end of the file: a record
// cut short gives fields of zero (a time of 0, marked bad later), never stale bytes.
void read_zero_padded(QIODevice &file, int64_t offset, char *out, int n);

// Little-endian fields at offset of a record already in memory.
uint32_t le_u32_at(const char *record, int offset);
int32_t le_i32_at(const char *record, int offset);
float le_f32_at(const char *record, int offset);
double le_f64_at(const char *record, int offset);
