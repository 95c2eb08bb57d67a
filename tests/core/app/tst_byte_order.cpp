/*
 * Checks fread_swapped, which reads big-endian elements from a file into host byte order. Each
 * data row gives the file's bytes, the element size and count, the buffer before the call, and the
 * expected return value, buffer and file position; the test body runs once per row on a new
 * temporary file. Expected values of 2, 4 and 8 bytes are built from host integers, so the rows
 * hold on a machine of either byte order, while elements of 1 and 3 bytes must come through as
 * they are.
 */
#include "byte_order.h"

#include <QtTest>

#include <cstring>

namespace {

// The bytes a host-order array of the given values occupies in memory.
template <typename T> QByteArray hostBytes(std::initializer_list<T> values)
{
    QByteArray bytes;
    // 300 as quint32 becomes 2C 01 00 00 on a little-endian host and 00 00 01 2C on a big-endian
    // one.
    for (T v : values)
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
    return bytes;
}

// Closes the stream even when a failed check returns early from the test; f is null if no file
// could be created.
struct TempFile {
    FILE *f = std::tmpfile();
    ~TempFile()
    {
        if (f)
            std::fclose(f);
    }
};

} // namespace

class TestByteOrder : public QObject
{
    Q_OBJECT

private slots:
    void freadSwapped_data();
    void freadSwapped();
};

void TestByteOrder::freadSwapped_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("elementSize");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("before"); // buffer contents before the call
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("after"); // buffer contents after the call
    QTest::addColumn<long>("position");    // file position after the call

    // 0x5A occurs in no expected result, so a buffer left unwritten cannot pass.
    const QByteArray fill(16, '\x5A');
    QTest::newRow("u32 300") << QByteArray::fromHex("0000012C") << 4 << 1 << fill.left(4) << 1
                             << hostBytes<quint32>({300}) << 4L;
    QTest::newRow("u16 pair") << QByteArray::fromHex("0102FFFE") << 2 << 2 << fill.left(4) << 2
                              << hostBytes<quint16>({0x0102, 0xFFFE}) << 4L;
    QTest::newRow("u64 pair") << QByteArray::fromHex("01020304050607081112131415161718") << 8 << 2 << fill << 2
                              << hostBytes<quint64>({Q_UINT64_C(0x0102030405060708), Q_UINT64_C(0x1112131415161718)})
                              << 16L;
    QTest::newRow("size 3 stays in file order") << QByteArray::fromHex("010203040506") << 3 << 2 << fill.left(6)
                                                << 2 << QByteArray::fromHex("010203040506") << 6L;
    QTest::newRow("size 1") << QByteArray::fromHex("0A0B0C") << 1 << 3 << fill.left(3) << 3
                            << QByteArray::fromHex("0A0B0C") << 3L;
    // The second element is missing from the file, yet its old bytes are still converted.
    QTest::newRow("short read") << QByteArray::fromHex("0000012C") << 4 << 2
                                << QByteArray::fromHex("FFFFFFFF0A0B0C0D") << 1
                                << hostBytes<quint32>({300, 0x0A0B0C0D}) << 4L;
    QTest::newRow("count 0") << QByteArray::fromHex("0000012C") << 4 << 0 << QByteArray::fromHex("0A0B0C0D") << 0
                             << QByteArray::fromHex("0A0B0C0D") << 0L;
    QTest::newRow("empty file") << QByteArray() << 4 << 1 << QByteArray::fromHex("0A0B0C0D") << 0
                                << hostBytes<quint32>({0x0A0B0C0D}) << 0L;
}

void TestByteOrder::freadSwapped()
{
    QFETCH(QByteArray, file);
    QFETCH(int, elementSize);
    QFETCH(int, count);
    QFETCH(QByteArray, before);
    QFETCH(int, result);
    QFETCH(QByteArray, after);
    QFETCH(long, position);

    TempFile tmp;
    QVERIFY(tmp.f);
    QCOMPARE(std::fwrite(file.constData(), 1, size_t(file.size()), tmp.f), size_t(file.size()));
    // Moves back to the start, and C also requires a reposition between writing and reading one
    // stream.
    std::rewind(tmp.f);

    // A guard byte after the buffer shows that nothing beyond count elements is touched.
    QByteArray buffer = before + QByteArray(1, '\x77');
    // The result counts whole elements, not bytes: the short read returns 1.
    QCOMPARE(fread_swapped(buffer.data(), size_t(elementSize), size_t(count), tmp.f), size_t(result));
    QCOMPARE(buffer.left(before.size()), after);
    QCOMPARE(buffer.at(before.size()), '\x77');
    QCOMPARE(std::ftell(tmp.f), position);
}

QTEST_GUILESS_MAIN(TestByteOrder)
#include "tst_byte_order.moc"
