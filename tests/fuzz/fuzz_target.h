#pragma once
// One fuzz target per parser of bytes from a file. A target file defines its seeds (built with
// the shared binary fixtures) and fuzz_one; FUZZ_TARGET_ENTRY makes the libFuzzer entry point.
// The same file builds with clang's libFuzzer (-DKORVANE_FUZZ=ON) or, in the ordinary build,
// with a small driver that runs every seed and a fixed number of mutations of them.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// The seeds of this target: whole inputs, as fuzz_one takes them.
std::vector<QByteArray> fuzz_seeds();
// Runs the entry point on one input.
void fuzz_one(const QByteArray &input);

#define FUZZ_TARGET_ENTRY \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) \
    { \
        fuzz_one(QByteArray(reinterpret_cast<const char *>(data), int(size))); \
        return 0; \
    }

// Reads leading parameters off an input; whatever remains becomes the file's bytes.
class FuzzInput
{
public:
    explicit FuzzInput(const QByteArray &input) : bytes_(input) { }
    uint8_t u8();
    uint32_t u32();
    // A text of 1 to 16 bytes (its length a u8) taken off what remains: shorter, or empty, when
    // fewer bytes remain.
    QByteArray short_text();
    // The bytes not taken.
    QByteArray rest() const { return bytes_.mid(pos_); }

private:
    QByteArray bytes_;
    int pos_ = 0;
};

// Parameters for a seed, in the order FuzzInput reads them.
QByteArray fuzz_u8(uint8_t v);
QByteArray fuzz_u32(uint32_t v);

// Writes bytes as this process's input file (one per process, in a private folder) and returns
// its path. With a padding offset the bytes start that far into a sparse file. A target whose
// parser looks at the file's name may give its own.
QString fuzz_file(const QByteArray &bytes, int64_t startAt = 0, int64_t minSize = 0,
                  const QString &name = QStringLiteral("input.mp4"));

// Runs a parser of the record at an offset in a file over offset (u32, taken modulo the file's
// size + 64, so that it may lie past the end) and the file's bytes. Returns the parser's answer,
// 1 or 0, or -1 when the file does not open.
template <typename Fix>
int fuzz_parse_record_at(const QByteArray &input, bool (*parse)(QIODevice &, int64_t, Fix *), Fix *fix)
{
    FuzzInput in(input);
    const uint32_t offset = in.u32();
    const QByteArray bytes = in.rest();
    QFile file(fuzz_file(bytes));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return parse(file, offset % uint32_t(bytes.size() + 64), fix) ? 1 : 0;
}
