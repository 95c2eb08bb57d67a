// MP4 box walks and the offset tables of camera files: what each reader lists, the capacity
// it respects, and counts and reads that a damaged file gets wrong.

#include "binary_fixtures.h"
#include "loaded_videos.h"
#include "mp4_gps_tables.h"
#include "shared_tables.h"
#include "temp_tree.h"

#include <QtTest>

#include <vector>

// Builds small MP4-like files byte by byte and checks what each table reader gives back: a count,
// the offsets it stored, and how it ends on boxes that are missing, cut short or carry a wrong
// size. Qt Test calls a slot that has a _data partner once for each row, so most cases are only
// bytes plus the expected result. The write helpers put those bytes into tree_ and hand the path
// to the reader. gpsdataBox differs: it loads a list of video names first, and its reader then
// takes an index into that list.
class TestMp4GpsTables : public QObject
{
    Q_OBJECT

private slots:
    void gpsBoxesListedByMoov_data();
    void gpsBoxesListedByMoov();
    void tailTables_data();
    void tailTables();
    void tableStopsAtCapacity();
    void gpsdataBox();
    void metadataTrackChunks();
    void iditBox_data();
    void iditBox();

private:
    // files_ goes up before the path is built, so names run v1.mp4, v2.mp4 and so on. One object
    // serves all tests and rows, and a reused name would overwrite an earlier row's file. A failed
    // write returns an empty path.
    QString write(const SparseFile &file)
    {
        const QString path = tree_.path(QStringLiteral("v%1.mp4").arg(++files_));
        return file.write(path) ? path : QString();
    }
    QString write(const QByteArray &bytes) { return write(SparseFile().at(0, bytes)); }

    TempTree tree_;
    int files_ = 0;
};

// ftyp at 0 (16 bytes), then "free" boxes at 16 ("GPS "), 36 (another tag), 56 ("GPS "), an
// mdat and a moov whose "gps " child lists them (with an entry aimed past the file's end).
QByteArray gps_boxes_file(const QByteArray &moovTail = QByteArray())
{
    QByteArray f = box("ftyp", "isom0000");
    f += free_gps_box();
    f += box("free", QByteArray("JUNK") + QByteArray(8, '\0'));
    f += free_gps_box();
    f += box("mdat", QByteArray(100, 'x'));
    // The entries are offsets from the start of the file. 36 is left out for its tag and 900000
    // for lying past the end, yet 56 after them must still be listed: a bad entry is skipped and
    // does not stop the reader.
    const QByteArray table = be32(0) + offset_table_payload({16, 36, 900000, 56}, {20, 20, 20, 20});
    f += box("moov", box("mvhd", QByteArray(20, '\0')) + box("gps ", table) + moovTail);
    return f;
}

void TestMp4GpsTables::gpsBoxesListedByMoov_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("firstOnly");
    QTest::addColumn<int>("result");
    QTest::addColumn<QVector<qint64>>("listed");

    QTest::newRow("tagged free boxes, in table order") << gps_boxes_file() << false << 2 << QVector<qint64>{16, 56};
    QTest::newRow("first only") << gps_boxes_file() << true << 1 << QVector<qint64>{16};
    // A size of 0 would never move the walk forward, so it has to stop here, before the real moov
    // further on.
    QTest::newRow("a box of size 0 ends the walk")
        << (be32(0) + QByteArray("moov") + gps_boxes_file()) << false << 0 << QVector<qint64>{};
    QTest::newRow("a box smaller than its header ends the walk")
        << (be32(3) + QByteArray("free") + gps_boxes_file()) << false << 0 << QVector<qint64>{};
    // moov claims 64 bytes, but the file ends two letters into the type of its first child.
    QTest::newRow("a child of moov cut short")
        << (box("ftyp", "isom") + be32(64) + QByteArray("moov") + be32(40) + QByteArray("gp")) << false << 0
        << QVector<qint64>{};
    QTest::newRow("a top-level type cut short")
        << (box("ftyp", "isom") + be32(64) + QByteArray("mo")) << false << 0 << QVector<qint64>{};
    QTest::newRow("no moov") << box("ftyp", "isom") << false << 0 << QVector<qint64>{};
    {
        // The same boxes behind an "mdat" in the 64-bit size form: every offset moves by its 24
        // bytes.
        const QByteArray mdat = large_box_header("mdat", 24) + QByteArray(8, 'x');
        // ftyp takes 16 bytes and mdat 24, so the three free boxes start at 40, 60 and 80. The one
        // at 60 has the other tag, which leaves 40 and 80.
        QByteArray f = box("ftyp", "isom0000") + mdat + free_gps_box()
                       + box("free", QByteArray("JUNK") + QByteArray(8, '\0')) + free_gps_box();
        const QByteArray table = be32(0) + offset_table_payload({40, 60, 80}, {20, 20, 20});
        // The size given counts moov's own 16-byte header, the 8-byte header of its "gps " child
        // and the table.
        f += large_box_header("moov", 16 + 8 + table.size()) + box("gps ", table);
        QTest::newRow("64-bit sizes of mdat and moov") << f << false << 2 << QVector<qint64>{40, 80};
    }
    QTest::newRow("a 64-bit size below its 16-byte header ends the walk")
        << (large_box_header("mdat", 15) + gps_boxes_file()) << false << 0 << QVector<qint64>{};
    // Five bytes are too few for an 8-byte box header; the boxes found before them still count.
    QTest::newRow("stray bytes after the last box")
        << gps_boxes_file() + "abcde" << false << 2 << QVector<qint64>{16, 56};
    {
        // "moov" claims 1000 bytes more than the file holds.
        QByteArray f = gps_boxes_file();
        const int moov = f.indexOf("moov") - 4;
        // Overwrites the four size bytes in front of the type. f.size() - moov is the true length,
        // as moov is the last box.
        f.replace(moov, 4, be32(uint32_t(f.size() - moov + 1000)));
        QTest::newRow("moov running past the end of the file") << f << false << 2 << QVector<qint64>{16, 56};
        // Because moov claims 1000 bytes too many, the six added bytes fall inside it and read as
        // the start of another child.
        QTest::newRow("moov cut inside its last child header")
            << f + be32(8) + "gp" << false << 2 << QVector<qint64>{16, 56};
    }
}

void TestMp4GpsTables::gpsBoxesListedByMoov()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, firstOnly);
    QFETCH(int, result);
    QFETCH(QVector<qint64>, listed);
    const QString path = write(file);
    QVector<int64_t> list{-7};
    QCOMPARE(index_mp4_gps_boxes(path, list, firstOnly), result);
    QCOMPARE(list.takeFirst(), int64_t(-7)); // appended to, never cleared
    QCOMPARE(QVector<qint64>(list.begin(), list.end()), listed);
}

enum TailReader { IndexTail, StcoOrGps, GpsBox };
// Lets Qt Test keep the enum in a data column and fetch it back by type.
Q_DECLARE_METATYPE(TailReader)

void TestMp4GpsTables::tailTables_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("tailFrom"); // bytes before the end of a 400,000-byte file
    QTest::addColumn<TailReader>("reader");
    QTest::addColumn<QVector<quint64>>("expected");

    // The last offset is above 2147483647, so a reader using signed 32-bit numbers would return it
    // wrong: 2415919104 + 65540 = 2415984644.
    const QByteArray stco = full_box("stco", offset_table_payload({1, 2, 2415919104u}));
    const QByteArray gpsPairs = full_box("gps ", offset_table_payload({100, 200, 300}, {9, 9, 9}));
    QTest::newRow("stco: each offset + 65,540, unsigned")
        << (gpsPairs + stco) << 200 << StcoOrGps << QVector<quint64>{65541, 65542, 2415984644u};
    QTest::newRow("gps pairs: each offset + 4") << gpsPairs << 2000 << StcoOrGps << QVector<quint64>{104, 204, 304};
    // The stco box starts 3300 bytes before the end, out of reach. It is 28 bytes long, so after
    // the 3100 zeros the gps box starts 172 bytes before the end.
    QTest::newRow("stco before the last 3000 bytes: the gps pairs")
        << (stco + QByteArray(3100, '\0') + gpsPairs) << 3300 << StcoOrGps << QVector<quint64>{104, 204, 304};
    QTest::newRow("neither") << QByteArray(100, 'x') << 200 << StcoOrGps << QVector<quint64>{};
    QTest::newRow("gps box table in the last 300,000 bytes")
        << gpsPairs << 299000 << GpsBox << QVector<quint64>{100, 200, 300};
    QTest::newRow("gps box table too far from the end") << gpsPairs << 310000 << GpsBox << QVector<quint64>{};
    QTest::newRow("gps index: offsets with a word skipped")
        << full_box("gps ", offset_table_payload({7, 8}, {}, true)) << 4000 << IndexTail << QVector<quint64>{7, 8};
    QTest::newRow("a count of 0") << full_box("gps ", be32(0)) << 2000 << GpsBox << QVector<quint64>{};
    QTest::newRow("a negative count is no table, never a negative result")
        << full_box("gps ", be32(0x80000001u) + be32(5) + be32(5)) << 2000 << GpsBox << QVector<quint64>{};
    // The 20 bytes kept are the 12-byte box header, the count 3 and the offset 100. The size that
    // belongs to that offset is gone, so not even the first entry is returned.
    QTest::newRow("entries cut short by the end of the file")
        << (full_box("gps ", be32(3) + be32(100) + be32(9)).left(20)) << 20 << GpsBox << QVector<quint64>{};
}

void TestMp4GpsTables::tailTables()
{
    QFETCH(QByteArray, tail);
    QFETCH(int, tailFrom);
    QFETCH(TailReader, reader);
    QFETCH(QVector<quint64>, expected);
    const QString path = write(SparseFile(400000).at(400000 - tailFrom, tail));
    std::vector<uint64_t> table(8, 0);
    int n = 0;
    switch (reader) {
    case IndexTail: n = read_gps_index_tail(path, table.data(), 8); break;
    case StcoOrGps: n = read_stco_or_gps_table(path, table.data(), 8); break;
    case GpsBox: n = read_gps_box_table(path, table.data(), 8); break;
    }
    // Has to come before the next line: QCOMPARE leaves the function on a mismatch, so a negative
    // or oversized n never reaches table.begin() + n.
    QCOMPARE(n, expected.size());
    QCOMPARE(QVector<quint64>(table.begin(), table.begin() + n), expected);
}

void TestMp4GpsTables::tableStopsAtCapacity()
{
    QVector<uint32_t> offsets, sizes;
    for (uint32_t i = 0; i < 5000; ++i) {
        offsets.append(i + 1);
        sizes.append(32);
    }
    const QString path = write(full_box("gps ", offset_table_payload(offsets, sizes)));
    // One slot more than the capacity passed on. Entry i holds i + 1, so slot 3999 must be 4000,
    // and a write past the limit would put 4001 into slot 4000, which has to stay 0.
    std::vector<uint64_t> table(4001, 0);
    QCOMPARE(read_gps_box_table(path, table.data(), 4000), 4000);
    QCOMPARE(table[3999], quint64(4000));
    QCOMPARE(table[4000], quint64(0));
}

void TestMp4GpsTables::gpsdataBox()
{
    // The length is given because the marker holds zero bytes, at which a plain C string would
    // end.
    const QByteArray marker("\x01\xF0gps \0\0", 8);
    const QByteArray table = marker + QByteArray(2, '\0') + offset_table_payload({5000, 6000}, {}, true);
    TempTree videos;
    QVERIFY(SparseFile(1200000).at(3000, table).write(videos.path("long.mp4")));
    QVERIFY(SparseFile(900000).at(3000, table).write(videos.path("short.mp4")));
    // The position in this list is the index used below: 0 is long.mp4, 1 short.mp4, 2
    // missing.mp4. Loading succeeds although the last file does not exist; its read then gives 0.
    QVERIFY(load_video_names(videos.dir(), {"long.mp4", "short.mp4", "missing.mp4"}));
    std::vector<uint64_t> found(4, 0);
    QCOMPARE(read_gpsdata_box(0, found.data(), 4), 2);
    QCOMPARE(found[0], quint64(5000));
    QCOMPARE(found[1], quint64(6000));
    QCOMPARE(read_gpsdata_box(1, found.data(), 4), 0); // shorter than the 1,000,000-byte window
    QCOMPARE(read_gpsdata_box(2, found.data(), 4), 0);
    // Indexes on either side of the valid range, -1 and kMaxBlocks, must give 0 as well.
    QCOMPARE(read_gpsdata_box(-1, found.data(), 4), 0);
    QCOMPARE(read_gpsdata_box(kMaxBlocks, found.data(), 4), 0);
}

void TestMp4GpsTables::metadataTrackChunks()
{
    const QByteArray name = "DashCam MetaData";
    const QByteArray stco = full_box("stco", offset_table_payload({4096, 8192, 3000000000u}));
    // The one-entry stco at 500 lies between the two names and must be passed over: the result is
    // the three entries at 22000, after the second name.
    const QString twice = write(SparseFile(50000)
                                    .at(100, name)
                                    .at(20000, name)
                                    .at(22000, stco)
                                    .at(500, full_box("stco", offset_table_payload({1}))));
    std::vector<uint32_t> table(8, 0);
    QCOMPARE(read_metadata_stco_table(twice, table.data(), 8), 3);
    QCOMPARE(table[2], 3000000000u);
    // The same name and table as before, but without the first name at 100. A single occurrence is
    // not enough, so the result is 0.
    const QString once = write(SparseFile(50000).at(20000, name).at(22000, stco));
    QCOMPARE(read_metadata_stco_table(once, table.data(), 8), 0);
}

void TestMp4GpsTables::iditBox_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<quint64>("expected");

    const QByteArray head = box("ftyp", "isom") + box("skip", "x") + box("mdat", "abcdef")
                            + box("moov", QByteArray(30, '\0'));
    // The result is where the text starts, past the 8-byte IDIT header. The four boxes take 12 + 9
    // + 14 + 38 = 73 bytes, so 81 is expected; 0 means not found.
    QTest::newRow("IDIT after ftyp skip mdat moov")
        << (head + box("IDIT", "2024:01:02 03:04:05")) << quint64(head.size() + 8);
    // Only the second box differs from the row above, free in place of skip, and that alone makes
    // the result 0.
    QTest::newRow("a free box among the first four")
        << (box("ftyp", "isom") + box("free", "x") + box("mdat", "abcdef") + box("moov", QByteArray(30, '\0'))
            + box("IDIT", "2024"))
        << quint64(0);
    QTest::newRow("another box after moov") << (head + box("udta", "2024")) << quint64(0);
    QTest::newRow("cut short after moov") << (head + QByteArray("\0\0", 2)) << quint64(0);
    {
        // 22 is the 16-byte long header plus the six bytes of data, so a walk that took the header
        // for 8 bytes would miss moov.
        const QByteArray large = box("ftyp", "isom") + box("skip", "x") + large_box_header("mdat", 22) + "abcdef"
                                 + box("moov", QByteArray(30, '\0'));
        QTest::newRow("mdat in the 64-bit form") << (large + box("IDIT", "2024")) << quint64(large.size() + 8);
    }
}

void TestMp4GpsTables::iditBox()
{
    QFETCH(QByteArray, file);
    QFETCH(quint64, expected);
    QCOMPARE(find_idit_box(write(file)), expected);
}

QTEST_GUILESS_MAIN(TestMp4GpsTables)
#include "tst_mp4_gps_tables.moc"
