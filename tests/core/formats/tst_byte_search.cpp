// Byte searches in large files: passes, their overlaps and limits, the start rules, the
// listing of every occurrence and the one-window search.

#include "binary_fixtures.h"
#include "byte_search.h"
#include "temp_tree.h"

#include <QtTest>

using Placements = QVector<FilePiece>;
Q_DECLARE_METATYPE(Placements)

class TestByteSearch : public QObject
{
    Q_OBJECT

private slots:
    void firstOccurrence_data();
    void firstOccurrence();
    void unreadableFileIsNotFound();
    void everyOccurrence_data();
    void everyOccurrence();
    void everyOccurrenceStopsAtCapacity();
    void window_data();
    void window();

private:
    QString make(int64_t size, const Placements &pieces)
    {
        SparseFile file(size);
        for (const FilePiece &p : pieces)
            file.at(p.offset, p.bytes);
        const QString path = tree_.path(QStringLiteral("f%1.bin").arg(++files_));
        return file.write(path) ? path : QString();
    }

    TempTree tree_;
    int files_ = 0;
};

void TestByteSearch::firstOccurrence_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<Placements>("pieces");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("whence");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("limit");
    QTest::addColumn<quint64>("expected");

    const QByteArray t = "GPRMC";
    QTest::newRow("match at the first byte reads as none")
        << qint64(10000) << Placements{{0, t}} << qint64(0) << 0 << t << quint64(5000) << quint64(0);
    QTest::newRow("a small limit still searches one whole pass")
        << qint64(3000000) << Placements{{600000, t}} << qint64(0) << 0 << t << quint64(5000) << quint64(600000);
    QTest::newRow("beyond the first pass with a small limit")
        << qint64(3000000) << Placements{{2000000, t}} << qint64(0) << 0 << t << quint64(5000) << quint64(0);
    QTest::newRow("a match across the seam of two passes")
        << qint64(3000000) << Placements{{1048574, t}} << qint64(0) << 0 << t << quint64(30000000)
        << quint64(1048574);
    QTest::newRow("a match that needs the first byte of the second pass")
        << qint64(3000000) << Placements{{1048576 - 4, t}} << qint64(0) << 0 << t << quint64(30000000)
        << quint64(1048576 - 4);
    QTest::newRow("a start inside 1 .. length gives none")
        << qint64(5002) << Placements{{100, "abc"}} << qint64(5000) << 1 << QByteArray("abc") << quint64(5000)
        << quint64(0);
    QTest::newRow("from the end with an offset larger than the file")
        << qint64(4000) << Placements{{10, t}} << qint64(300000) << 1 << t << quint64(300000) << quint64(10);
    QTest::newRow("in the last bytes of a file longer than one pass")
        << qint64(1148576) << Placements{{1100000, t}} << qint64(0) << 0 << t << quint64(30000000)
        << quint64(1100000);
    QTest::newRow("from the end: a match may begin length + 1 before the start")
        << qint64(100000) << Placements{{100000 - 5000 - 6, t}} << qint64(5000) << 1 << t << quint64(5000)
        << quint64(100000 - 5000 - 6);
    QTest::newRow("from the end: earlier bytes are not searched")
        << qint64(100000) << Placements{{100000 - 5000 - 7, t}} << qint64(5000) << 1 << t << quint64(5000)
        << quint64(0);
    QTest::newRow("an unknown whence starts at 0")
        << qint64(100000) << Placements{{50, t}} << qint64(99000) << 7 << t << quint64(10) << quint64(50);
    QTest::newRow("a start at the end of the file")
        << qint64(100000) << Placements{{50, t}} << qint64(100000) << 0 << t << quint64(0) << quint64(0);
    QTest::newRow("case counts") << qint64(1000) << Placements{{50, "gprmc"}} << qint64(0) << 0 << t << quint64(0)
                                 << quint64(0);
    QTest::newRow("an empty file") << qint64(0) << Placements{} << qint64(0) << 0 << t << quint64(0) << quint64(0);
}

void TestByteSearch::firstOccurrence()
{
    QFETCH(qint64, size);
    QFETCH(Placements, pieces);
    QFETCH(qint64, offset);
    QFETCH(int, whence);
    QFETCH(QByteArray, text);
    QFETCH(quint64, limit);
    QFETCH(quint64, expected);
    const QString path = make(size, pieces);
    QVERIFY(!path.isEmpty());
    QCOMPARE(find_string_in_file(path, offset, whence, text, limit), expected);
}

void TestByteSearch::unreadableFileIsNotFound()
{
    const QString missing = tree_.path("missing.bin");
    uint64_t offsets[4];
    QCOMPARE(find_string_in_file(missing, 0, 0, "x", 100), quint64(0));
    QCOMPARE(find_all_strings_in_file(missing, 0, 0, "x", offsets, 4), quint64(0));
    QCOMPARE(find_bytes_in_file_window(missing, 0, 0, "x", 100), quint64(0));
    QCOMPARE(find_string_in_file(tree_.path(), 0, 0, "x", 100), quint64(0)); // a folder
}

void TestByteSearch::everyOccurrence_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<Placements>("pieces");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("whence");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QVector<quint64>>("expected");

    const QByteArray t = "GNRMC";
    constexpr qint64 pass = 10485760;
    QTest::newRow("in file order") << qint64(5000) << Placements{{300, t}, {10, t}, {4995, t}} << qint64(0) << 0
                                   << t << QVector<quint64>{10, 300, 4995};
    QTest::newRow("ending exactly at the end of a pass: listed once")
        << qint64(pass + 1000) << Placements{{pass - 5, t}} << qint64(0) << 0 << t << QVector<quint64>{pass - 5};
    QTest::newRow("across the seam of two passes: listed once")
        << qint64(pass + 1000) << Placements{{pass - 3, t}, {pass + 100, t}} << qint64(0) << 0 << t
        << QVector<quint64>{pass - 3, pass + 100};
    QTest::newRow("matches do not overlap") << qint64(100) << Placements{{20, "aaaaaaa"}} << qint64(0) << 0
                                            << QByteArray("aaa") << QVector<quint64>{20, 23};
    QTest::newRow("from the end: the whole file when the offset is larger")
        << qint64(1000) << Placements{{40, t}, {900, t}} << qint64(30000000) << 1 << t << QVector<quint64>{40, 900};
    QTest::newRow("from the end: only the tail")
        << qint64(100000) << Placements{{40, t}, {99000, t}} << qint64(5000) << 1 << t << QVector<quint64>{99000};
}

void TestByteSearch::everyOccurrence()
{
    QFETCH(qint64, size);
    QFETCH(Placements, pieces);
    QFETCH(qint64, offset);
    QFETCH(int, whence);
    QFETCH(QByteArray, text);
    QFETCH(QVector<quint64>, expected);
    const QString path = make(size, pieces);
    QVERIFY(!path.isEmpty());
    uint64_t found[16] = {};
    const uint64_t n = find_all_strings_in_file(path, offset, whence, text, found, 16);
    QCOMPARE(QVector<quint64>(found, found + n), expected);
}

void TestByteSearch::everyOccurrenceStopsAtCapacity()
{
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += "..GPRMC";
    const QString path = make(0, {{0, bytes}});
    std::vector<uint64_t> found(4001, 0);
    QCOMPARE(find_all_strings_in_file(path, 0, 0, "GPRMC", found.data(), 4000), quint64(4000));
    for (int i = 0; i < 4000; ++i)
        QCOMPARE(found[size_t(i)], quint64(2 + 7 * i));
    QCOMPARE(found[4000], quint64(0)); // nothing written beyond the capacity
}

void TestByteSearch::window_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<Placements>("pieces");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("whence");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<qint64>("window");
    QTest::addColumn<quint64>("expected");

    const QByteArray pndm("PNDM\0\0\0\0", 8);
    QTest::newRow("zero bytes in the pattern") << qint64(11000000) << Placements{{700, "PNDM\1"}, {9000000, pndm}}
                                               << qint64(0) << 0 << pndm << qint64(10000000) << quint64(9000000);
    QTest::newRow("a window past the end of the file gives none")
        << qint64(9000000) << Placements{{5000, pndm}} << qint64(0) << 0 << pndm << qint64(10000000) << quint64(0);
    QTest::newRow("from the end over a short file: the whole file")
        << qint64(1000) << Placements{{300, "PNDM"}} << qint64(30000000) << 1 << QByteArray("PNDM")
        << qint64(30000000) << quint64(300);
    QTest::newRow("from the end: the zero tail completes a match at the last bytes")
        << qint64(1000) << Placements{{996, "PNDM"}} << qint64(30000000) << 1 << pndm << qint64(30000000)
        << quint64(996);
    QTest::newRow("from the end with an offset larger than the window")
        << qint64(1000) << Placements{{300, "PNDM"}} << qint64(2000) << 1 << QByteArray("PNDM") << qint64(1000)
        << quint64(0);
    QTest::newRow("from the end: bytes before the window are not searched")
        << qint64(100000) << Placements{{100, "PNDM"}, {95000, "PNDM"}} << qint64(10000) << 1 << QByteArray("PNDM")
        << qint64(10000) << quint64(95000);
    QTest::newRow("from the start at an offset")
        << qint64(100000) << Placements{{100, "PNDM"}, {60000, "PNDM"}} << qint64(50000) << 0 << QByteArray("PNDM")
        << qint64(50000) << quint64(60000);
}

void TestByteSearch::window()
{
    QFETCH(qint64, size);
    QFETCH(Placements, pieces);
    QFETCH(qint64, offset);
    QFETCH(int, whence);
    QFETCH(QByteArray, pattern);
    QFETCH(qint64, window);
    QFETCH(quint64, expected);
    const QString path = make(size, pieces);
    QVERIFY(!path.isEmpty());
    QCOMPARE(find_bytes_in_file_window(path, offset, whence, pattern, window), expected);
}

QTEST_GUILESS_MAIN(TestByteSearch)
#include "tst_byte_search.moc"
