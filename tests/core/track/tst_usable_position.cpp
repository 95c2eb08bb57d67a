// Whether a stored point has a position: the range every reader and export keeps, and the
// "no fix" values at 0, 0 that the repairs replace and the map leaves out, at their edges.

#include "usable_position.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The nearest coordinate beyond the tolerance.
const double kJustOff = std::nextafter(kNullTolerance, 1.0);

} // namespace

class UsablePositionTest : public QObject
{
    Q_OBJECT

private slots:
    void possible_position_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("possible");
        QTest::newRow("ordinary fix") << 48.137 << 11.575 << true;
        QTest::newRow("no fix is still a place") << 0.0 << 0.0 << true;
        QTest::newRow("north pole, antimeridian") << 90.0 << 180.0 << true;
        QTest::newRow("south pole, antimeridian") << -90.0 << -180.0 << true;
        QTest::newRow("beyond the north pole") << std::nextafter(90.0, 91.0) << 0.0 << false;
        QTest::newRow("beyond the south pole") << std::nextafter(-90.0, -91.0) << 0.0 << false;
        QTest::newRow("east of the antimeridian") << 0.0 << std::nextafter(180.0, 181.0) << false;
        QTest::newRow("west of the antimeridian") << 0.0 << std::nextafter(-180.0, -181.0) << false;
        QTest::newRow("damaged reading") << 1e23 << 11.0 << false;
        QTest::newRow("latitude no number") << kNaN << 11.0 << false;
        QTest::newRow("longitude no number") << 48.0 << kNaN << false;
        QTest::newRow("latitude infinite") << kInf << 11.0 << false;
        QTest::newRow("longitude infinite") << 48.0 << -kInf << false;
    }
    void possible_position()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(bool, possible);
        QCOMPARE(is_possible_position(lat, lon), possible);
    }

    // Rows: the coordinates, whether both are 0 (the "no fix" position), and whether neither
    // is (a fix that no "no fix" value can be mistaken for).
    void no_fix_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("bothZero");
        QTest::addColumn<bool>("neitherZero");
        QTest::newRow("zero") << 0.0 << 0.0 << true << false;
        QTest::newRow("negative zero") << -0.0 << -0.0 << true << false;
        QTest::newRow("one finest unit off, both ways") << kNullTolerance << -kNullTolerance << true << false;
        QTest::newRow("latitude just beyond") << kJustOff << 0.0 << false << false;
        QTest::newRow("longitude just beyond") << 0.0 << -kJustOff << false << false;
        QTest::newRow("both just beyond") << -kJustOff << kJustOff << false << true;
        QTest::newRow("on the equator") << 0.0 << 10.0 << false << false;
        QTest::newRow("on the prime meridian") << 51.48 << 0.0 << false << false;
        QTest::newRow("ordinary fix") << 48.137 << 11.575 << false << true;
        QTest::newRow("latitude no number") << kNaN << 0.0 << false << false;
        QTest::newRow("both no number") << kNaN << kNaN << false << false;
    }
    void no_fix()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(bool, bothZero);
        QFETCH(bool, neitherZero);
        QCOMPARE(both_coordinates_zero(lat, lon), bothZero);
        QCOMPARE(neither_coordinate_zero(lat, lon), neitherZero);
    }
};

QTEST_GUILESS_MAIN(UsablePositionTest)
#include "tst_usable_position.moc"
