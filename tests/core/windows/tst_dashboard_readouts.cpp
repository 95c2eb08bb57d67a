// What the dashboard shows, without its window: the speedometer's maximum, the needle glide
// and the vehicle's turns, the accuracy bars, the coordinate read-outs and the image table.

#include "dashboard_readouts.h"
#include "needle_easing.h"

#include <QtTest>

#include <limits>

// Feeds the dashboard's calculations with chosen times and values and checks what would be shown.
// The glide tests pass one NeedleEasingState from call to call: it remembers the last second,
// speed, heading, units and orientation, so the order and the times of the calls decide each
// result. Most start from primed, which makes one call a second before kT0, so that the first tick
// at kT0 opens a new second. The other tests call functions that depend on their arguments alone.
Q_DECLARE_METATYPE(QVector<float>)

namespace {

constexpr qint64 kSecond = 1000;
// A whole second, so kT0 + 999 still belongs to the same second and kT0 + kSecond begins the next.
constexpr qint64 kT0 = 1700000000LL * kSecond;

// The first call of a run sets the "previous" values; the tests start after it.
NeedleEasingState primed(float speed, double heading, int units = 1, int orientation = 0)
{
    NeedleEasingState state;
    bool jump = false;
    // The units and the orientation given here must match those of the test's later calls. A
    // difference counts as a units swap or a new dashboard, and the next tick would not glide
    // normally.
    ease_needle_and_heading(state, kT0 - kSecond, speed, heading, units, orientation, &jump);
    return state;
}

} // namespace

class TstDashboardReadouts : public QObject
{
    Q_OBJECT

private slots:
    void speedometerMaximum_data();
    void speedometerMaximum();
    void needleGlidesOverOneSecond();
    void needleJumpsAfterUnitsSwapOrReset_data();
    void needleJumpsAfterUnitsSwapOrReset();
    void settledMomentShowsAtOnce_data();
    void settledMomentShowsAtOnce();
    void vehicleTurnsTheShortWay_data();
    void vehicleTurnsTheShortWay();
    void vehicleStaysAtWalkingSpeed();
    void newDashboardTurnsByTheWholeHeading();
    void nonFiniteInputsAreIgnored_data();
    void nonFiniteInputsAreIgnored();
    void accuracyBars_data();
    void accuracyBars();
    void coordinateReadouts_data();
    void coordinateReadouts();
    void altitudeInTheUsersUnit();
    void vehicleImageIndexStaysInTheTable_data();
    void vehicleImageIndexStaysInTheTable();
};

void TstDashboardReadouts::speedometerMaximum_data()
{
    QTest::addColumn<bool>("autoSpeedo");
    QTest::addColumn<float>("fastest");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("maximum");
    // The automatic maximum is the next multiple of ten strictly above the fastest speed in the
    // user's unit: 87.3 gives 90, about 54.2 mph gives 60, and exactly 100 gives 110.
    QTest::newRow("87.3 km/h in km/h") << true << 87.3f << 1.0 << 100 << 90;
    QTest::newRow("87.3 km/h in mph") << true << 87.3f << 0.621371 << 100 << 60;
    QTest::newRow("exactly 100 gives 110") << true << 100.0f << 1.0 << 100 << 110;
    QTest::newRow("no fastest speed keeps the last") << true << 0.0f << 1.0 << 100 << 77;
    QTest::newRow("fixed") << false << 87.3f << 1.0 << 180 << 180;
    // A fixed maximum is held within 10 to 300. The automatic one is not bound by 300, as the last
    // row shows, but it stays finite even for an enormous speed.
    QTest::newRow("fixed 0 from a hand-edited store") << false << 87.3f << 1.0 << 0 << 10;
    QTest::newRow("fixed negative") << false << 87.3f << 1.0 << -40 << 10;
    QTest::newRow("fixed beyond 300") << false << 87.3f << 1.0 << 5000 << 300;
    QTest::newRow("absurd fastest speed") << true << 3.0e38f << 1.0 << 100 << 100010;
}

void TstDashboardReadouts::speedometerMaximum()
{
    QFETCH(bool, autoSpeedo);
    QFETCH(float, fastest);
    QFETCH(double, factor);
    QFETCH(int, user);
    QFETCH(int, maximum);
    // 77 stands for the maximum shown last. As it is no multiple of ten, it can only come from
    // being kept.
    QCOMPARE(speedometer_maximum(autoSpeedo, fastest, factor, user, 77), maximum);
}

// Follows the needle tick by tick through one second, then checks that extra ticks and the start
// of the next second do not disturb it.
void TstDashboardReadouts::needleGlidesOverOneSecond()
{
    NeedleEasingState state = primed(50.0f, 0.0);
    bool jump = false;
    QVector<float> shown;
    // Eleven ticks in one second toward 60, then the next second toward 70.
    for (int i = 0; i < 11; ++i)
        shown << ease_needle_and_heading(state, kT0 + i * 90, 60.0f, 0.0, 1, 0, &jump).needleValue;
    // The first tick holds the old speed. After it each tick closes a growing tenth of what is
    // left: 10% of 10 gives 51, 20% of 9 gives 52.8, 30% of 7.2 gives 54.96, until the tenth takes
    // all of the rest and lands on 60.
    const QVector<float> expected{50,       51,        52.8f,      54.96f,     56.976f, 58.488f,
                                  59.3952f, 59.81856f, 59.963712f, 59.996371f, 60};
    QCOMPARE(shown.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(qAbs(shown[i] - expected[i]) < 1e-3f,
                 qPrintable(QStringLiteral("tick %1: %2").arg(i).arg(double(shown[i]))));
    // Later ticks of the same second keep the speed, even when it changes late in the second
    // (a slow playback has more than ten ticks in a second): no overshoot.
    for (int i = 11; i < 20; ++i)
        QCOMPARE(ease_needle_and_heading(state, kT0 + 999, 62.0f, 0.0, 1, 0, &jump).needleValue, 62.0f);
    // A new second holds at first.
    QCOMPARE(ease_needle_and_heading(state, kT0 + kSecond, 70.0f, 0.0, 1, 0, &jump).needleValue, 62.0f);
}

void TstDashboardReadouts::needleJumpsAfterUnitsSwapOrReset_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<bool>("reset");
    QTest::newRow("units swapped") << 0 << false;
    QTest::newRow("needle reset") << 1 << true;
}

// Either a change of units or the jump flag must end the glide, because the old needle value no
// longer fits the scale.
void TstDashboardReadouts::needleJumpsAfterUnitsSwapOrReset()
{
    QFETCH(int, units);
    QFETCH(bool, reset);
    NeedleEasingState state = primed(100.0f, 0.0, 1);
    bool jump = reset;
    // This tick still glides from the old value; the next starts from the raw speed.
    QCOMPARE(ease_needle_and_heading(state, kT0, 62.0f, 0.0, units, 0, &jump).needleValue, 100.0f);
    // The call clears the flag, so one reset causes one jump.
    QCOMPARE(jump, false);
    // A normal glide would stand at 96.2 here, a tenth of the way from 100 to 62.
    QCOMPARE(ease_needle_and_heading(state, kT0 + 100, 62.0f, 0.0, units, 0, &jump).needleValue, 62.0f);
}

void TstDashboardReadouts::settledMomentShowsAtOnce_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<float>("speed");
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("turn");
    // Later in the second of the last tick, and at the first tick of a new second (where a
    // glide holds).
    QTest::newRow("same second, 350 to 10") << 350.0 << kT0 - kSecond + 500 << 40.0f << 10.0 << 20.0;
    QTest::newRow("new second, 10 to 280") << 10.0 << kT0 + 5 * kSecond << 88.0f << 280.0 << -90.0;
    // The needle still goes to 2 at once. Only the vehicle is held back at so low a speed.
    QTest::newRow("standing: the vehicle keeps its heading") << 10.0 << kT0 << 2.0f << 200.0 << 0.0;
}

void TstDashboardReadouts::settledMomentShowsAtOnce()
{
    QFETCH(double, from);
    QFETCH(qint64, at);
    QFETCH(float, speed);
    QFETCH(double, heading);
    QFETCH(double, turn);
    NeedleEasingState state = primed(100.0f, from);
    const NeedleEasingStep step = settle_needle_and_heading(state, at, speed, heading, 1, 0);
    QCOMPARE(step.needleValue, speed);
    // turnAngle counts only when turnBy is set, so a step without a turn is taken as 0.
    QVERIFY2(qAbs((step.turnBy ? double(step.turnAngle) : 0.0) - turn) < 1e-3,
             qPrintable(QString::number(double(step.turnAngle))));
    // The ticks after it glide on from there: nothing left to close.
    bool jump = false;
    // Had settling left the old speed or heading in the state, this tick would move the needle or
    // turn the vehicle again.
    const NeedleEasingStep next = ease_needle_and_heading(state, at + 100, speed, heading, 1, 0, &jump);
    QCOMPARE(next.needleValue, speed);
    QVERIFY(!next.turnBy || qAbs(double(next.turnAngle)) < 1e-3);
}

// The third column is the heading without wrapping at 360, which keeps growing or falling as the
// vehicle turns.
void TstDashboardReadouts::vehicleTurnsTheShortWay_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("unwrapped");
    QTest::newRow("350 to 10 clockwise") << 350.0 << 10.0 << 370.0;
    QTest::newRow("10 to 350 anticlockwise") << 10.0 << 350.0 << -10.0;
    QTest::newRow("90 to 180") << 90.0 << 180.0 << 180.0;
    // After three turns round a roundabout the heading still takes the short way.
    QTest::newRow("after three turns, 2 to 10") << 1082.0 << 10.0 << 1090.0;
    // -718 points to 2 degrees. The short way to 350 is 12 degrees back, hence -730.
    QTest::newRow("after two turns back, -718 to 350") << -718.0 << 350.0 << -730.0;
}

// Adds up the angles of eleven ticks within one second. The sum must equal the whole turn, for
// example 370 - 350 = 20.
void TstDashboardReadouts::vehicleTurnsTheShortWay()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, unwrapped);
    NeedleEasingState state = primed(50.0f, from);
    bool jump = false;
    double total = 0.0;
    // The first tick of the second holds; the tenth after it closes the gap.
    for (int i = 0; i < 11; ++i) {
        const NeedleEasingStep step = ease_needle_and_heading(state, kT0 + i * 90, 50.0f, to, 1, 0, &jump);
        // Also true for the first tick, which holds and so turns by nothing.
        QVERIFY(step.turnBy);
        QVERIFY(!step.turnToHeading);
        total += double(step.turnAngle);
    }
    QCOMPARE(state.previousUnwrappedHeading, unwrapped);
    // The angles are floats, so their sum is compared with a tolerance, while the heading kept in
    // the state is compared directly.
    QVERIFY2(qAbs(total - (unwrapped - from)) < 1e-3, qPrintable(QString::number(total)));
}

// At 3 km/h a new heading of 200 must neither turn the vehicle nor begin a glide in the state,
// which is why the tick count is compared as well.
void TstDashboardReadouts::vehicleStaysAtWalkingSpeed()
{
    NeedleEasingState state = primed(3.0f, 40.0);
    const NeedleEasingState before = state;
    bool jump = false;
    const NeedleEasingStep step = ease_needle_and_heading(state, kT0, 3.0f, 200.0, 1, 0, &jump);
    QVERIFY(!step.turnBy);
    QCOMPARE(state.previousUnwrappedHeading, before.previousUnwrappedHeading);
    QCOMPARE(state.headingTicks, before.headingTicks);
}

// The first call with an empty state has no earlier angle to turn from, so it hands over the full
// heading and shows the speed without a glide. The next call must not repeat the full turn, or the
// heading would be added twice.
void TstDashboardReadouts::newDashboardTurnsByTheWholeHeading()
{
    NeedleEasingState state;
    bool jump = false;
    NeedleEasingStep step = ease_needle_and_heading(state, kT0, 40.0f, 123.0, 1, 1, &jump);
    QVERIFY(step.turnToHeading);
    QCOMPARE(step.heading, 123.0);
    QCOMPARE(step.needleValue, 40.0f);
    step = ease_needle_and_heading(state, kT0 + 100, 40.0f, 123.0, 1, 1, &jump);
    QVERIFY(!step.turnToHeading);
    // The other orientation: a new dashboard, turned by the whole heading again.
    step = ease_needle_and_heading(state, kT0 + 200, 40.0f, 130.0, 1, 0, &jump);
    // The orientation went from 1 to 0 in the middle of a second, and that alone must bring back
    // the full turn.
    QVERIFY(step.turnToHeading);
    QCOMPARE(step.heading, 130.0);
}

void TstDashboardReadouts::nonFiniteInputsAreIgnored_data()
{
    QTest::addColumn<float>("badSpeed");
    QTest::addColumn<double>("badHeading");
    QTest::addColumn<bool>("firstCall");
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const float infF = std::numeric_limits<float>::infinity();
    const double nanD = std::numeric_limits<double>::quiet_NaN();
    const double infD = std::numeric_limits<double>::infinity();
    QTest::newRow("NaN speed") << nanF << 10.0 << false;
    QTest::newRow("infinite speed") << infF << 10.0 << false;
    QTest::newRow("NaN heading") << 50.0f << nanD << false;
    QTest::newRow("minus infinite heading") << 50.0f << -infD << false;
    // Here no good value came before, so there is nothing to fall back on.
    QTest::newRow("both NaN on the run's first call") << nanF << nanD << true;
}

void TstDashboardReadouts::nonFiniteInputsAreIgnored()
{
    // One sample that is no number must not stick in the glide: the needle and the vehicle
    // reach the next good values within a second as always.
    QFETCH(float, badSpeed);
    QFETCH(double, badHeading);
    QFETCH(bool, firstCall);
    NeedleEasingState state;
    bool jump = false;
    double rotation = 0.0; // the vehicle image's rotation, turned as the dashboard turns it
    bool allFinite = true;
    // Applies each step to a running rotation: the full heading on a new dashboard, the small
    // angle otherwise. A NaN added once would stay in the sum for good.
    auto tick = [&](qint64 ms, float speed, double heading) -> float {
        const NeedleEasingStep step = ease_needle_and_heading(state, ms, speed, heading, 1, 0, &jump);
        if (step.turnToHeading)
            rotation += step.heading;
        if (step.turnBy)
            rotation += double(step.turnAngle);
        // Checked at every tick, because a value that is not finite for a moment would not show in
        // the final comparison.
        allFinite = allFinite && qIsFinite(step.needleValue) && qIsFinite(rotation);
        return step.needleValue;
    };
    if (!firstCall)
        tick(kT0 - kSecond, 50.0f, 10.0);
    tick(kT0, badSpeed, badHeading);
    float shown = 0.0f;
    // Uses the second after the bad sample. Its eleventh tick closes the gap completely, so 60 and
    // 90 degrees must be reached.
    for (int i = 0; i < 11; ++i)
        shown = tick(kT0 + kSecond + i * 90, 60.0f, 90.0);
    QVERIFY(allFinite);
    QCOMPARE(shown, 60.0f);
    QVERIFY2(qAbs(rotation - 90.0) < 1e-3, qPrintable(QString::number(rotation)));
}

// A value equal to a limit already belongs to the worse level: 1.5 shows four bars and 5.0 only
// one. A negative HDOP means no data and has an image of its own.
void TstDashboardReadouts::accuracyBars_data()
{
    QTest::addColumn<float>("hdop");
    QTest::addColumn<QString>("image");
    QTest::newRow("no data") << -1.0f << ":/images/meter-0.png";
    QTest::newRow("0") << 0.0f << ":/images/meter-5.png";
    QTest::newRow("equal to hdop0") << 1.5f << ":/images/meter-4.png";
    QTest::newRow("1.9") << 1.9f << ":/images/meter-4.png";
    QTest::newRow("equal to hdop1") << 2.0f << ":/images/meter-3.png";
    QTest::newRow("equal to hdop2") << 3.5f << ":/images/meter-2.png";
    QTest::newRow("equal to hdop3") << 5.0f << ":/images/meter-1.png";
    QTest::newRow("99") << 99.0f << ":/images/meter-1.png";
}

void TstDashboardReadouts::accuracyBars()
{
    QFETCH(float, hdop);
    QFETCH(QString, image);
    QCOMPARE(gps_accuracy_image(hdop, 1.5f, 2.0f, 3.5f, 5.0f), image);
}

// One value goes through both the latitude and the longitude text. The sign turns into the letter,
// the digits never carry a minus, and 0 counts as north and east.
void TstDashboardReadouts::coordinateReadouts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("latDigits");
    QTest::addColumn<QString>("latLetter");
    QTest::addColumn<QString>("lonLetter");
    QTest::newRow("-33.5") << -33.5 << "33.500000"
                           << "S"
                           << "W";
    QTest::newRow("0") << 0.0 << "0.000000"
                       << "N"
                       << "E";
    // Larger than any latitude, yet the latitude text only formats it and does not reject it.
    QTest::newRow("122.02955") << 122.02955 << "122.029550"
                               << "N"
                               << "E";
}

void TstDashboardReadouts::coordinateReadouts()
{
    QFETCH(double, value);
    QFETCH(QString, latDigits);
    QFETCH(QString, latLetter);
    QFETCH(QString, lonLetter);
    QCOMPARE(latitude_text(value).digits, latDigits);
    QCOMPARE(latitude_text(value).hemisphere, latLetter);
    QCOMPARE(longitude_text(value).digits, latDigits);
    QCOMPARE(longitude_text(value).hemisphere, lonLetter);
}

void TstDashboardReadouts::altitudeInTheUsersUnit()
{
    // 100 m are about 328.08 ft. Fractions are cut, as 100.9 m shows.
    QCOMPARE(altitude_display(100.0, 0), 328);
    QCOMPARE(altitude_display(100.9, 1), 100);
    // Limited before the conversion, since turning a double that does not fit into an int is
    // undefined.
    QCOMPARE(altitude_display(1e300, 1), 1000000000);
}

void TstDashboardReadouts::vehicleImageIndexStaysInTheTable_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("next");
    QTest::newRow("first") << 0 << 0 << 1;
    QTest::newRow("last wraps") << 23 << 23 << 0;
    QTest::newRow("24, past the table") << 24 << 0 << 1;
    // The index is brought into the table before it moves on, so -3 leads to 1 and not to -2.
    QTest::newRow("negative") << -3 << 0 << 1;
}

void TstDashboardReadouts::vehicleImageIndexStaysInTheTable()
{
    QFETCH(int, stored);
    QFETCH(int, used);
    QFETCH(int, next);
    // The rows with 23 and 24 test the table's end only while it has 24 images. When its size
    // changes, they must change too.
    QCOMPARE(vehicleImages.size(), 24);
    QCOMPARE(clamp_vehicle_image_index(stored), used);
    QCOMPARE(next_vehicle_image_index(stored), next);
}

QTEST_GUILESS_MAIN(TstDashboardReadouts)
#include "tst_dashboard_readouts.moc"
