// The ".3gf" G-sensor file: 10-byte big-endian records averaged to one entry per second.

#include "gsensor_3gf_reader.h"
#include "loaded_videos.h"
#include "shared_tables.h"
#include "temp_tree.h"

#include <QtEndian>
#include <QtTest>

namespace {

// Fields stand in the order they take in the file, Z before X and Y, so {0, 130, 10, -4} means Z
// 130, X 10, Y -4. Expected values use Entry, which starts with X.
struct Record {
    quint32 timeMs;
    qint16 z, x, y;
};

QByteArray encode(const QVector<Record> &records)
{
    QByteArray bytes;
    for (const Record &r : records) {
        // Each field goes to its own offset; copying the struct would bring host byte order and,
        // with the usual alignment, 12 bytes instead of 10.
        char buf[10];
        qToBigEndian<quint32>(r.timeMs, buf);
        qToBigEndian<qint16>(r.z, buf + 4);
        qToBigEndian<qint16>(r.x, buf + 6);
        qToBigEndian<qint16>(r.y, buf + 8);
        // The length is passed because the buffer can hold zero bytes, at which a plain C string
        // would end.
        bytes.append(buf, sizeof buf);
    }
    return bytes;
}

struct Entry {
    float x, y, z;
};

// No test record has this X, so finding it in gforceX shows that the reader stored nothing there.
constexpr float kUntouched = -777.0f;

} // namespace

// Lets QTest carry the vector in a data column. The macro has to stand at global scope, outside
// the namespace that holds Entry.
Q_DECLARE_METATYPE(QVector<Entry>)

class TestGsensor3gf : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void fileChoice_data();
    void fileChoice();
    void fullArraysStopTheStoring();
};

void TestGsensor3gf::entries_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVector<Entry>>("expected");

    const QVector<Record> records = {{0, 130, 10, -4}, {400, 126, 14, -6}, {1200, 128, 0, 0}};
    // Times 0 and 400 share second 0: X (10 + 14) / 2 = 12, Y (-4 - 6) / 2 = -5, Z (130 + 126) / 2
    // - 128 = 0. Time 1200 opens the next entry.
    QTest::newRow("second changes: averages, Z less 128")
        << encode(records) << QVector<Entry>{{12.0f, -5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    // The seconds run 1, 0, 1: a step in either direction closes the group, and entries keep file
    // order.
    QTest::newRow("second goes back") << encode({{1500, 138, 1, 2}, {900, 118, 3, 4}, {1100, 128, 5, 6}})
                                      << QVector<Entry>{{1, 2, 10}, {3, 4, -10}, {5, 6, 0}};
    QTest::newRow("same second, not adjacent: separate entries")
        << encode({{100, 128, 2, 2}, {1100, 128, 4, 4}, {200, 128, 6, 6}})
        << QVector<Entry>{{2, 2, 0}, {4, 4, 0}, {6, 6, 0}};
    // Read as signed, the first time would be -1, which divided by 1000 gives 0, and both records
    // would merge into one entry.
    QTest::newRow("time is unsigned") << encode({{0xFFFFFFFFu, 128, 2, 2}, {1, 128, 4, 4}})
                                      << QVector<Entry>{{2, 2, 0}, {4, 4, 0}};
    // The cut leaves two records and 5 bytes, enough for the time 2000 but not for its values.
    // Second 1 is still stored, with Z 120 - 128 = -8, and second 2 gets no entry.
    QTest::newRow("25 bytes: the third time closes the second group")
        << encode(records.mid(0, 1) + QVector<Record>{{1000, 120, 8, 8}, {2000, 1, 1, 1}}).left(25)
        << QVector<Entry>{{10, -4, 2}, {8, 8, -8}};
    QTest::newRow("truncated record of the same second adds nothing")
        << encode({{0, 130, 10, -4}, {10, 126, 14, -6}, {20, 500, 500, 500}}).left(27)
        << QVector<Entry>{{12.0f, -5.0f, 0.0f}};
    QTest::newRow("empty file") << QByteArray() << QVector<Entry>{};
    QTest::newRow("three bytes") << QByteArray("\x00\x00\x01", 3) << QVector<Entry>{};

    // Hundreds of samples a second near the 16-bit limits.
    QVector<Record> busySecond;
    for (int i = 0; i < 400; ++i)
        busySecond.append({quint32(i * 2), 30000, -30000, qint16(i % 2 ? 32767 : -32768)});
    // All 400 times, 0 to 798 ms, fall in second 0. X adds up to -12,000,000, far beyond 16 bits,
    // and each Y pair leaves -1, so Y is -200 / 400 = -0.5.
    QTest::newRow("sums of many large samples")
        << encode(busySecond) << QVector<Entry>{{-30000.0f, -0.5f, 29872.0f}};
}

void TestGsensor3gf::entries()
{
    QFETCH(QByteArray, file);
    QFETCH(QVector<Entry>, expected);

    TempTree tree;
    QVERIFY(tree.write("FILE0001.3gf", file));
    QVERIFY(load_video_names(tree.dir(), {"FILE0001A.MP4"}));
    // Marking comes first, since it fills the time array too and would overwrite the time[0] set
    // below.
    mark_points(0, kUntouched);
    blocks[0].nPoints = 17;
    blocks[0].time[0] = 1700000000;

    // The result is 1 even for the rows without a full record; hasGforce is what tells those
    // apart.
    QCOMPARE(load_gsensor_3gf(tree.dir(), blocks[0]), 1);

    const MovieBlock &b = blocks[0];
    for (int k = 0; k < expected.size(); ++k) {
        QCOMPARE(b.gforceX[k], expected[k].x);
        QCOMPARE(b.gforceY[k], expected[k].y);
        QCOMPARE(b.gforceZ[k], expected[k].z);
    }
    QCOMPARE(b.gforceX[expected.size()], kUntouched);
    QCOMPARE(b.hasGforce, !expected.isEmpty());
    // Only the G-force arrays are the reader's.
    QCOMPARE(b.nPoints, 17);
    QCOMPARE(b.time[0], 1700000000);
    QCOMPARE(b.alt[0], double(kUntouched));
}

void TestGsensor3gf::fileChoice_data()
{
    QTest::addColumn<QStringList>("files"); // each holds one record whose X is its number
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<int>("result");
    QTest::addColumn<float>("x"); // entry 0's X; kUntouched when none

    QTest::newRow("pair file before the video's own")
        << QStringList{"FILE0001A.3gf", "FILE0001.3gf"} << QStringList{} << 1 << 2.0f;
    QTest::newRow("the video's own") << QStringList{"FILE0001A.3gf", "FILE0001.gps"} << QStringList{} << 1 << 1.0f;
    QTest::newRow("none") << QStringList{"FILE0001A.gps", "FILE0002.3gf"} << QStringList{} << 0 << kUntouched;
    // The folder has the pair name, which is looked for first. The load then fails with 0 instead
    // of falling back to the readable FILE0001A.3gf.
    QTest::newRow("a folder of that name cannot be read")
        << QStringList{"FILE0001A.3gf"} << QStringList{"FILE0001.3gf/"} << 0 << kUntouched;
}

void TestGsensor3gf::fileChoice()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(int, result);
    QFETCH(float, x);

    TempTree tree;
    QVERIFY(tree.make(folders));
    // X is the file's position plus one, so entry 0 reveals which file was read.
    for (int i = 0; i < files.size(); ++i)
        QVERIFY(tree.write(files[i], encode({{0, 128, qint16(i + 1), 0}})));
    QVERIFY(load_video_names(tree.dir(), {"FILE0001A.MP4"}));
    mark_points(0, kUntouched);

    QCOMPARE(load_gsensor_3gf(tree.dir(), blocks[0]), result);
    QCOMPARE(blocks[0].gforceX[0], x);
    QCOMPARE(blocks[0].hasGforce, result == 1);
}

void TestGsensor3gf::fullArraysStopTheStoring()
{
    // One record per second, more seconds than a block holds points.
    QVector<Record> records;
    // Every record has a second of its own and so makes its own entry. X, Y and Z repeat after
    // 1000, 900 and 7 records, so a shifted index or swapped axis shows up.
    for (int s = 0; s < kMaxPoints + 100; ++s)
        records.append({quint32(s * 1000), qint16(128 + s % 7), qint16(s % 1000 + 1), qint16(-(s % 900))});
    TempTree tree;
    QVERIFY(tree.write("CLIP.3gf", encode(records)));
    QVERIFY(load_video_names(tree.dir(), {"CLIPF.MP4", "NEXT.MP4"}));
    mark_points(0, kUntouched);
    mark_points(1, kUntouched);

    // Surplus seconds are dropped without turning the load into a failure.
    QCOMPARE(load_gsensor_3gf(tree.dir(), blocks[0]), 1);

    const MovieBlock &b = blocks[0];
    for (int k = 0; k < kMaxPoints; ++k) {
        QCOMPARE(b.gforceX[k], float(k % 1000 + 1));
        QCOMPARE(b.gforceY[k], float(-(k % 900)));
        QCOMPARE(b.gforceZ[k], float(k % 7));
    }
    // The arrays lie back to back: a write past the end would land in the next one.
    QCOMPARE(b.alt[0], double(kUntouched));
    QCOMPARE(blocks[1].gforceX[0], kUntouched);
}

QTEST_GUILESS_MAIN(TestGsensor3gf)
#include "tst_gsensor_3gf.moc"
