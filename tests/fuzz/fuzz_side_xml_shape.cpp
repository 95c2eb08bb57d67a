// The shape check of XML side files: any bytes, whole or in pieces of any size, from memory or
// from a device (also one that grew since its size was taken), give the same verdict, and the
// device is put back where it was.

#include "fuzz_checks.h"
#include "fuzz_seed_files.h"
#include "fuzz_target.h"
#include "fuzz_xml_shapes.h"
#include "side_xml_shape.h"

#include <QBuffer>

namespace {
// A file still being written: it holds more than its size said when the check began.
class GrowingFile : public QBuffer
{
public:
    using QBuffer::QBuffer;
    qint64 size() const override { return QBuffer::size() / 3; }
};
} // namespace

void fuzz_one(const QByteArray &input)
{
    const bool whole = side_xml_shape_ok(input);

    const int piece = 1 + (input.isEmpty() ? 0 : uchar(input.at(0)) % 13);
    SideXmlShape shape;
    for (int at = 0; at < input.size(); at += piece)
        shape.feed(input.constData() + at, qMin(piece, input.size() - at));
    FUZZ_REQUIRE(shape.within_limits() == whole);

    QByteArray bytes = input;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(qMin<qint64>(1, bytes.size()));
    const qint64 start = buffer.pos();
    const bool fromDevice = side_xml_shape_ok(buffer);
    FUZZ_REQUIRE(buffer.pos() == start);
    if (start == 0)
        FUZZ_REQUIRE(fromDevice == whole);

    QByteArray grown = input;
    GrowingFile file(&grown);
    file.open(QIODevice::ReadOnly);
    FUZZ_REQUIRE(side_xml_shape_ok(file) == whole);
}

std::vector<QByteArray> fuzz_seeds()
{
    std::vector<QByteArray> seeds = xml_shape_seeds("trkpt");
    for (const QByteArray &seed : fuzz_seed_files("gpx_reader"))
        seeds.push_back(seed);
    return seeds;
}

FUZZ_TARGET_ENTRY
