// A video's bytes held in memory: what they give is what the file gives (whole, at both held
// ends of a large file and in the stretch between them, at the end of the file), the device a
// reader opens reads the same, and a file changed since it was held is read as it now is.

#include "binary_fixtures.h"
#include "byte_search.h"
#include "held_file_bytes.h"
#include "temp_tree.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// A marker that tells every stretch apart: its offset in the text.
QByteArray marker(int64_t offset)
{
    return "<" + QByteArray::number(qlonglong(offset)) + ">";
}

} // namespace

class TestHeldFileBytes : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheFile_data();
    void readsAsTheFile();
    void deviceReadsAsTheFile();
    void changedFileIsReadAgain();
    void pipeIsNotHeld();

private:
    // A sparse file of size bytes with a marker at each offset that leaves room for it.
    QString make(int64_t size, const QVector<int64_t> &offsets)
    {
        SparseFile file(size);
        for (int64_t offset : offsets)
            if (offset >= 0 && offset + marker(offset).size() <= size)
                file.at(offset, marker(offset));
        const QString path = tree_.path(QStringLiteral("f%1.bin").arg(++files_));
        return file.write(path) ? path : QString();
    }

    static QByteArray from_file(const QString &path, int64_t pos, int64_t n)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(pos))
            return QByteArray();
        return file.read(n);
    }

    TempTree tree_;
    int files_ = 0;
};

void TestHeldFileBytes::readsAsTheFile_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("pos");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<bool>("inPlace"); // the bytes lie in one held stretch

    constexpr qint64 half = kMostHeldBytes / 2;
    const qint64 large = 70000000;
    QTest::newRow("small file, whole") << qint64(3000000) << qint64(0) << qint64(3000000) << true;
    QTest::newRow("small file, across a megabyte") << qint64(3000000) << qint64(1048570) << qint64(20) << true;
    QTest::newRow("small file, past its end") << qint64(3000000) << qint64(2999990) << qint64(100) << false;
    QTest::newRow("large file, its first bytes") << large << qint64(0) << qint64(5000) << true;
    QTest::newRow("large file, across the end of the first stretch")
        << large << qint64(half - 10) << qint64(30) << false;
    QTest::newRow("large file, between the stretches") << large << qint64(half + 1000) << qint64(3000000) << false;
    QTest::newRow("large file, from the middle into the last stretch")
        << large << qint64(large - half - 10) << qint64(30) << false;
    QTest::newRow("large file, its last bytes") << large << qint64(large - 40) << qint64(40) << true;
}

void TestHeldFileBytes::readsAsTheFile()
{
    QFETCH(qint64, size);
    QFETCH(qint64, pos);
    QFETCH(qint64, n);
    QFETCH(bool, inPlace);
    constexpr qint64 half = kMostHeldBytes / 2;
    const QString path = make(size, {0, 1048570, half - 5, half + 1500, size - half - 5, size - 30});
    QVERIFY(!path.isEmpty());
    const QByteArray expected = from_file(path, pos, n);
    HeldFileBytes held(path);
    QCOMPARE(held.size(), size);
    for (int twice = 0; twice < 2; ++twice) {
        QByteArray got(int(n), '\0');
        QCOMPARE(held.read(pos, got.data(), n), qint64(expected.size()));
        QCOMPARE(got.left(expected.size()), expected);
        const char *view = held.view(pos, n);
        QCOMPARE(view != nullptr, inPlace);
        if (view)
            QCOMPARE(QByteArray(view, int(n)), expected);
    }
}

void TestHeldFileBytes::deviceReadsAsTheFile()
{
    const QString path = make(5000000, {0, 1048570, 4999990});
    HeldFileBytes held(path);
    const std::unique_ptr<QIODevice> device = open_camera_file(path);
    QVERIFY(device);
    QVERIFY(!qobject_cast<QFile *>(device.get()));
    QCOMPARE(device->size(), qint64(5000000));
    QVERIFY(device->seek(1048560));
    QCOMPARE(device->read(40), from_file(path, 1048560, 40));
    QVERIFY(device->seek(4999980));
    QCOMPARE(device->read(100), from_file(path, 4999980, 100));
    QVERIFY(device->atEnd());
    // A file nobody holds opens as itself.
    const QString other = make(1000, {0});
    const std::unique_ptr<QIODevice> plain = open_camera_file(other);
    QVERIFY(qobject_cast<QFile *>(plain.get()));
}

// The file grew and changed after it was held (a camera still writing, a copy replaced): the
// searches and readers see it as it is now.
void TestHeldFileBytes::changedFileIsReadAgain()
{
    const QString path = make(2000000, {100});
    HeldFileBytes held(path);
    QCOMPARE(find_string_in_file(path, 0, kFromStart, marker(100), 30000000), quint64(100));
    QVERIFY(held_file_bytes(path) == &held);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(3000000));
    QVERIFY(file.write("<later>") == 7);
    file.close();
    QVERIFY(held_file_bytes(path) == nullptr);
    QCOMPARE(find_string_in_file(path, 0, kFromStart, "<later>", 30000000), quint64(3000000));
    QVERIFY(qobject_cast<QFile *>(open_camera_file(path).get()));
}

void TestHeldFileBytes::pipeIsNotHeld()
{
    const QString path = tree_.path("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    HeldFileBytes held(path);
    QCOMPARE(held.size(), qint64(-1));
    QVERIFY(held_file_bytes(path) == nullptr);
    char byte = 0;
    QCOMPARE(held.read(0, &byte, 1), qint64(0));
}

QTEST_GUILESS_MAIN(TestHeldFileBytes)
#include "tst_held_file_bytes.moc"
