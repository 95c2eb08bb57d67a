// RMC sentences stored with every byte raised by the file's shift: the window read back at every
// shift the detection can give (bytes wrapping past 255 included), the window's end at the
// checksum or after 99 characters, both time forms, single-precision positions, and whole
// videos: found occurrences, sentences that do not read, videos without shifted text or that
// cannot be read, the flags and the point limit.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "loaded_videos.h"
#include "nmea_fixtures.h"
#include "reader_progress.h"
#include "scrambled_nmea.h"
#include "shared_tables.h"
#include "shifted_rmc_reader.h"
#include "temp_tree.h"

#include <QtTest>

#include <memory>

namespace {

const QByteArray kSentence = "$GPRMC,085956.00,A,4717.11437,N,00833.91522,E,0.004,77.52,130521,,,A*5E\r\n";
const int32_t kTime = int32_t(QDateTime(QDate(2021, 5, 13), QTime(8, 59, 56), Qt::UTC).toSecsSinceEpoch());

QByteArray raised(const QByteArray &plain, int shift)
{
    QByteArray out = plain;
    for (char &c : out)
        c = char(uchar(uchar(c) + uchar(shift & 0xFF)));
    return out;
}

QByteArray at_second(int second, const QByteArray &sentence = kSentence)
{
    return with_nmea_checksum(
        QByteArray(sentence).replace("085956", QByteArray("0859") + QByteArray::number(50 + second)));
}

// A video the detection reads: 16,000,000 bytes, the raised sentences from 6,000,000 on, 500
// bytes apart.
SparseFile shifted_video(const QVector<QByteArray> &sentences, int shift)
{
    SparseFile f(16000000);
    for (int k = 0; k < sentences.size(); ++k)
        f.at(6000000 + 500 * int64_t(k), raised(sentences[k], shift));
    return f;
}

} // namespace

class TestShiftedRmcReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void windowAtEveryShift();
    void windowText_data();
    void windowText();
    void videos_data();
    void videos();
    void unreadableAndPlainVideosEndNothing();
    void atMostMaxPoints();

private:
    std::unique_ptr<TempTree> tree_;
};

void TestShiftedRmcReader::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/", "v/"}));
    cacheFolder = tree_->path("cache");
    config.useCache = false;
}

void TestShiftedRmcReader::windowAtEveryShift()
{
    // Every shift the detection gives, and the window a byte further on at each (the sentence
    // must start the window to be read whole).
    for (int shift = -36; shift <= 173; ++shift) {
        const QByteArray window = raised(kSentence + QByteArray(30, 'x'), shift);
        const QVector<GpsPoint> fixes = shifted_rmc_fixes(window, shift);
        QVERIFY2(fixes.size() == 1, qPrintable(QString::number(shift)));
        QCOMPARE(fixes[0].time, kTime);
        QCOMPARE(fixes[0].lat, 47.285240173339844);
        QCOMPARE(fixes[0].lon, double(float(8.0 + 33.91522 / 60.0)));
        QCOMPARE(fixes[0].speed, float(double(0.004f) * 1.852));
        QVERIFY(shifted_rmc_fixes(window, shift + 1).isEmpty());
    }
}

void TestShiftedRmcReader::windowText_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("fixes");

    const QByteArray noStar = QByteArray(kSentence).replace("*5E", ",,,");
    QTest::newRow("ends after the checksum") << kSentence + kSentence << kSentence.left(kSentence.size() - 2) << 1;
    QTest::newRow("no star: 99 characters")
        << noStar + QByteArray(50, 'y') << (noStar + QByteArray(50, 'y')).left(99) << 1;
    QTest::newRow("a star right at the end of the window")
        << QByteArray(98, 'y') + "*5" << QByteArray(98, 'y') + "*5" << 0;
    QTest::newRow("a sentence cut by the window") << QByteArray(60, 'y') + kSentence << QByteArray() << 0;
    QTest::newRow("whole seconds") << with_nmea_checksum(QByteArray(kSentence).replace("085956.00", "085956"))
                                   << QByteArray() << 1;
    QTest::newRow("status V") << QByteArray(kSentence).replace(",A,", ",V,") << QByteArray() << 0;
    QTest::newRow("a window cut by the end of the file") << kSentence.left(40) << kSentence.left(40) << 0;
}

void TestShiftedRmcReader::windowText()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, text);
    QFETCH(int, fixes);
    const QByteArray window = raised(plain, 3).left(kShiftedRmcWindowBytes);
    if (!text.isNull())
        QCOMPARE(shifted_rmc_text(window, 3), text);
    const QVector<GpsPoint> got = shifted_rmc_fixes(window, 3);
    QCOMPARE(got.size(), fixes);
    if (fixes > 0)
        QCOMPARE(got[0].time, kTime);
}

void TestShiftedRmcReader::videos_data()
{
    QTest::addColumn<int>("shift");
    QTest::addColumn<QVector<QByteArray>>("sentences");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("lat"); // of every point

    const double lat = 47.285240173339844;
    const QVector<QByteArray> three{at_second(6), at_second(7), at_second(8)};
    for (int shift : {-36, 0, 3, 100, 173})
        QTest::newRow(qPrintable(QString("shift %1").arg(shift))) << shift << three << 3 << lat;
    QTest::newRow("south and west") << 3
                                    << QVector<QByteArray>{with_nmea_checksum(
                                           QByteArray(kSentence).replace(",N,", ",S,").replace(",E,", ",W,"))}
                                    << 1 << -lat;
    QTest::newRow("occurrences without a valid sentence")
        << 3 << QVector<QByteArray>{QByteArray(kSentence).replace(",A,", ",V,"), "$GPRMC,garbled*00"} << 0 << 0.0;
    // Stored in single precision: a latitude beyond its range reads 0 (a sentence without its
    // optional fields, so that it fits the window).
    QTest::newRow("a latitude beyond single precision")
        << 3
        << QVector<QByteArray>{with_nmea_checksum("$GPRMC,085956.00,A,4" + QByteArray(41, '0')
                                                  + ".1,N,00833.91522,E,0.004,,130521*00\r\n")}
        << 1 << 0.0;
}

void TestShiftedRmcReader::videos()
{
    QFETCH(int, shift);
    QFETCH(QVector<QByteArray>, sentences);
    QFETCH(int, points);
    QVERIFY(shifted_video(sentences, shift).write(tree_->path("v/a.MOV")));
    QVERIFY(load_video_names(tree_->dir("v"), {"a.MOV"}));
    QCOMPARE(detect_scrambled_nmea(blocks[0].movieFile), shift);
    blocks[0].hasGforce = blocks[0].hasAlt = true;
    SilentProgress progress;
    load_gps_data_gprmc_mov(progress, 1);
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, points);
    QVERIFY(!b.hasGforce && !b.hasAlt && !b.hasSats && !b.hasHdop);
    for (int k = 0; k < points; ++k) {
        const bool south = sentences[k].contains(",S,");
        QCOMPARE(b.time[k], kTime + k);
        QTEST(b.lat[k], "lat");
        QCOMPARE(b.lon[k] < 0, south);
    }
}

void TestShiftedRmcReader::unreadableAndPlainVideosEndNothing()
{
    // a: missing; b: too small for shifted text; c: a folder; d: read and cached.
    config.useCache = true;
    QVERIFY(tree_->write("v/b.MOV", kSentence));
    QVERIFY(tree_->make({"v/c.MOV/"}));
    QVERIFY(shifted_video({kSentence}, 12).write(tree_->path("v/d.MOV")));
    QVERIFY(load_video_names(tree_->dir("v"), {"a.MOV", "b.MOV", "c.MOV", "d.MOV"}));
    SilentProgress progress;
    load_gps_data_gprmc_mov(progress, 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(blocks[i].nPoints, 0);
    QCOMPARE(blocks[3].nPoints, 1);
    QCOMPARE(QDir(cacheFolder).entryList(QDir::Files).size(), 1);
}

void TestShiftedRmcReader::atMostMaxPoints()
{
    SparseFile f(16000000);
    QByteArray run;
    for (int k = 0; k < kMaxPoints + 5; ++k)
        run += raised(kSentence, 7);
    f.at(5500000, run);
    QVERIFY(f.write(tree_->path("v/a.MOV")));
    QVERIFY(load_video_names(tree_->dir("v"), {"a.MOV"}));
    SilentProgress progress;
    load_gps_data_gprmc_mov(progress, 1);
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
}

QTEST_GUILESS_MAIN(TestShiftedRmcReader)
#include "tst_shifted_rmc_reader.moc"
