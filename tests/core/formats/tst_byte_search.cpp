// Byte searches in large files: passes, their overlaps and limits, the start rules, the
// listing of every occurrence and the one-window search; each case read from the file and from
// the file's bytes held in memory (twice: the second answer may come from what the first scan
// of the held bytes found), and a file with many texts searched both ways alike.

#include "binary_fixtures.h"
#include "byte_search.h"
#include "held_file_bytes.h"
#include "temp_tree.h"

#include <QtTest>

#include <random>

using Placements = QVector<FilePiece>;
// Makes the list of pieces known to Qt's meta-types, which addColumn and QFETCH need to carry it
// through a test table.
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
    void heldBytesAnswerAsTheFile_data();
    void heldBytesAnswerAsTheFile();

private:
    // Writes a file of the given size with the pieces at their offsets and returns its path, or an
    // empty string if writing fails, which callers check. Each call takes a new name (f1.bin,
    // f2.bin), so bytes held for one path never belong to another row's file.
    QString make(int64_t size, const Placements &pieces)
    {
        SparseFile file(size);
        for (const FilePiece &p : pieces)
            file.at(p.offset, p.bytes);
        const QString path = tree_.path(QStringLiteral("f%1.bin").arg(++files_));
        return file.write(path) ? path : QString();
    }

    // Shared by all tests of the class, as there is no init() to renew it; the counter below keeps
    // their files apart.
    TempTree tree_;
    int files_ = 0;
};

// Whence 0 counts the offset from the start of the file and 1 from its end. The rows turn on a
// pass of 1048576 bytes and on the length of the text searched for.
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
    // 0 is also the answer for no match, so a match at offset 0 cannot be told from none.
    QTest::newRow("match at the first byte reads as none")
        << qint64(10000) << Placements{{0, t}} << qint64(0) << 0 << t << quint64(5000) << quint64(0);
    // The limit is checked between passes, not inside one: with a limit of 5000 a match at 600000
    // is still found, while the next row's at 2000000 lies past the first pass and is not.
    QTest::newRow("a small limit still searches one whole pass")
        << qint64(3000000) << Placements{{600000, t}} << qint64(0) << 0 << t << quint64(5000) << quint64(600000);
    QTest::newRow("beyond the first pass with a small limit")
        << qint64(3000000) << Placements{{2000000, t}} << qint64(0) << 0 << t << quint64(5000) << quint64(0);
    // The match covers bytes 1048574 to 1048578, two in the first pass and three in the second, so
    // it is found only if the passes overlap.
    QTest::newRow("a match across the seam of two passes")
        << qint64(3000000) << Placements{{1048574, t}} << qint64(0) << 0 << t << quint64(30000000)
        << quint64(1048574);
    QTest::newRow("a match that needs the first byte of the second pass")
        << qint64(3000000) << Placements{{1048576 - 4, t}} << qint64(0) << 0 << t << quint64(30000000)
        << quint64(1048576 - 4);
    // 5000 back from the end of 5002 bytes is a start at 2, which lies within 1 to 3 for a text of
    // three bytes. The search then gives up, although the text is there at 100.
    QTest::newRow("a start inside 1 .. length gives none")
        << qint64(5002) << Placements{{100, "abc"}} << qint64(5000) << 1 << QByteArray("abc") << quint64(5000)
        << quint64(0);
    // An offset beyond the file's length is cut to the start of the file, which is 0 and so
    // escapes the rule of the row above.
    QTest::newRow("from the end with an offset larger than the file")
        << qint64(4000) << Placements{{10, t}} << qint64(300000) << 1 << t << quint64(300000) << quint64(10);
    // The second pass finds only 100000 bytes to read; a short read must still be searched.
    QTest::newRow("in the last bytes of a file longer than one pass")
        << qint64(1148576) << Placements{{1100000, t}} << qint64(0) << 0 << t << quint64(30000000)
        << quint64(1100000);
    // The start is 95000 and the text has 5 bytes, so the search reaches back 6, to 94994. One
    // byte earlier, in the next row, is out of reach.
    QTest::newRow("from the end: a match may begin length + 1 before the start")
        << qint64(100000) << Placements{{100000 - 5000 - 6, t}} << qint64(5000) << 1 << t << quint64(5000)
        << quint64(100000 - 5000 - 6);
    QTest::newRow("from the end: earlier bytes are not searched")
        << qint64(100000) << Placements{{100000 - 5000 - 7, t}} << qint64(5000) << 1 << t << quint64(5000)
        << quint64(0);
    // Had the offset of 99000 counted, the match at 50 would lie before the start.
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
    // Never named again, but searches for this path use its bytes as long as it lives, so it must
    // come after the first comparison and last until the function ends.
    HeldFileBytes held(path);
    QCOMPARE(find_string_in_file(path, offset, whence, text, limit), expected);
    QCOMPARE(find_string_in_file(path, offset, whence, text, limit), expected);
}

// A file that cannot be read gives the same 0 as a text that is not there, from all three
// searches; no caller can tell them apart by the result.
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
    // The listing reads in passes of 10 MiB, ten times those of the first-occurrence search, so
    // its seams need rows of their own.
    constexpr qint64 pass = 10485760;
    // The pieces are given out of order on purpose, and the last ends on the file's final byte
    // (4995 + 5 = 5000).
    QTest::newRow("in file order") << qint64(5000) << Placements{{300, t}, {10, t}, {4995, t}} << qint64(0) << 0
                                   << t << QVector<quint64>{10, 300, 4995};
    // Passes overlap so as not to lose a match on the seam; one that ends right at the seam could
    // therefore be seen by both and must not be listed twice.
    QTest::newRow("ending exactly at the end of a pass: listed once")
        << qint64(pass + 1000) << Placements{{pass - 5, t}} << qint64(0) << 0 << t << QVector<quint64>{pass - 5};
    QTest::newRow("across the seam of two passes: listed once")
        << qint64(pass + 1000) << Placements{{pass - 3, t}, {pass + 100, t}} << qint64(0) << 0 << t
        << QVector<quint64>{pass - 3, pass + 100};
    // Seven letters from 20 to 26: after a match the search goes on behind it, giving 20 and 23.
    // The one letter left at 26 is too few, and 21 or 22 would be overlaps.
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
    // The return value is the number of offsets written, so it also marks where the valid part of
    // the array ends.
    const uint64_t n = find_all_strings_in_file(path, offset, whence, text, found, 16);
    QCOMPARE(QVector<quint64>(found, found + n), expected);
    HeldFileBytes held(path);
    for (int twice = 0; twice < 2; ++twice) {
        const uint64_t m = find_all_strings_in_file(path, offset, whence, text, found, 16);
        QCOMPARE(QVector<quint64>(found, found + m), expected);
        // With room for one, the search may stop at its first match; it must be the same as the
        // first of the full list and be counted as 1, however many follow.
        uint64_t first = 0;
        QCOMPARE(find_all_strings_in_file(path, offset, whence, text, &first, 1),
                 quint64(expected.isEmpty() ? 0 : 1));
        if (!expected.isEmpty())
            QCOMPARE(first, expected.first());
    }
}

void TestByteSearch::everyOccurrenceStopsAtCapacity()
{
    QByteArray bytes;
    // Each repeat is 7 bytes with the text at its third, so match i lies at 2 + 7 * i. There are
    // 1000 more of them than the search is given room for.
    for (int i = 0; i < 5000; ++i)
        bytes += "..GPRMC";
    const QString path = make(0, {{0, bytes}});
    // One element more than the capacity passed on; it has to stay 0.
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

    // The length is given because the pattern contains zero bytes, at which a plain literal would
    // end.
    const QByteArray pndm("PNDM\0\0\0\0", 8);
    // The piece at 700 differs only in its fifth byte. A comparison that stopped at the first zero
    // of the pattern would wrongly settle for it.
    QTest::newRow("zero bytes in the pattern") << qint64(11000000) << Placements{{700, "PNDM\1"}, {9000000, pndm}}
                                               << qint64(0) << 0 << pndm << qint64(10000000) << quint64(9000000);
    // Counted from the start, the window must fit in the file: 10000000 bytes of a 9000000 byte
    // file give nothing, even with a match at 5000. Counted from the end, as in the next row, a
    // window that is too large is accepted.
    QTest::newRow("a window past the end of the file gives none")
        << qint64(9000000) << Placements{{5000, pndm}} << qint64(0) << 0 << pndm << qint64(10000000) << quint64(0);
    QTest::newRow("from the end over a short file: the whole file")
        << qint64(1000) << Placements{{300, "PNDM"}} << qint64(30000000) << 1 << QByteArray("PNDM")
        << qint64(30000000) << quint64(300);
    // The four letters fill bytes 996 to 999 and the pattern's four zeros fall behind the end of
    // the file, where they count as present.
    QTest::newRow("from the end: the zero tail completes a match at the last bytes")
        << qint64(1000) << Placements{{996, "PNDM"}} << qint64(30000000) << 1 << pndm << qint64(30000000)
        << quint64(996);
    // Letters at 993 to 996, three real zeros up to 999, and only the last zero supplied from
    // beyond the file.
    QTest::newRow("from the end: a match whose last zero lies after the file")
        << qint64(1000) << Placements{{993, "PNDM"}} << qint64(30000000) << 1 << pndm << qint64(30000000)
        << quint64(993);
    // The offset goes back 2000 bytes and the window covers just 1000 of them. That gives none,
    // though the whole file is only 1000 bytes and holds the text.
    QTest::newRow("from the end with an offset larger than the window")
        << qint64(1000) << Placements{{300, "PNDM"}} << qint64(2000) << 1 << QByteArray("PNDM") << qint64(1000)
        << quint64(0);
    // The window starts at 90000, so the earlier match at 100 is passed over and 95000 is the
    // answer.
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
    // Asked before the bytes are held, so this one reads the file; the two below must agree with
    // it.
    QCOMPARE(find_bytes_in_file_window(path, offset, whence, pattern, window), expected);
    HeldFileBytes held(path);
    QCOMPARE(find_bytes_in_file_window(path, offset, whence, pattern, window), expected);
    QCOMPARE(find_bytes_in_file_window(path, offset, whence, pattern, window), expected);
}

void TestByteSearch::heldBytesAnswerAsTheFile_data()
{
    QTest::addColumn<qint64>("size");
    // Held whole; held at both ends with a stretch between that is read each time; and
    // random bytes or zeros around the texts.
    QTest::newRow("3 MB of random bytes") << qint64(3000000);
    QTest::newRow("70 MB: two held ends and the middle") << qint64(70000000);
}

// Texts placed at the edges that matter (the first byte, the seams of passes and of the held
// stretches, the last bytes) and at random, then every kind of search both ways, in an order
// that mixes the texts: the held bytes' first occurrences, scanned for several texts at once,
// must give what the passes over the file give.
void TestByteSearch::heldBytesAnswerAsTheFile()
{
    QFETCH(qint64, size);
    // A fixed seed gives the same file in every run, so a failure can be repeated.
    std::mt19937 rng(59);
    // The two-letter text also turns up by chance in the random bytes, about 46 times in 3 MB,
    // which is more than the 8 places the listing below offers.
    const QVector<QByteArray> texts{
        "GPRMC",  "GNRMC",       QByteArray("PNDM\0\0\0\0", 8), "AB", "GPS ", "freeGPS", "iON Adventure,",
        "CarDV,", "OFNIMMASSAMM"};
    // In a file too large to hold whole, each end is held up to this length.
    constexpr int64_t kHalf = kMostHeldBytes / 2;
    // The fixed offsets lie at the start, around the seams of the 1 MiB and 10 MiB passes, at the
    // end and in the middle. Those that do not fit the smaller file are left out further down.
    QVector<int64_t> edges{0, 1, 1048576 - 3, 1048576 + 7, 10485760 - 2, size - 5, size - 8, size / 2};
    // Texts that straddle the inner borders of the two held ends must be put together from held
    // bytes and bytes read from the file. The last offset lies just before the reach of a search
    // over the final 30000000 bytes.
    if (size > kMostHeldBytes)
        edges << kHalf - 3 << kHalf << size - kHalf - 2 << size - kHalf + 1 << size - 30000000 - 6;
    for (int k = 0; k < 20; ++k)
        edges << int64_t(rng() % uint64_t(size - 16));
    Placements pieces;
    // The random bytes go in as the first piece, so that the texts added after them are laid on
    // top.
    if (size <= 4000000) {
        QByteArray noise(int(size), '\0');
        for (char &c : noise)
            c = char(rng());
        pieces.append({0, noise});
    }
    // The nine texts take turns over the offsets. No expected position is noted, because the test
    // compares two ways of searching and not either one with a table.
    for (int k = 0; k < edges.size(); ++k) {
        const QByteArray &t = texts[k % texts.size()];
        if (edges[k] >= 0 && edges[k] + t.size() <= size)
            pieces.append({edges[k], t});
    }
    const QString path = make(size, pieces);
    QVERIFY(!path.isEmpty());

    // Every search as a line of text with its answer.
    const auto searches = [&](const QByteArray &t) {
        // Answers are kept as labelled text, so a mismatch names the search and the distance that
        // differed.
        QStringList out;
        for (quint64 limit : {quint64(5000), quint64(2000000), quint64(30000000), quint64(UINT64_MAX)})
            out << QStringLiteral("start %1: %2").arg(limit).arg(find_string_in_file(path, 0, kFromStart, t, limit));
        for (int64_t offset : {int64_t(3), int64_t(50), int64_t(100000), int64_t(2000000), int64_t(30000000)})
            out << QStringLiteral("end %1: %2")
                       .arg(offset)
                       .arg(find_string_in_file(path, offset, kFromEnd, t, uint64_t(offset)));
        // Offset 0 is searched from the start and the others from the end. Each is asked with room
        // for one match and then for eight, since both forms must agree with the file.
        for (int64_t offset : {int64_t(0), int64_t(100000), int64_t(30000000)}) {
            uint64_t found[8] = {};
            const uint64_t one = find_all_strings_in_file(path, offset, offset ? kFromEnd : kFromStart, t, found, 1);
            out << QStringLiteral("first %1: %2 %3").arg(offset).arg(one).arg(found[0]);
            const uint64_t n = find_all_strings_in_file(path, offset, offset ? kFromEnd : kFromStart, t, found, 8);
            QStringList all;
            for (uint64_t i = 0; i < n; ++i)
                all << QString::number(found[i]);
            out << QStringLiteral("all %1: %2").arg(offset).arg(all.join(','));
        }
        // Of these windows only the first fits the 3 MB file when counted from the start; for the
        // others the answer there is 0, and the held bytes must say so too.
        for (int64_t window : {int64_t(1015808), int64_t(10000000), int64_t(30000000)}) {
            out << QStringLiteral("window %1: %2")
                       .arg(window)
                       .arg(find_bytes_in_file_window(path, 0, kFromStart, t, window));
            out << QStringLiteral("tail window %1: %2")
                       .arg(window)
                       .arg(find_bytes_in_file_window(path, window, kFromEnd, t, window));
        }
        // Starts 6 bytes before the 1 MiB mark, so the window begins off any pass border. In the 3
        // MB file it runs past the end.
        out << QStringLiteral("window at 1 MB: %1")
                   .arg(find_bytes_in_file_window(path, 1048570, kFromStart, t, 2000000));
        return out;
    };
    // Collected in full before any bytes are held; afterwards the same calls would no longer go to
    // the file.
    QMap<QByteArray, QStringList> fromFile;
    for (const QByteArray &t : texts)
        fromFile[t] = searches(t);
    HeldFileBytes held(path);
    // Without this check, bytes that were not registered for the path would go unnoticed: the
    // rounds below would compare the file with itself and pass.
    QVERIFY(held_file_bytes(path) == &held);
    for (int round = 0; round < 2; ++round) {
        // Steps of 4 through nine texts reach each of them once a round, in a mixed order: 5, 1,
        // 6, 2, 7, 3, 8, 4, 0. The second round shifts this by one and asks again when the held
        // bytes have already been scanned for every text.
        for (int k = texts.size() - 1; k >= 0; --k) {
            const QByteArray &t = texts[(k * 4 + round) % texts.size()];
            QCOMPARE(searches(t), fromFile[t]);
        }
    }
}

// Nothing here needs a window, so the test runs with a core application and works without a
// display.
QTEST_GUILESS_MAIN(TestByteSearch)
#include "tst_byte_search.moc"
