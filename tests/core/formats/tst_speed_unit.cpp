// The recorded speed unit told from positions and times, the scrambled NMEA shift and the
// ddmm conversion.

#include "binary_fixtures.h"
#include "geodesy.h"
#include "loaded_videos.h"
#include "nmea_sentences.h"
#include "scrambled_nmea.h"
#include "shared_tables.h"
#include "speed_unit.h"
#include "temp_tree.h"

#include <QtTest>

namespace {

// Puts points into block b: one second apart, moving north so that each pair's computed speed
// is kmh, with the given recorded speed.
void fill_block(int b, int points, double kmh, float recorded)
{
    MovieBlock &block = blocks[b];
    const double degPerSecond = kmh / 3600.0 / (kEarthRadiusKm * kDegToRad);
    for (int i = 0; i < points; ++i) {
        block.time[i] = 1700000000 + i;
        block.lat[i] = 10.0 + degPerSecond * i;
        block.lon[i] = 20.0;
        block.speed[i] = recorded;
    }
    block.nPoints = points;
}

} // namespace

class TestSpeedUnit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void factor_data();
    void factor();
    void literalTracks_data();
    void literalTracks();
    void pairsOutsideTheRangeDoNotCount_data();
    void pairsOutsideTheRangeDoNotCount();
    void onlyTheGivenBlocksCountAndChange();
    void scrambledShift_data();
    void scrambledShift();
    void ddmm_data();
    void ddmm();

private:
    TempTree tree_;
};

void TestSpeedUnit::initTestCase()
{
    QVERIFY(load_video_names(tree_.dir(), {"a.mp4", "b.mp4", "c.mp4"}));
}

void TestSpeedUnit::factor_data()
{
    QTest::addColumn<double>("computed");
    QTest::addColumn<float>("recorded");
    QTest::addColumn<double>("factor");
    QTest::newRow("km/h") << 100.0 << 100.0f << 1.0;
    QTest::newRow("ratio just above 1.2") << 121.0 << 100.0f << kKmhPerMph;
    QTest::newRow("mph") << 160.934 << 100.0f << kKmhPerMph;
    QTest::newRow("ratio just above 1.7") << 171.0 << 100.0f << kKmhPerKnot;
    QTest::newRow("knots") << 185.2 << 100.0f << kKmhPerKnot;
    QTest::newRow("recorded speeds all 0: infinite ratio") << 50.0 << 0.0f << kKmhPerKnot;
    QTest::newRow("negative recorded speeds") << 50.0 << -30.0f << 1.0;
}

void TestSpeedUnit::factor()
{
    QFETCH(double, computed);
    QFETCH(float, recorded);
    QFETCH(double, factor);
    fill_block(0, 20, computed, recorded);
    blocks[1].nPoints = 0;
    QCOMPARE(detect_speed_unit_factor(2), factor);
}

// Tracks written out: points one second apart along the meridian at 20 degrees east, where
// 0.0002 degrees of latitude in a second is about 80 km/h and 0.00005 degrees about 20 km/h.
// The recorded speeds vary, so that each pair's recorded speed (the mean of its two points)
// and the ratio of the means (not the mean of the ratios) decide the unit.
void TestSpeedUnit::literalTracks_data()
{
    QTest::addColumn<QVector<double>>("lats");
    QTest::addColumn<QVector<float>>("speeds");
    QTest::addColumn<double>("factor");
    // Pairs recorded as 70 and 40: 80 / 55 = 1.45, mph. The first point alone (100, 40)
    // would say km/h, the second alone (40, 40) knots.
    QTest::newRow("a pair's speed is the mean of its two points")
        << QVector<double>{10.0, 10.0002, 10.0004} << QVector<float>{100.0f, 40.0f, 40.0f} << 1.60934;
    // Pairs 80 km/h recorded 80, and 20 km/h recorded 10: (80 + 20) / (80 + 10) = 1.11, km/h;
    // the mean of the ratios (1 and 2) would say mph.
    QTest::newRow("the ratio of the means, not the mean of the ratios")
        << QVector<double>{10.0, 10.0002, 10.00025} << QVector<float>{150.0f, 10.0f, 10.0f} << 1.0;
    // Pairs recorded as 40 and 50 at 80 km/h: 1.78, knots.
    QTest::newRow("knots with varying speeds")
        << QVector<double>{10.0, 10.0002, 10.0004} << QVector<float>{50.0f, 30.0f, 70.0f} << 1.852;
    // Counted, the slow pair (4 km/h recorded 200) would pull the ratio to 84 / 280 = 0.3;
    // left out, 80 / 50 = 1.6 is mph.
    QTest::newRow("a slow pair cannot outvote the others")
        << QVector<double>{10.0, 10.0002, 10.00021} << QVector<float>{50.0f, 50.0f, 350.0f} << 1.60934;
}

void TestSpeedUnit::literalTracks()
{
    QFETCH(QVector<double>, lats);
    QFETCH(QVector<float>, speeds);
    QFETCH(double, factor);
    MovieBlock &block = blocks[0];
    for (int i = 0; i < lats.size(); ++i) {
        block.time[i] = 1700000000 + i;
        block.lat[i] = lats[i];
        block.lon[i] = 20.0;
        block.speed[i] = speeds[i];
    }
    block.nPoints = lats.size();
    QCOMPARE(detect_speed_unit_factor(1), factor);
}

void TestSpeedUnit::pairsOutsideTheRangeDoNotCount_data()
{
    QTest::addColumn<double>("computed");
    QTest::newRow("slow") << 9.0;
    QTest::newRow("too fast") << 301.0;
    QTest::newRow("standing still") << 0.0;
}

void TestSpeedUnit::pairsOutsideTheRangeDoNotCount()
{
    QFETCH(double, computed);
    fill_block(0, 20, computed, 1.0f);
    QCOMPARE(detect_speed_unit_factor(1), 1.0);
    // A pair whose second time is earlier gives a speed near 0 and does not count either.
    fill_block(0, 2, 100.0, 1.0f);
    blocks[0].time[1] = blocks[0].time[0] - 1;
    QCOMPARE(detect_speed_unit_factor(1), 1.0);
    QCOMPARE(detect_speed_unit_factor(0), 1.0);
}

void TestSpeedUnit::onlyTheGivenBlocksCountAndChange()
{
    fill_block(0, 50, 100.0, 100.0f); // km/h, as from a cache
    fill_block(1, 20, 185.2, 100.0f); // knots, read now
    QCOMPARE(detect_speed_unit_factor(QVector<int>{1}), kKmhPerKnot);
    apply_speed_unit_factor({1}, kKmhPerKnot);
    QCOMPARE(blocks[0].speed[0], 100.0f);
    QCOMPARE(blocks[1].speed[19], float(100.0 * kKmhPerKnot));
    apply_speed_unit_factor({1}, 1.00000001);
    QCOMPARE(blocks[1].speed[19], float(100.0 * kKmhPerKnot));
    // A recorded speed that the factor carries beyond a float's range is no speed.
    blocks[1].speed[18] = 3.0e38f;
    apply_speed_unit_factor({1}, kKmhPerKnot);
    QCOMPARE(blocks[1].speed[18], 0.0f);
}

void TestSpeedUnit::scrambledShift_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("expected");
    QTest::newRow("unshifted marker") << qint64(16000000) << qint64(6000000) << -36 << -36;
    QTest::newRow("raised by 36") << qint64(16000000) << qint64(6000000) << 0 << 0;
    QTest::newRow("the last shift tried") << qint64(16000000) << qint64(6000000) << 173 << 173;
    QTest::newRow("beyond the shifts tried") << qint64(16000000) << qint64(6000000) << 174 << kNoScrambledNmea;
    // "$" stored as 0x0D: a text-mode read would drop it.
    QTest::newRow("a shift that makes a CR byte")
        << qint64(16000000) << qint64(6000000) << (0x0D - '$') << (0x0D - '$');
    QTest::newRow("a file of 14,999,999 bytes") << qint64(14999999) << qint64(6000000) << 5 << kNoScrambledNmea;
    QTest::newRow("before offset 5,000,000") << qint64(16000000) << qint64(4999990) << 5 << kNoScrambledNmea;
    QTest::newRow("after the window") << qint64(16000000) << qint64(15000000) << 5 << kNoScrambledNmea;
}

void TestSpeedUnit::scrambledShift()
{
    QFETCH(qint64, size);
    QFETCH(qint64, at);
    QFETCH(int, shift);
    QFETCH(int, expected);
    QByteArray stored = "$GPRMC,";
    for (char &c : stored)
        c = char(uchar(c) + shift);
    QCOMPARE(scrambled_nmea_marker(shift), stored);
    const QString path = tree_.path("scrambled.mov");
    QVERIFY(SparseFile(size).at(at, stored).write(path));
    QCOMPARE(detect_scrambled_nmea(QFileInfo(path)), expected);
    QCOMPARE(detect_scrambled_nmea(QFileInfo(tree_.path("missing.mov"))), kNoScrambledNmea);
}

void TestSpeedUnit::ddmm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("degrees");
    QTest::newRow("ddmm") << "4807.038" << 48.1173;
    QTest::newRow("dddmm") << "01131.000" << 11.516666667;
    QTest::newRow("minutes only") << "0030.0" << 0.5;
    QTest::newRow("no number") << "N/A" << 0.0;
}

void TestSpeedUnit::ddmm()
{
    QFETCH(QString, text);
    QFETCH(double, degrees);
    QVERIFY(qAbs(nmea_to_degrees(text) - degrees) < 1e-9);
}

QTEST_GUILESS_MAIN(TestSpeedUnit)
#include "tst_speed_unit.moc"
