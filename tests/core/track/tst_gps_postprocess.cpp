/*
 * Runs the GPS post-processing on small made-up tracks and compares what it leaves in the blocks
 * with values worked out by hand. A track is built from the helpers below, copied into the global
 * block table by place, put through process_gps_data or one of its steps, and read back from the
 * block arrays or through taken. The block table, nBlocks and config are shared by all tests, so
 * init resets the table and the UTC offset before each row. The point arrays are allocated once
 * before the first test and released after the last.
 */
#include "binary_fixtures.h"
#include "configuration.h"
#include "geodesy.h"
#include "gps_postprocess.h"
#include "shared_tables.h"
#include "temp_tree.h"
#include "usable_position.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kT0 = 1600000000;                         // 2020-09-13, a plausible recording time
constexpr double kStepDeg = 0.0001;                         // about 11 m between neighbouring fixes
constexpr double kKmPerDegree = kEarthRadiusKm * kDegToRad; // along a meridian

// The helpers fill this by position in braces, so a change in the order of the fields would
// silently swap values there.
struct Fix {
    int32_t time = kT0;
    double lat = 48.0;
    double lon = 11.0;
    float speed = 40.0f;
};
using Track = std::vector<Fix>;

// n fixes one second apart, heading north-east.
Track straight(int n, int32_t t0 = kT0, double lat0 = 48.0, double lon0 = 11.0)
{
    Track t;
    // With n = 0 the loop does nothing and the track is empty, which the frontFillers row without
    // points needs.
    for (int i = 0; i < n; ++i)
        t.push_back({t0 + i, lat0 + i * kStepDeg, lon0 + i * kStepDeg, 40.0f});
    return t;
}

// Fixes one second apart on the meridian 11 E, at the given distances in km from 48 N.
Track north_km(const QVector<double> &km)
{
    // Turns a distance into latitude by dividing by the length of one degree, so {0, 6, 7} gives
    // steps of 6 km and 1 km along one meridian. Longitude stays fixed, which lets a test turn
    // latitude back into km with a plain product.
    Track t;
    for (int i = 0; i < int(km.size()); ++i)
        t.push_back({kT0 + i, 48.0 + km[i] / kKmPerDegree, 11.0, 40.0f});
    return t;
}

// Like the helpers after it, this takes the track by value: the caller's track stays as it was and
// the calls can be nested. The index is not checked.
Track with_time(Track t, int i, int32_t time)
{
    t[i].time = time;
    return t;
}

Track with_position(Track t, int i, double lat, double lon)
{
    t[i].lat = lat;
    t[i].lon = lon;
    return t;
}

Track with_speed(Track t, int i, float speed)
{
    t[i].speed = speed;
    return t;
}

// Moves all points from the given one to the end, so just one step, the one into that point,
// grows; the steps after it keep their size.
Track with_lon_shift(Track t, int from, double degrees)
{
    for (int i = from; i < int(t.size()); ++i)
        t[i].lon += degrees;
    return t;
}

// Puts the track into a block as a reader would, with the other arrays blank.
void place(int block, const Track &track, float duration = -1.0f)
{
    // No bound is checked here, so the block index must be valid and the track must not exceed
    // kMaxPoints. Flags such as hasGforce and endStamped are left alone; a test that needs them
    // sets them after this call.
    MovieBlock &b = blocks[block];
    for (int i = 0; i < int(track.size()); ++i) {
        b.time[i] = track[i].time;
        b.lat[i] = track[i].lat;
        b.lon[i] = track[i].lon;
        b.speed[i] = track[i].speed;
        // Blanking matters because the arrays are reused from test to test, and an old value could
        // otherwise pass for a computed one. It also means a test must write its own G-force or
        // altitude values after place, not before.
        b.dist[i] = b.cumDist[i] = b.bearing[i] = 0.0;
        b.gforceX[i] = b.gforceY[i] = b.gforceZ[i] = 0.0f;
        b.alt[i] = b.geoidCorrection[i] = 0.0;
        b.hdop[i] = 0.0f;
        b.sats[i] = 0;
    }
    b.nPoints = int(track.size());
    b.duration = duration;
    // The count only grows, so blocks can be placed in any order and a skipped index counts as an
    // empty block: placing 0 and then 2 gives a count of 3.
    nBlocks = std::max(nBlocks, block + 1);
}

// Reads all points the block now holds, including fillers put in front, so callers compare the
// size before they compare single points.
Track taken(int block)
{
    const MovieBlock &b = blocks[block];
    Track t;
    for (int i = 0; i < b.nPoints; ++i)
        t.push_back({b.time[i], b.lat[i], b.lon[i], b.speed[i]});
    return t;
}

// Fixes hold degrees, while haversine_km is given radians.
double great_circle_km(const Fix &a, const Fix &b)
{
    return haversine_km(a.lat * kDegToRad, a.lon * kDegToRad, b.lat * kDegToRad, b.lon * kDegToRad);
}

// The bound is inclusive, and a NaN on either side gives false, so a broken distance cannot pass.
bool near(double a, double b, double tolerance = 1e-9)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace

// Needed for Track to be a column type in addColumn and QFETCH. The macro has to stand at global
// scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Track)

class TestGpsPostprocess : public QObject
{
    Q_OBJECT

private slots:
    // Every test writes into the arrays allocated here. If this comparison fails, Qt Test runs
    // none of the test functions.
    void initTestCase() { QCOMPARE(allocate_all_point_arrays(), -1); }
    void cleanupTestCase() { release_point_arrays(); }
    // Qt Test calls this before each data row, not just before each function, so blocks filled by
    // one row are not seen by the next.
    void init()
    {
        reset_movie_blocks(1.0);
        // utcOffsetDuringProcessing sets this and does not put it back, so without the reset the
        // times in later tests would be shifted.
        config.utcOffset = 0.0f;
    }

    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row;
    // renaming one of the two breaks the link.
    void validityTests_data();
    void validityTests();
    void integrityChecks_data();
    void integrityChecks();
    void outOfScopeCorrections_data();
    void outOfScopeCorrections();
    void repairs_data();
    void repairs();
    void wrongDatesFoundByGroups_data();
    void wrongDatesFoundByGroups();
    void longitudeJumpAcrossBlocks();
    void positionlessFirstVideoTakesFirstFix();
    void distancesCarryAcrossBlocks();
    void distancesFollowSortedOrder();
    void equalTimesKeepOrderAndRepeatBearing();
    void sortMovesEveryArrayTogether();
    void timeLapseFactor_data();
    void timeLapseFactor();
    void frontFillers_data();
    void frontFillers();
    void fillersCopyTheFirstPoint();
    void endStampedTimes_data();
    void endStampedTimes();
    void utcOffsetDuringProcessing_data();
    void utcOffsetDuringProcessing();
    void shiftGpsTimes_data();
    void shiftGpsTimes();
    void gsensorRanges();
    void damagedCountsStayInsideArrays();
};

void TestGpsPostprocess::validityTests_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<bool>("badTime");
    QTest::addColumn<bool>("nullPosition");

    // The position is judged by the sum of latitude and longitude, so 30 and -30 count as null
    // although neither is zero, while 0 and 10 do not.
    QTest::newRow("last bad second") << 915148799 << 30.0 << -30.0 << true << true;
    QTest::newRow("first good second") << 915148800 << 0.0 << 10.0 << false << false;
    QTest::newRow("marker, zero position") << -1 << 0.0 << 0.0 << true << true;
    // The two small sums bracket the tolerance: 1e-8 still counts as zero, 1e-6 in the last row no
    // longer does.
    QTest::newRow("lowest time, tiny sum") << std::numeric_limits<int32_t>::min() << 1e-8 << 0.0 << true << true;
    QTest::newRow("ordinary fix") << kT0 << 48.0 << 11.0 << false << false;
    QTest::newRow("sum just off zero") << kT0 << 1e-6 << 0.0 << false << false;
}

void TestGpsPostprocess::validityTests()
{
    QFETCH(int, time);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(bool, badTime);
    QFETCH(bool, nullPosition);
    QCOMPARE(is_bad_gps_time(time), badTime);
    QCOMPARE(is_null_position(lat, lon), nullPosition);
}

// One block through the whole processing; the row names the check and whether its bit must
// end up set.
void TestGpsPostprocess::integrityChecks_data()
{
    QTest::addColumn<Track>("track");
    QTest::addColumn<float>("duration");
    QTest::addColumn<int>("check");
    QTest::addColumn<bool>("expected");

    const Track clean = straight(8);
    // Equator track: lat is exactly zero but lon is not, so it is neither null nor repaired.
    const Track equator = straight(8, kT0, 0.0, 10.0);
    // straight raises the latitude by kStepDeg per point even when it starts at 0, so each one is
    // set back to exactly zero.
    Track onEquator = equator;
    for (Fix &f : onEquator)
        f.lat = 0.0;
    // Longitude steps by 5.5 (or 4.9) degrees between points 2 and 3 and stays there, so no
    // single point is out of scope.
    const Track jump = with_lon_shift(clean, 3, 5.5);
    Track trailingZeros = clean;
    for (int i = 5; i < 8; ++i)
        trailingZeros = with_position(trailingZeros, i, 0.0, 0.0);
    // 30 + -30 is 0, so points 2 and 3 are null by the sum without being zero fixes.
    const Track nullPair = with_position(with_position(clean, 2, 30.0, -30.0), 3, 30.0, -30.0);

    // The seconds become 0, 2, 1, 3 and so on, a real step back. The next row has 0, 1, 1, 3:
    // equal neighbours still count as sorted.
    QTest::newRow("#1 out of order") << with_time(with_time(clean, 1, kT0 + 2), 2, kT0 + 1) << -1.0f << 1 << true;
    QTest::newRow("#1 equal times") << with_time(clean, 2, kT0 + 1) << -1.0f << 1 << false;
    QTest::newRow("#2 time 915148799") << with_time(clean, 1, 915148799) << -1.0f << 2 << true;
    QTest::newRow("#2 time 915148800") << straight(8, 915148800) << -1.0f << 2 << false;
    QTest::newRow("#3 lat = -lon") << nullPair << -1.0f << 3 << true;
    QTest::newRow("#3 lat 0, lon 10") << onEquator << -1.0f << 3 << false;
    // The jump is charged to the point it leads into. Here point 3 has both the jump and the bad
    // time; in the next row the bad time sits on point 2, before the jump, and the bit must stay
    // clear.
    QTest::newRow("#4 jump at bad time") << with_time(jump, 3, 0) << -1.0f << 4 << true;
    QTest::newRow("#4 bad time, no jump") << with_time(jump, 2, 0) << -1.0f << 4 << false;
    QTest::newRow("#4 jump at good time") << jump << -1.0f << 4 << false;
    QTest::newRow("#5 jump of 5.5 degrees") << jump << -1.0f << 5 << true;
    QTest::newRow("#5 jump of 4.9 degrees") << with_lon_shift(clean, 3, 4.9) << -1.0f << 5 << false;
    // Combines a bad time, null positions and a video far longer than the track, to show that even
    // this leaves bit 6 clear.
    QTest::newRow("#6 never") << with_time(nullPair, 0, 0) << 60.0f << 6 << false;
    QTest::newRow("#7 leading bad time") << with_time(clean, 0, 0) << -1.0f << 7 << true;
    QTest::newRow("#7 null position") << nullPair << -1.0f << 7 << true;
    QTest::newRow("#7 clean") << clean << -1.0f << 7 << false;
    QTest::newRow("#8 zero fixes at the end") << trailingZeros << -1.0f << 8 << true;
    QTest::newRow("#8 one coordinate zero") << onEquator << -1.0f << 8 << false;
    QTest::newRow("#9 500.5 km/h") << with_speed(clean, 2, 500.5f) << -1.0f << 9 << true;
    QTest::newRow("#9 -0.1 km/h") << with_speed(clean, 2, -0.1f) << -1.0f << 9 << true;
    // Both ends of the speed range are still good values; the two rows above lie just outside it.
    QTest::newRow("#9 0 and 500 km/h") << with_speed(with_speed(clean, 2, 0.0f), 3, 500.0f) << -1.0f << 9 << false;
    // Eight points cover eight seconds. Of 10.9 s the whole 10 count, so two are missing; 8.9 s in
    // the next row counts as 8 and nothing is missing.
    QTest::newRow("#10 video longer than track") << clean << 10.9f << 10 << true;
    QTest::newRow("#10 video as long as track") << clean << 8.9f << 10 << false;
    QTest::newRow("#10 no duration") << clean << -1.0f << 10 << false;
    QTest::newRow("#11 first 6 km off") << north_km({0, 6, 7}) << -1.0f << 11 << true;
    QTest::newRow("#11 4.9 km apart") << north_km({0, 4.9, 9.8}) << -1.0f << 11 << false;
    // The same 6 km step as in the first #11 row, but with no third point to show which of the two
    // is off.
    QTest::newRow("#11 two points") << north_km({0, 6}) << -1.0f << 11 << false;
    QTest::newRow("#12 interior 11 km off") << north_km({0, 1, 12, 3, 4}) << -1.0f << 12 << true;
    // Point 3 lies 11 km from point 2 and 9 km from point 4, as far out as in the row above. It is
    // the next to last point, though, and the interior check does not reach it.
    QTest::newRow("#12 next to last is no interior") << north_km({0, 1, 2, 13, 4}) << -1.0f << 12 << false;
    QTest::newRow("#13 last 7 km off") << north_km({0, 1, 2, 3, 10}) << -1.0f << 13 << true;
    QTest::newRow("#13 last 4.9 km off") << north_km({0, 1, 2, 3, 7.9}) << -1.0f << 13 << false;
}

void TestGpsPostprocess::integrityChecks()
{
    QFETCH(Track, track);
    QFETCH(float, duration);
    QFETCH(int, check);
    QFETCH(bool, expected);

    place(0, track, duration);
    process_gps_data();
    // Checks are numbered from 1 and bits from 0, so check 8 is tested with the mask 1 << 7.
    const bool set = blocks[0].integrityFlags & (1u << (check - 1));
    QCOMPARE(set, expected);
}

void TestGpsPostprocess::outOfScopeCorrections_data()
{
    QTest::addColumn<Track>("track");
    QTest::addColumn<int>("point");
    QTest::addColumn<double>("expectedKm");
    QTest::addColumn<float>("expectedSpeed");

    // The line through the next two points is carried back: 2 * 6 - 7 = 5 km, and the speed in the
    // same way, 2 * 50 - 54 = 46.
    QTest::newRow("first extrapolated")
        << with_speed(with_speed(north_km({0, 6, 7}), 1, 50.0f), 2, 54.0f) << 0 << 5.0 << 46.0f;
    // The mean of both neighbours: (1 + 3) / 2 = 2 km and (30 + 50) / 2 = 40 km/h.
    QTest::newRow("interior midpoint") << with_speed(with_speed(north_km({0, 1, 12, 3, 4}), 1, 30.0f), 3, 50.0f)
                                       << 2 << 2.0 << 40.0f;
    // Point 2 is first moved from 12 to 2 km, so point 3 is then only 1 km from it and stays at 3.
    // Compared with the stored 12 it would be 9 km off on one side and 7 km on the other. The
    // correction must therefore work in place, from front to back.
    QTest::newRow("sees the correction before it") << north_km({0, 1, 12, 3, 10, 11, 12}) << 3 << 3.0 << 40.0f;
    // The last two good points are carried on: 2 * 3 - 2 = 4 km and 2 * 35 - 30 = 40 km/h.
    QTest::newRow("last extrapolated") << with_speed(with_speed(north_km({0, 1, 2, 3, 10}), 2, 30.0f), 3, 35.0f)
                                       << 4 << 4.0 << 40.0f;
    QTest::newRow("4.9 km steps stay") << north_km({0, 4.9, 9.8}) << 1 << 4.9 << 40.0f;
}

void TestGpsPostprocess::outOfScopeCorrections()
{
    QFETCH(Track, track);
    QFETCH(int, point);
    QFETCH(double, expectedKm);
    QFETCH(float, expectedSpeed);

    // Calls this one step directly, so sorting, filling and speed repair cannot hide or alter its
    // result.
    place(0, track);
    correct_out_of_scope_points(0);
    const MovieBlock &b = blocks[0];
    // Undoes the conversion in north_km. The latitude has been through a division and an average,
    // so the result is compared within 1e-6 km, which is one millimetre.
    QVERIFY2(near((b.lat[point] - 48.0) * kKmPerDegree, expectedKm, 1e-6),
             qPrintable(QString::number((b.lat[point] - 48.0) * kKmPerDegree)));
    QCOMPARE(b.lon[point], 11.0);
    QCOMPARE(b.speed[point], expectedSpeed);
    QCOMPARE(b.time[point], track[point].time); // times are never touched here
}

// The times, positions and speeds a block ends with after the whole processing.
void TestGpsPostprocess::repairs_data()
{
    QTest::addColumn<Track>("track");
    QTest::addColumn<Track>("expected");

    const Track clean = straight(6);
    {
        // Points 0 to 2 take position and speed of point 3 and count back from its time: point 0
        // gets kT0 + 3 - 3 = kT0. The times thus look untouched, and only the positions show that
        // the points were filled.
        Track in = clean, out = clean;
        for (int i = 0; i < 3; ++i) {
            in[i].time = 0;
            out[i] = clean[3];
            out[i].time = kT0 + 3 - (3 - i);
        }
        QTest::newRow("leading bad times count back from the first good point") << in << out;
    }
    {
        // Counting back from a bad last time would give -2, -3 and sort them to the front.
        Track in = clean, out = clean;
        // Point 4 becomes a copy of point 3 at kT0 + 3 + 1, point 5 one at kT0 + 3 + 2.
        for (int i = 4; i < 6; ++i) {
            in[i].time = 100;
            out[i] = clean[3];
            out[i].time = kT0 + i;
        }
        QTest::newRow("trailing bad times count on from the last good point") << in << out;
    }
    {
        // The position comes from the next good point, 4, and not from point 1 before the gap,
        // while the times still end up as second 2 and second 3.
        Track in = with_position(with_position(clean, 2, 30.0, -30.0), 3, 30.0, -30.0);
        Track out = clean;
        out[2] = out[3] = clean[4];
        out[2].time = kT0 + 2;
        out[3].time = kT0 + 3;
        QTest::newRow("null by the sum takes the next good point") << in << out;
    }
    {
        // Point 2 cannot take the speed of point 1, which is bad itself, so both get the 40 km/h
        // of point 0. The 0 and 500 km/h at points 3 and 4 are the allowed limits and stay.
        Track in = with_speed(with_speed(with_speed(clean, 1, 500.5f), 2, -0.1f), 4, 500.0f);
        in[3].speed = 0.0f;
        Track out = in;
        out[1].speed = out[2].speed = 40.0f;
        QTest::newRow("bad speeds take the last good speed") << in << out;
    }
    {
        // There is no earlier good speed to carry on, so the value falls back to 0 and not to the
        // 40 km/h that follows.
        Track in = with_speed(clean, 0, 600.0f);
        Track out = with_speed(clean, 0, 0.0f);
        QTest::newRow("first bad speed of the load becomes 0") << in << out;
    }
    {
        // A NaN is neither below 0 nor above 500, so a check made only of those two comparisons
        // would let it through. It must be replaced like any other bad speed.
        Track in = with_speed(clean, 2, std::numeric_limits<float>::quiet_NaN());
        QTest::newRow("speed that is no number") << in << clean;
    }
    {
        Track in = clean;
        for (Fix &f : in)
            f.lat = 0.0;
        QTest::newRow("lat 0 alone stays") << in << in;
    }
    {
        Track in = clean;
        for (Fix &f : in)
            f.time = 5;
        // Without one good time there is nothing to count from: every time becomes -1, while
        // positions and speeds stay as stored.
        Track out = in;
        for (Fix &f : out)
            f.time = -1;
        QTest::newRow("no good time anywhere: marked, nothing invented") << in << out;
    }
}

void TestGpsPostprocess::repairs()
{
    QFETCH(Track, track);
    QFETCH(Track, expected);

    // The duration is left at -1, so no fillers are added and the points keep their indexes for
    // the comparison.
    place(0, track);
    process_gps_data();
    const Track got = taken(0);
    QCOMPARE(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].time, expected[i].time);
        QCOMPARE(got[i].lat, expected[i].lat);
        QCOMPARE(got[i].lon, expected[i].lon);
        QCOMPARE(got[i].speed, expected[i].speed);
    }
}

void TestGpsPostprocess::wrongDatesFoundByGroups_data()
{
    QTest::addColumn<Track>("track");
    QTest::addColumn<float>("duration");
    QTest::addColumn<QDateTime>("fileDate"); // the video's last-modified time; invalid: no file
    QTest::addColumn<Track>("expected");

    const Track ten = straight(10);
    const QDateTime noFile;
    // File dates are given in seconds from kT0 and in UTC, so the rows do not depend on the time
    // zone of the machine.
    const auto at = [](int64_t seconds) { return QDateTime::fromSecsSinceEpoch(kT0 + seconds, Qt::UTC); };
    // Fixes from..to - 1 of t moved by seconds.
    const auto moved = [](Track t, int from, int to, int64_t seconds) {
        // The sum is formed in 64 bits and then narrowed, so the result has to fit a 32-bit time,
        // as it does in the rows below.
        for (int i = from; i < to; ++i)
            t[size_t(i)].time = int32_t(t[size_t(i)].time + seconds);
        return t;
    };
    // Fixes from..to - 1 of t mended from its fix `source`: its position, and times one second
    // apart counting from its time.
    const auto mended = [](const Track &t, int from, int to, int source) {
        // The source may lie on either side of the range. With source 6, fix 5 gets the time of
        // fix 6 minus 1; with source 3, fix 4 gets the time of fix 3 plus 1.
        Track out = t;
        for (int i = from; i < to; ++i) {
            out[size_t(i)] = t[size_t(source)];
            out[size_t(i)].time = t[size_t(source)].time + (i - source);
        }
        return out;
    };
    constexpr int64_t day = 86400;
    {
        // Sorted by time it would start the video's track ten years early.
        const Track in = moved(ten, 5, 6, -315576000);
        // The moved time is 1284424005, well above 915148800, so the plain limit for bad times
        // does not catch it; only its distance from the other nine fixes does. Durations in these
        // rows match the number of points, which keeps front fillers out of the result.
        QTest::newRow("the sixth fix ten years earlier: a bad time, filled")
            << in << 10.0f << at(10) << mended(in, 5, 6, 6);
        QTest::newRow("the sixth fix ten years earlier, no file date: a bad time, filled")
            << in << 10.0f << noFile << mended(in, 5, 6, 6);
    }
    {
        // Never judged by the video's length.
        Track hourly = ten;
        // The times run from kT0 - 32400 to kT0, nine hours in a video of ten seconds. Each gap is
        // one hour, so the fixes still form one group.
        for (int i = 0; i < 10; ++i)
            hourly[size_t(i)].time = kT0 - 3600 * (9 - i);
        QTest::newRow("ten fixes an hour apart in a 10-second video: all stay")
            << hourly << 10.0f << at(0) << hourly;
        Track lapse = straight(30);
        for (int i = 0; i < 30; ++i)
            lapse[size_t(i)].time = kT0 + 10 * i;
        QTest::newRow("thirty fixes 10 s apart in a 30-second time-lapse video: all stay")
            << lapse << 30.0f << at(300) << lapse;
        // Fixes 4 and 5 are one second apart before the move, so the gap becomes 1 + 43199 = 43200
        // s, exactly 12 h, which does not yet split the group.
        const Track halfDay = moved(ten, 5, 10, 12 * 3600 - 1);
        QTest::newRow("12 h between two fixes: one group, all stay") << halfDay << 10.0f << noFile << halfDay;
    }
    {
        // One second more makes the gap 43201 s and gives two groups of five. With equal counts
        // and no file date the later group wins, so fixes 0 to 4 are counted back from fix 5.
        const Track split = moved(ten, 5, 10, 12 * 3600);
        QTest::newRow("12 h and a second between two fixes, five each, no file date: the later hold")
            << split << 10.0f << noFile << mended(split, 0, 5, 5);
    }
    {
        // The gap is 86401 s, giving a group of four and a group of six. The rows below change
        // only the file date, so it alone decides which group holds.
        const Track fourEarly = moved(ten, 0, 4, -day);
        QTest::newRow("no file date: the six hold against four")
            << fourEarly << 10.0f << noFile << mended(fourEarly, 0, 4, 4);
        QTest::newRow("a file date before 1999 is none: the six hold against four")
            << fourEarly << 10.0f << QDateTime(QDate(1990, 1, 1), QTime(12, 0), Qt::UTC)
            << mended(fourEarly, 0, 4, 4);
        // The four cover kT0 - day to kT0 - day + 3, so this date falls among them and outweighs
        // the larger count. The six are then counted on from fix 3, the last of the four.
        QTest::newRow("the file date inside the four: they hold against six")
            << fourEarly << 10.0f << at(-day + 2) << mended(fourEarly, 4, 10, 3);
        // Ten days before kT0 lies outside both groups, but about nine days from the four and ten
        // from the six.
        QTest::newRow("the file date nearer the four: they hold against six")
            << fourEarly << 10.0f << at(-10 * day) << mended(fourEarly, 4, 10, 3);
    }
}

void TestGpsPostprocess::wrongDatesFoundByGroups()
{
    QFETCH(Track, track);
    QFETCH(float, duration);
    QFETCH(QDateTime, fileDate);
    QFETCH(Track, expected);

    // Has to outlive process_gps_data, because the file date is taken from the video in this tree.
    TempTree tree;
    place(0, track, duration);
    if (fileDate.isValid()) {
        QVERIFY(tree.write("video.mp4", QByteArray("video")));
        // Set after the write, because writing stamps the file with the current time.
        QVERIFY(set_file_time(tree.path("video.mp4"), fileDate));
        blocks[0].movieFile = QFileInfo(tree.path("video.mp4"));
    }
    process_gps_data();
    const Track got = taken(0);
    QCOMPARE(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].time, expected[i].time);
        QCOMPARE(got[i].lat, expected[i].lat);
        QCOMPARE(got[i].lon, expected[i].lon);
        QCOMPARE(got[i].speed, expected[i].speed);
    }
    // The bad-time bit must agree with what happened to the times: set if at least one differs
    // from the input, clear if all stayed.
    bool changed = false;
    for (size_t i = 0; i < got.size(); ++i)
        changed = changed || got[i].time != track[i].time;
    QCOMPARE(bool(blocks[0].integrityFlags & IntegrityBadTime), changed);
}

void TestGpsPostprocess::longitudeJumpAcrossBlocks()
{
    place(0, straight(3));
    // Block 1 stays empty and must not break the chain.
    place(2, straight(3, kT0 + 60, 48.0, 17.0));
    place(3, straight(3, kT0 + 120, 48.0, 17.0));
    process_gps_data();
    // The step from 11 to 17 degrees lies between the last point of block 0 and the first of block
    // 2, and only the block it leads into is marked. Block 3 starts where block 2 started, so no
    // jump is left for it.
    QVERIFY(!(blocks[0].integrityFlags & IntegrityLongitudeJump));
    QVERIFY(blocks[2].integrityFlags & IntegrityLongitudeJump);
    QVERIFY(!(blocks[3].integrityFlags & IntegrityLongitudeJump));
}

void TestGpsPostprocess::positionlessFirstVideoTakesFirstFix()
{
    Track noFix = straight(3);
    for (Fix &f : noFix)
        f.lat = f.lon = 0.0;
    place(0, noFix);
    const Track later = straight(3, kT0 + 60, 50.0, 8.0);
    place(1, later);
    process_gps_data();

    // No point of this block has a usable position, so the fill has to reach into the next block
    // and take its first fix.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(blocks[0].lat[i], later[0].lat);
        QCOMPARE(blocks[0].lon[i], later[0].lon);
    }
    QVERIFY(blocks[0].integrityFlags & IntegrityZeroPosition);
    // All three points now share one place, so the block has no length of its own.
    QCOMPARE(blocks[0].totalDist, 0.0);
    // No jump from (0, 0) into the second video.
    QCOMPARE(blocks[1].dist[0], 0.0);
}

void TestGpsPostprocess::distancesCarryAcrossBlocks()
{
    const Track first = straight(3);
    const Track second = straight(3, kT0 + 60, 48.01, 11.01);
    place(0, first);
    place(2, second);
    process_gps_data();

    const MovieBlock &a = blocks[0];
    const MovieBlock &c = blocks[2];
    QCOMPARE(a.dist[0], 0.0);
    QCOMPARE(a.bearing[0], 0.0);
    const double gap = great_circle_km(first.back(), second.front());
    const double steps = great_circle_km(second[0], second[1]) + great_circle_km(second[1], second[2]);
    // The first point of a block holds the distance from the last point of the block before it
    // that has points. The running sum goes on from there, so block 2 starts at the gap and not at
    // 0.
    QVERIFY(near(c.dist[0], gap));
    QVERIFY(near(c.cumDist[0], gap));
    QVERIFY(near(c.cumDist[2], gap + steps));
    QVERIFY(near(c.totalDist, c.cumDist[2]));
    // The track moves north and east, so the bearing across the gap lies strictly between 0 and 90
    // degrees.
    QVERIFY(c.bearing[0] > 0.0 && c.bearing[0] < 90.0);
    QCOMPARE(c.maxSpeed, 40.0);

    const MovieBlock &empty = blocks[1];
    QCOMPARE(empty.totalDist, 0.0);
    QCOMPARE(empty.maxSpeed, 0.0);
    QCOMPARE(empty.cumDist[0], 0.0);
    // The empty block keeps its place in the list: three entries, each pointing to the block of
    // the same index.
    QCOMPARE(nMBlocks, 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(mBlock[i], i);
}

void TestGpsPostprocess::distancesFollowSortedOrder()
{
    // Stored 0, 2, 1 km north with times to match: after sorting the track runs north in
    // 1 km steps, and so must its distances and bearings.
    Track t = north_km({0, 2, 1});
    t[1].time = kT0 + 2;
    t[2].time = kT0 + 1;
    place(0, t);
    process_gps_data();

    const MovieBlock &b = blocks[0];
    QVERIFY(b.integrityFlags & IntegrityUnsorted);
    QCOMPARE(b.time[1], kT0 + 1);
    // Measured in the stored order the steps would be 2 km and 1 km, with the last one heading
    // south. These values hold only if distances are computed after the sort.
    QVERIFY(near(b.dist[1], 1.0, 1e-9));
    QVERIFY(near(b.dist[2], 1.0, 1e-9));
    QVERIFY(near(b.bearing[1], 0.0, 1e-9));
    QVERIFY(near(b.bearing[2], 0.0, 1e-9));
    QVERIFY(near(b.cumDist[2], 2.0, 1e-9));
    QVERIFY(near(b.totalDist, 2.0, 1e-9));
}

void TestGpsPostprocess::equalTimesKeepOrderAndRepeatBearing()
{
    Track t = straight(3);
    t[2].time = t[1].time;
    t[2].lat = 48.01; // a different place at the same second
    place(0, t);
    process_gps_data();

    const MovieBlock &b = blocks[0];
    QVERIFY(!(b.integrityFlags & IntegrityUnsorted));
    QCOMPARE(b.lat[2], 48.01);
    // Between points of the same second no distance is counted, even though the places differ, and
    // the bearing of the point before is repeated instead of being computed anew.
    QCOMPARE(b.dist[2], 0.0);
    QCOMPARE(b.bearing[2], b.bearing[1]);
    QVERIFY(b.bearing[1] != 0.0);
}

void TestGpsPostprocess::sortMovesEveryArrayTogether()
{
    // Filled by hand because place would blank the arrays under test. The tens tell the array and
    // the last digit the original index, so a 22 in lon comes from point 2.
    MovieBlock &b = blocks[0];
    const int32_t times[] = {kT0 + 5, kT0 + 3, kT0 + 4, kT0 + 3};
    for (int i = 0; i < 4; ++i) {
        // Every array tagged with the point's original index.
        b.time[i] = times[i];
        b.lat[i] = 10 + i;
        b.lon[i] = 20 + i;
        b.speed[i] = 30 + i;
        b.dist[i] = 40 + i;
        b.cumDist[i] = 50 + i;
        b.bearing[i] = 60 + i;
        b.gforceX[i] = 70 + i;
        b.gforceY[i] = 80 + i;
        b.gforceZ[i] = 90 + i;
        b.alt[i] = 100 + i;
        b.geoidCorrection[i] = 110 + i;
        b.hdop[i] = 120 + i;
        b.sats[i] = 130 + i;
    }
    b.nPoints = 4;
    nBlocks = 1;
    QVERIFY(sort_gps_points(0));

    const int order[] = {1, 3, 2, 0}; // stable: the two kT0 + 3 keep their order
    for (int i = 0; i < 4; ++i) {
        const int k = order[i];
        QCOMPARE(b.time[i], times[k]);
        QCOMPARE(b.lat[i], 10.0 + k);
        QCOMPARE(b.lon[i], 20.0 + k);
        QCOMPARE(b.speed[i], 30.0f + k);
        QCOMPARE(b.dist[i], 40.0 + k);
        QCOMPARE(b.cumDist[i], 50.0 + k);
        QCOMPARE(b.bearing[i], 60.0 + k);
        QCOMPARE(b.gforceX[i], 70.0f + k);
        QCOMPARE(b.gforceY[i], 80.0f + k);
        QCOMPARE(b.gforceZ[i], 90.0f + k);
        QCOMPARE(b.alt[i], 100.0 + k);
        QCOMPARE(b.geoidCorrection[i], 110.0 + k);
        QCOMPARE(b.hdop[i], 120.0f + k);
        QCOMPARE(b.sats[i], 130 + k);
    }
    // The result tells whether anything was moved, so a second call on the same points must give
    // false.
    QVERIFY(!sort_gps_points(0)); // already sorted
    b.nPoints = 1;
    QVERIFY(!sort_gps_points(0));
    // An index outside the table has to be turned down before any block is read.
    QVERIFY(!sort_gps_points(-1));
    QVERIFY(!sort_gps_points(kMaxBlocks));
}

void TestGpsPostprocess::timeLapseFactor_data()
{
    QTest::addColumn<QVector<int>>("offsets");
    QTest::addColumn<int>("factor");

    // Only the last three points count: 2, 12, 22 are 10 s apart, and the 1 s steps at the start
    // do not matter.
    QTest::newRow("10 s apart") << QVector<int>{0, 1, 2, 12, 22} << 10;
    // Factors from 5 to 18 are accepted, both ends included; the rows with 4 and 19 fall back to
    // 1.
    QTest::newRow("5 s apart") << QVector<int>{0, 5, 10} << 5;
    QTest::newRow("18 s apart") << QVector<int>{0, 18, 36} << 18;
    QTest::newRow("4 s apart") << QVector<int>{0, 4, 8} << 1;
    QTest::newRow("19 s apart") << QVector<int>{0, 19, 38} << 1;
    QTest::newRow("10 s then 11 s") << QVector<int>{0, 10, 21} << 1;
    QTest::newRow("two points") << QVector<int>{0, 10} << 1;
    QTest::newRow("decreasing") << QVector<int>{20, 10, 0} << 1;
    // The offset -kT0 makes the middle time exactly 0, which is a bad time.
    QTest::newRow("bad time among the last three") << QVector<int>{0, -kT0, 20} << 1;
}

void TestGpsPostprocess::timeLapseFactor()
{
    QFETCH(QVector<int>, offsets);
    QFETCH(int, factor);

    Track t = straight(offsets.size());
    for (int i = 0; i < int(t.size()); ++i)
        t[i].time = kT0 + offsets[i];
    place(0, t);
    process_gps_data();
    QCOMPARE(blocks[0].timeLapseFactor, factor);
}

void TestGpsPostprocess::frontFillers_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<float>("duration");
    QTest::addColumn<int>("gap"); // seconds lost after the first half of the points
    QTest::addColumn<int>("expectedPoints");

    // Whole seconds count: 60 from 60.9 minus the 50 covered leaves 10 fillers.
    QTest::newRow("50 points, 60.9 s") << 50 << 60.9f << 0 << 60;
    QTest::newRow("50 points, 50.9 s") << 50 << 50.9f << 0 << 50;
    QTest::newRow("50 points, no duration") << 50 << -1.0f << 0 << 50;
    QTest::newRow("50 points, duration no number") << 50 << std::numeric_limits<float>::quiet_NaN() << 0 << 50;
    QTest::newRow("no points, 60 s") << 0 << 60.0f << 0 << 0;
    // 4500 s would call for 510 fillers, but the block takes only as many as fit up to kMaxPoints.
    QTest::newRow("3990 points, 4500 s: up to the capacity") << 3990 << 4500.0f << 0 << kMaxPoints;
    // 1e30 does not fit an int, so the duration has to be limited before it is converted.
    QTest::newRow("full block, huge duration") << kMaxPoints << 1e30f << 0 << kMaxPoints;
    // Seconds missing inside the track are not missing in front of it.
    QTest::newRow("50 points over 60 s, 60.9 s") << 50 << 60.9f << 10 << 50;
    // The last point is at second 49 + 5 = 54, so the track covers 55 s and five fillers remain.
    // With a gap of 10 it covers all 60 and none are needed.
    QTest::newRow("50 points over 55 s, 60.9 s") << 50 << 60.9f << 5 << 55;
}

void TestGpsPostprocess::frontFillers()
{
    QFETCH(int, points);
    QFETCH(float, duration);
    QFETCH(int, gap);
    QFETCH(int, expectedPoints);

    Track t = straight(points);
    for (int i = points / 2; i < points; ++i)
        t[size_t(i)].time += gap;
    place(0, t, duration);
    process_gps_data();

    const MovieBlock &b = blocks[0];
    const int fillers = expectedPoints - points;
    QCOMPARE(b.nPoints, expectedPoints);
    QCOMPARE(bool(b.integrityFlags & IntegrityFrontFiller), fillers > 0);
    // Fillers count back one second each from the first real point: with ten of them, the first is
    // at kT0 - 10 and the last at kT0 - 1.
    for (int j = 0; j < fillers; ++j)
        QCOMPARE(b.time[j], kT0 - (fillers - j));
    // An empty track has no last point, so back() must not be called for it.
    if (points > 0) {
        QCOMPARE(b.time[fillers], kT0);
        QCOMPARE(b.time[b.nPoints - 1], t.back().time);
    }
}

void TestGpsPostprocess::fillersCopyTheFirstPoint()
{
    // Five points in 8 s leave three fillers, so the original first point ends up at index 3.
    place(0, straight(5), 8.0f);
    MovieBlock &b = blocks[0];
    b.gforceX[0] = 0.1f;
    b.gforceY[0] = 0.2f;
    b.gforceZ[0] = 0.9f;
    b.alt[0] = 520.0;
    b.geoidCorrection[0] = 47.5;
    b.hdop[0] = 1.2f;
    b.sats[0] = 9;
    place(1, straight(3, kT0 + 100, 48.1, 11.1), 3.0f);
    process_gps_data();

    QCOMPARE(b.nPoints, 8);
    for (int j = 0; j < 3; ++j) {
        QCOMPARE(b.lat[j], b.lat[3]);
        QCOMPARE(b.lon[j], b.lon[3]);
        QCOMPARE(b.speed[j], b.speed[3]);
        QCOMPARE(b.bearing[j], b.bearing[3]);
        QCOMPARE(b.gforceX[j], 0.1f);
        QCOMPARE(b.gforceY[j], 0.2f);
        QCOMPARE(b.gforceZ[j], 0.9f);
        QCOMPARE(b.alt[j], 520.0);
        QCOMPARE(b.geoidCorrection[j], 47.5);
        QCOMPARE(b.hdop[j], 1.2f);
        QCOMPARE(b.sats[j], 9);
        // Distances are the one thing not copied: the fillers stand still at the start, so both
        // values are 0.
        QCOMPARE(b.dist[j], 0.0);
        QCOMPARE(b.cumDist[j], 0.0);
    }
    QVERIFY(near(b.cumDist[7], b.totalDist));
    QVERIFY(b.totalDist > 0.0);
}

void TestGpsPostprocess::endStampedTimes_data()
{
    QTest::addColumn<bool>("endStamped");
    QTest::addColumn<float>("duration");
    QTest::addColumn<int>("shift");

    // The times are moved back by the whole seconds of the duration, 60 for 60.9. Rows without a
    // usable duration or without the flag must leave them alone.
    QTest::newRow("60.9 s clip") << true << 60.9f << 60;
    QTest::newRow("unknown duration") << true << -1.0f << 0;
    QTest::newRow("duration no number") << true << std::numeric_limits<float>::quiet_NaN() << 0;
    QTest::newRow("under a second") << true << 0.5f << 0;
    QTest::newRow("not end-stamped") << false << 60.9f << 0;
}

void TestGpsPostprocess::endStampedTimes()
{
    QFETCH(bool, endStamped);
    QFETCH(float, duration);
    QFETCH(int, shift);

    const Track t = straight(3);
    place(0, t, duration);
    blocks[0].endStamped = endStamped;
    process_gps_data();
    // Fillers may stand in front; the stored points are the last three.
    const MovieBlock &b = blocks[0];
    // With 60.9 s the three points get 57 fillers in front, so the stored points are addressed
    // from the end.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(b.time[b.nPoints - 3 + i], t[i].time - shift);
}

void TestGpsPostprocess::utcOffsetDuringProcessing_data()
{
    QTest::addColumn<float>("hours");
    QTest::addColumn<int>("seconds");

    // The offset is subtracted: 1.5 h makes the times 5400 s smaller, -2 h makes them 7200 s
    // larger.
    QTest::newRow("1.5 h") << 1.5f << 5400;
    QTest::newRow("-2 h") << -2.0f << -7200;
    QTest::newRow("0.00000005 h") << 0.00000005f << 0;
}

void TestGpsPostprocess::utcOffsetDuringProcessing()
{
    QFETCH(float, hours);
    QFETCH(int, seconds);

    config.utcOffset = hours;
    const Track t = straight(4);
    place(0, t);
    process_gps_data();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(blocks[0].time[i], t[i].time - seconds);
}

void TestGpsPostprocess::shiftGpsTimes_data()
{
    QTest::addColumn<float>("hours");
    QTest::addColumn<int>("seconds");

    QTest::newRow("1.5 h") << 1.5f << 5400;
    QTest::newRow("-9.5 h") << -9.5f << -34200;
    // 0.0001 h is 0.36 s, and the fraction is dropped.
    QTest::newRow("0.0001 h truncates to 0 s") << 0.0001f << 0;
    QTest::newRow("0.00000005 h") << 0.00000005f << 0;
    QTest::newRow("no number") << std::numeric_limits<float>::quiet_NaN() << 0;
}

void TestGpsPostprocess::shiftGpsTimes()
{
    QFETCH(float, hours);
    QFETCH(int, seconds);

    place(0, straight(3));
    place(1, straight(2, kT0 + 100));
    // The marker for a bad time must come through unchanged; shifted, it would no longer be
    // recognised as the marker.
    blocks[1].time[1] = kBadGpsTime;
    shift_gps_times(hours);

    for (int i = 0; i < 3; ++i)
        QCOMPARE(blocks[0].time[i], kT0 + i - seconds);
    QCOMPARE(blocks[1].time[0], kT0 + 100 - seconds);
    QCOMPARE(blocks[1].time[1], kBadGpsTime);
}

void TestGpsPostprocess::gsensorRanges()
{
    // With no data, each maximum stays far below its minimum, so that the first real value would
    // replace both.
    compute_gsensor_ranges();
    for (int axis = 0; axis < 3; ++axis) {
        QCOMPARE(config.gforceMax[axis], -1000000.0f);
        QCOMPARE(config.gforceMin[axis], 1000000.0f);
    }

    const float x[] = {0.1f, -0.4f, 0.3f};
    const float y[] = {-0.2f, 0.5f, 0.0f};
    const float z[] = {1.0f, 0.9f, 1.2f};
    place(0, straight(3));
    blocks[0].hasGforce = true;
    for (int i = 0; i < 3; ++i) {
        blocks[0].gforceX[i] = x[i];
        blocks[0].gforceY[i] = y[i];
        blocks[0].gforceZ[i] = z[i];
    }
    // Values outside the range in a block without G-sensor data, and left over in the
    // arrays of a block without points: neither counts.
    place(1, straight(2));
    blocks[1].gforceX[0] = 9.0f;
    place(2, Track{});
    blocks[2].hasGforce = true;
    blocks[2].gforceZ[0] = -9.0f;
    compute_gsensor_ranges();

    // Minimum and maximum are kept per axis over the three points of block 0 alone. Had block 1 or
    // 2 counted, the x maximum would be 9 or the z minimum -9.
    QCOMPARE(config.gforceMax[0], 0.3f);
    QCOMPARE(config.gforceMin[0], -0.4f);
    QCOMPARE(config.gforceMax[1], 0.5f);
    QCOMPARE(config.gforceMin[1], -0.2f);
    QCOMPARE(config.gforceMax[2], 1.2f);
    QCOMPARE(config.gforceMin[2], 0.9f);
}

void TestGpsPostprocess::damagedCountsStayInsideArrays()
{
    place(0, straight(3));
    // Overwritten after place, so the counts no longer match the three points stored. Processing
    // must bring them back into 0 to kMaxPoints before it uses them as loop limits.
    blocks[0].nPoints = kMaxPoints + 1000;
    place(1, straight(3));
    blocks[1].nPoints = -5;
    process_gps_data();
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
    QCOMPARE(blocks[1].nPoints, 0);
    // A block whose count was cut to 0 still keeps its entry in the list.
    QCOMPARE(nMBlocks, 2);
}

// Creates a main without a GUI application, so the test runs without a display. The moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestGpsPostprocess)
#include "tst_gps_postprocess.moc"
