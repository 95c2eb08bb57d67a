/*
 * Checks the distance, speed and bearing worked out between two timed positions, with
 * GeographicLib solving the same sphere as an independent reference. Data-driven slots take their
 * rows from the matching _data slot, pass them to compute_distance_speed_bearing and compare what
 * it writes through its three pointers. That function also leaves its bearing in the global
 * lastBearing and falls back on it when a fix repeats, so one call can affect the next and the
 * order of the slots matters. Other checks cover haversine_km, which takes radians, and
 * in_mph_region.
 */
#include "geodesy.h"

#include <GeographicLib/Geodesic.hpp>
#include <QtTest>

#include <cmath>

namespace {

// The same sphere, solved by GeographicLib's own (geodesic) method.
const GeographicLib::Geodesic &sphere()
{
    static const GeographicLib::Geodesic g(kEarthRadiusKm * 1000.0, 0.0);
    return g;
}

struct Solution {
    double distKm;
    double bearingDeg;
};

Solution reference(double lat1, double lon1, double lat2, double lon2)
{
    double s12 = 0, azi1 = 0, azi2 = 0;
    sphere().Inverse(lat1, lon1, lat2, lon2, s12, azi1, azi2);
    // Inverse gives metres and degrees; azi1 is the heading at the first point, while azi2, the
    // heading on arrival, is dropped. The two differ on long routes because a great circle changes
    // its heading on the way.
    return {s12 / 1000.0, azi1};
}

} // namespace

class TestGeodesy : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order they are declared, so this one has to stay first.
    void firstRepeatedFixGivesBearingZero();
    void againstGeographicLib_data();
    void againstGeographicLib();
    void repeatedFixKeepsLastBearing_data();
    void repeatedFixKeepsLastBearing();
    void earlierSecondFix();
    void cardinalBearings_data();
    void cardinalBearings();
    void oneDegreeOfLatitude();
    void antipodesAreHalfTheCircumference();
    void mphRegions_data();
    void mphRegions();
};

// Must run before any call with two distinct fixes: lastBearing starts at 0.
void TestGeodesy::firstRepeatedFixGivesBearingZero()
{
    // Starting from -1 shows that the zeros come from the call; QCOMPARE against 0.0 leaves no
    // tolerance, since its fuzzy margin scales with the smaller operand.
    double dist = -1, bearing = -1, speed = -1;
    compute_distance_speed_bearing(100, 100, &dist, &bearing, &speed, 10, 10, 11, 11);
    QCOMPARE(dist, 0.0);
    QCOMPARE(speed, 0.0);
    QCOMPARE(bearing, 0.0);
}

void TestGeodesy::againstGeographicLib_data()
{
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lon2");
    QTest::addColumn<uint>("dt");

    QTest::newRow("one second in town") << 51.50070 << -0.12460 << 51.50081 << -0.12441 << 1u;
    QTest::newRow("motorway, five seconds") << 48.137154 << 11.576124 << 48.13820 << 11.57790 << 5u;
    QTest::newRow("southern hemisphere, westward") << -33.8688 << 151.2093 << -33.8690 << 151.2080 << 2u;
    QTest::newRow("across the antimeridian") << -16.5 << 179.9995 << -16.5003 << -179.9996 << 1u;
    // Meridians 120 degrees apart almost meet here: the two points lie only about 1.8 km from each
    // other.
    QTest::newRow("near the pole") << 89.99 << 30.0 << 89.991 << 150.0 << 60u;
    QTest::newRow("Paris to New York") << 48.8566 << 2.3522 << 40.7128 << -74.0060 << 28800u;
    QTest::newRow("south-east, long haul") << 35.6762 << 139.6503 << -37.8136 << 144.9631 << 36000u;
}

void TestGeodesy::againstGeographicLib()
{
    QFETCH(double, lat1);
    QFETCH(double, lon1);
    QFETCH(double, lat2);
    QFETCH(double, lon2);
    QFETCH(uint, dt);

    const Solution want = reference(lat1, lon1, lat2, lon2);
    double dist = 0, bearing = 0, speed = 0;
    const uint32_t t1 = 1600000000u;
    compute_distance_speed_bearing(t1, t1 + dt, &dist, &bearing, &speed, lat1, lon1, lat2, lon2);

    const double tolKm = 1e-6 + 1e-10 * want.distKm;
    QVERIFY2(std::fabs(dist - want.distKm) < tolKm,
             qPrintable(QStringLiteral("%1 vs %2").arg(dist, 0, 'g', 15).arg(want.distKm, 0, 'g', 15)));
    QVERIFY2(std::fabs(bearing - want.bearingDeg) < 1e-6,
             qPrintable(QStringLiteral("%1 vs %2").arg(bearing, 0, 'g', 15).arg(want.bearingDeg, 0, 'g', 15)));
    QVERIFY(bearing >= -180.0 && bearing <= 180.0);
    // A distance error of tolKm becomes at most tolKm * 3600 km/h, reached at dt = 1; longer
    // intervals divide it further.
    QVERIFY(std::fabs(speed - want.distKm / dt * 3600.0) < tolKm * 3600.0);
    QCOMPARE(lastBearing, bearing);

    const double plain = haversine_km(lat1 * kDegToRad, lon1 * kDegToRad, lat2 * kDegToRad, lon2 * kDegToRad);
    QVERIFY(std::fabs(plain - want.distKm) < tolKm);
}

void TestGeodesy::repeatedFixKeepsLastBearing_data()
{
    QTest::addColumn<uint>("t2");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lon2");
    // Equal times alone are enough to count as a repeat, although the position has moved; the next
    // row is the reverse, a second later without movement.
    QTest::newRow("same time") << 500u << 45.1 << 7.1;
    QTest::newRow("same position") << 501u << 45.0 << 7.0;
}

void TestGeodesy::repeatedFixKeepsLastBearing()
{
    QFETCH(uint, t2);
    QFETCH(double, lat2);
    QFETCH(double, lon2);

    // An earlier call, as if for another video, leaves its bearing behind.
    double dist = 0, bearing = 0, speed = 0;
    // A step west along the 10th parallel starts about 0.00009 degrees north of due west, hence
    // the loose 1e-3 check on -90.
    compute_distance_speed_bearing(0, 1, &dist, &bearing, &speed, 10.0, 10.0, 10.0, 9.999);
    const double previous = bearing;
    QVERIFY(std::fabs(previous + 90.0) < 1e-3);

    dist = speed = bearing = -1;
    compute_distance_speed_bearing(500, t2, &dist, &bearing, &speed, 45.0, 7.0, lat2, lon2);
    QCOMPARE(dist, 0.0);
    QCOMPARE(speed, 0.0);
    QCOMPARE(bearing, previous);
    QCOMPARE(lastBearing, previous);
}

void TestGeodesy::earlierSecondFix()
{
    double dist = 0, bearing = 0, speed = 0;
    // Times are unsigned: 999 - 1000 gives 2^32 - 1 seconds, so about 0.111 km yields a speed near
    // 9.3e-8 km/h, while distance and bearing come out as for any other interval.
    compute_distance_speed_bearing(1000, 999, &dist, &bearing, &speed, 0.0, 0.0, 0.001, 0.0);
    const Solution want = reference(0.0, 0.0, 0.001, 0.0);
    QVERIFY(std::fabs(dist - want.distKm) < 1e-9);
    QVERIFY(std::fabs(bearing) < 1e-9);
    // dt wraps to 4294967295 s.
    QVERIFY(std::fabs(speed - want.distKm / 4294967295.0 * 3600.0) < 1e-15);
    QVERIFY(speed < 1e-6);
}

void TestGeodesy::cardinalBearings_data()
{
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lon2");
    QTest::addColumn<double>("bearing");
    QTest::newRow("north") << 40.0 << -105.0 << 40.01 << -105.0 << 0.0;
    // South has to come out as +180: -180 names the same direction but would miss the expected
    // value by 360.
    QTest::newRow("south") << 40.0 << -105.0 << 39.99 << -105.0 << 180.0;
    QTest::newRow("west along the equator") << 0.0 << 10.0 << 0.0 << 9.99 << -90.0;
    QTest::newRow("east along the equator") << 0.0 << 10.0 << 0.0 << 10.01 << 90.0;
}

void TestGeodesy::cardinalBearings()
{
    QFETCH(double, lat1);
    QFETCH(double, lon1);
    QFETCH(double, lat2);
    QFETCH(double, lon2);
    QFETCH(double, bearing);
    double dist = 0, got = 0, speed = 0;
    compute_distance_speed_bearing(0, 10, &dist, &got, &speed, lat1, lon1, lat2, lon2);
    QVERIFY2(std::fabs(got - bearing) < 1e-9, qPrintable(QString::number(got, 'g', 17)));
}

void TestGeodesy::oneDegreeOfLatitude()
{
    double dist = 0, bearing = 0, speed = 0;
    compute_distance_speed_bearing(0, 3600, &dist, &bearing, &speed, 45.0, 3.0, 46.0, 3.0);
    // The radius is written out rather than taken from kEarthRadiusKm, so a change of the constant
    // shows up here.
    QVERIFY(std::fabs(dist - 2.0 * std::asin(std::sin(0.5 * kDegToRad)) * 6378.137) < 1e-9);
    QVERIFY(std::fabs(dist - 111.3195) < 1e-3);
    QVERIFY(std::fabs(speed - dist) < 1e-9); // one hour
}

// The longest chord: a diameter, whatever the rounding of the terms.
void TestGeodesy::antipodesAreHalfTheCircumference()
{
    const double halfCircle = M_PI * kEarthRadiusKm;
    for (double lat : {0.0, 12.345, -33.3, 60.0}) {
        // Rounding can push the haversine term just above 1, where asin gives NaN, and a NaN fails
        // the comparison below. Near a diameter asin is also steep: a term short by 1.1e-16
        // shortens the distance by about 13 cm, which the 1 m tolerance allows.
        const double d = haversine_km(lat * kDegToRad, 0.3, -lat * kDegToRad, 0.3 - M_PI);
        QVERIFY2(std::fabs(d - halfCircle) < 1e-3, qPrintable(QString::number(d, 'g', 17)));
    }
}

void TestGeodesy::mphRegions_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("inside");
    QTest::newRow("London") << 51.5 << -0.13 << 1;
    QTest::newRow("Edinburgh") << 55.95 << -3.19 << 1;
    QTest::newRow("Denver") << 39.74 << -104.99 << 1;
    QTest::newRow("Chicago") << 41.88 << -87.63 << 1;
    QTest::newRow("Anchorage") << 61.22 << -149.9 << 1;
    QTest::newRow("Honolulu") << 21.31 << -157.86 << 1;
    QTest::newRow("Paris") << 48.86 << 2.35 << 0;
    QTest::newRow("Dublin") << 53.35 << -6.26 << 0;
    QTest::newRow("Vancouver") << 49.28 << -123.12 << 0;
    // Toronto lies well south of the 49th parallel, so a single cut at that latitude, enough for
    // Vancouver, would not keep it out.
    QTest::newRow("Toronto") << 43.65 << -79.38 << 0;
    QTest::newRow("Mexico City") << 19.43 << -99.13 << 0;
    QTest::newRow("Sydney") << -33.87 << 151.21 << 0;
    QTest::newRow("null island") << 0.0 << 0.0 << 0;
}

void TestGeodesy::mphRegions()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, inside);
    QCOMPARE(in_mph_region(lat, lon), inside);
}

QTEST_GUILESS_MAIN(TestGeodesy)
#include "tst_geodesy.moc"
