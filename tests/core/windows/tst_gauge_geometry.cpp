// The gauge arithmetic: squares, circles at a percentage of the radius, gauge degrees, the
// value-to-degree map and the marks and numbers a scale gets.

#include "gauge_geometry.h"

#include <QtTest>

// Checks the dial arithmetic without opening a window, with tables of hand-computed values. Apart
// from the colour band test, each test slot has a partner ending in _data that fills a table, and
// the slot then runs once per row. The rows fix the conventions: degrees run from -45 at the lower
// left, over 90 at the top, to 225 at the lower right. Tests share no state, so their order does
// not matter.
Q_DECLARE_METATYPE(QVector<float>)

class TstGaugeGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two slots by name: the one ending in _data is not run as a test but
    // supplies the rows, so both must be renamed together.
    void squareCentredInWidget_data();
    void squareCentredInWidget();
    void adjustedRectIsPercentOfRadius_data();
    void adjustedRectIsPercentOfRadius();
    void pointsAndAnglesOnTheDial_data();
    void pointsAndAnglesOnTheDial();
    void valuesMapLinearlyOntoDegrees_data();
    void valuesMapLinearlyOntoDegrees();
    void positionsAreClamped_data();
    void positionsAreClamped();
    void scaleMarksAndNumbers_data();
    void scaleMarksAndNumbers();
    void numberTexts_data();
    void numberTexts();
    void colourBandsLaidEndToEnd();
};

void TstGaugeGeometry::squareCentredInWidget_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QRectF>("square");
    // The shorter side gives the size, and the centre falls on whole pixels: (149, 99) here, so
    // the left edge is 149 - 100 = 49 and the top 99 - 100 = -1.
    QTest::newRow("300x200") << 300 << 200 << QRectF(49, -1, 200, 200);
    QTest::newRow("200x300") << 200 << 300 << QRectF(-1, 49, 200, 200);
    // An odd side has a middle pixel, 50, and 50 - 50.5 gives the half-pixel corner.
    QTest::newRow("odd 101x101") << 101 << 101 << QRectF(-0.5, -0.5, 101, 101);
    QTest::newRow("empty") << 0 << 0 << QRectF(0, 0, 0, 0);
}

void TstGaugeGeometry::squareCentredInWidget()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QRectF, square);
    QCOMPARE(gauge_square(w, h), square);
}

void TstGaugeGeometry::adjustedRectIsPercentOfRadius_data()
{
    // Column types must match the row values and the QFETCH types exactly, hence the f suffixes: a
    // plain 50.0 would be a double and fail.
    QTest::addColumn<float>("position");
    QTest::addColumn<QRectF>("adjusted");
    QTest::newRow("50") << 50.0f << QRectF(99, 49, 100, 100);
    QTest::newRow("100") << 100.0f << QRectF(49, -1, 200, 200);
    // Zero percent shrinks to the centre point, not to an empty rectangle at the origin.
    QTest::newRow("0") << 0.0f << QRectF(149, 99, 0, 0);
    // The radius is 100, so 88 percent is 88 pixels: 149 - 88 = 61, 99 - 88 = 11, and the width is
    // 176.
    QTest::newRow("88") << 88.0f << QRectF(61, 11, 176, 176);
}

void TstGaugeGeometry::adjustedRectIsPercentOfRadius()
{
    QFETCH(float, position);
    QFETCH(QRectF, adjusted);
    const QRectF square = gauge_square(300, 200);
    const QRectF got = gauge_adjusted_rect(square, position);
    QCOMPARE(got, adjusted);
    QCOMPARE(gauge_radius(got), float(adjusted.width() / 2));
}

void TstGaugeGeometry::pointsAndAnglesOnTheDial_data()
{
    QTest::addColumn<float>("deg");
    QTest::addColumn<QPointF>("point");
    // Square (0, 0, 200, 200): centre (100, 100), radius 100.
    QTest::newRow("0 left") << 0.0f << QPointF(0, 100);
    QTest::newRow("90 up") << 90.0f << QPointF(100, 0);
    QTest::newRow("180 right") << 180.0f << QPointF(200, 100);
    // Screen y grows downward, so a negative angle lies below the centre; 100 * cos 45° = 70.7107.
    QTest::newRow("-45 lower left") << -45.0f << QPointF(100 - 70.7107, 100 + 70.7107);
    QTest::newRow("225 lower right") << 225.0f << QPointF(100 + 70.7107, 100 + 70.7107);
}

void TstGaugeGeometry::pointsAndAnglesOnTheDial()
{
    QFETCH(float, deg);
    QFETCH(QPointF, point);
    const QRectF square(0, 0, 200, 200);
    const QPointF got = gauge_point(deg, square);
    // The expected points are typed to four decimals, so they are compared with a tolerance.
    QVERIFY2(qAbs(got.x() - point.x()) < 1e-3 && qAbs(got.y() - point.y()) < 1e-3,
             qPrintable(QStringLiteral("%1, %2").arg(got.x()).arg(got.y())));
    // The inverse gives the angle back, within one turn.
    float back = gauge_angle(got, square);
    // Adding 720 keeps the dividend positive. If -45 came back as 315, 315 + 45 + 720 = 1080
    // leaves 0. A result slightly too low leaves almost 360, which the second half of the check
    // accepts.
    const float diff = std::fmod(back - deg + 720.0f, 360.0f);
    QVERIFY2(diff < 1e-3f || diff > 360.0f - 1e-3f, qPrintable(QString::number(double(back))));
}

void TstGaugeGeometry::valuesMapLinearlyOntoDegrees_data()
{
    QTest::addColumn<float>("minValue");
    QTest::addColumn<float>("maxValue");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("degree");
    QTest::newRow("0 of 100") << 0.0f << 100.0f << 0.0f << -45.0f;
    QTest::newRow("50 of 100 straight up") << 0.0f << 100.0f << 50.0f << 90.0f;
    QTest::newRow("100 of 100") << 0.0f << 100.0f << 100.0f << 225.0f;
    // The 270 degree sweep carries on past the end: -45 + 1.2 * 270 = 279.
    QTest::newRow("beyond the range, not clamped") << 0.0f << 100.0f << 120.0f << 279.0f;
    QTest::newRow("60 of 60") << 0.0f << 60.0f << 60.0f << 225.0f;
    // The minimum is subtracted first: (70 - 20) / 100 is half the sweep, so 90.
    QTest::newRow("offset range") << 20.0f << 120.0f << 70.0f << 90.0f;
}

void TstGaugeGeometry::valuesMapLinearlyOntoDegrees()
{
    QFETCH(float, minValue);
    QFETCH(float, maxValue);
    QFETCH(float, value);
    QFETCH(float, degree);
    GaugeScale scale;
    scale.minValue = minValue;
    scale.maxValue = maxValue;
    QCOMPARE(scale.degree_of(value), degree);
}

void TstGaugeGeometry::positionsAreClamped_data()
{
    QTest::addColumn<float>("given");
    QTest::addColumn<float>("kept");
    QTest::newRow("150") << 150.0f << 100.0f;
    QTest::newRow("-5") << -5.0f << 0.0f;
    QTest::newRow("55") << 55.0f << 55.0f;
}

void TstGaugeGeometry::positionsAreClamped()
{
    QFETCH(float, given);
    QFETCH(float, kept);
    // Unlike values on the scale, positions are percentages held within 0 to 100.
    QCOMPARE(clamp_gauge_position(given), kept);
}

void TstGaugeGeometry::scaleMarksAndNumbers_data()
{
    QTest::addColumn<float>("maxValue");
    QTest::addColumn<float>("step");
    QTest::addColumn<int>("marks");
    QTest::addColumn<QVector<float>>("firstNumbers");
    QTest::addColumn<int>("numbers");
    // Both ends get a mark, so ten steps make eleven.
    QTest::newRow("0..100 by 10") << 100.0f << 10.0f << 11 << QVector<float>{0, 10, 20} << 11;
    QTest::newRow("0..200 by 10: 20 steps, every number")
        << 200.0f << 10.0f << 21 << QVector<float>{0, 10, 20} << 21;
    // Thirty steps keep all 31 marks, but the numbers go up by 20, which gives 16.
    QTest::newRow("0..300 by 10: every second number") << 300.0f << 10.0f << 31 << QVector<float>{0, 20, 40} << 16;
    QTest::newRow("0..60 by 10") << 60.0f << 10.0f << 7 << QVector<float>{0, 10, 20} << 7;
    // A step that does not advance would loop for ever.
    QTest::newRow("step 0 draws nothing") << 100.0f << 0.0f << 0 << QVector<float>{} << 0;
    QTest::newRow("negative step draws nothing") << 100.0f << -10.0f << 0 << QVector<float>{} << 0;
    // Near 100, neighbouring floats are about 7.6e-6 apart, so adding 1e-7 changes nothing.
    QTest::newRow("step too small to advance") << 100.0f << 1e-7f << 0 << QVector<float>{} << 0;
    // Every ordered comparison with NaN is false, so a check for step <= 0 alone would let it
    // through.
    QTest::newRow("not a number") << 100.0f << std::numeric_limits<float>::quiet_NaN() << 0 << QVector<float>{} << 0;
}

void TstGaugeGeometry::scaleMarksAndNumbers()
{
    QFETCH(float, maxValue);
    QFETCH(float, step);
    QFETCH(int, marks);
    QFETCH(QVector<float>, firstNumbers);
    QFETCH(int, numbers);
    GaugeScale scale;
    scale.maxValue = maxValue;
    QCOMPARE(gauge_scale_steps(scale, step).size(), marks);
    const QVector<float> labels = gauge_value_labels(scale, step);
    QCOMPARE(labels.size(), numbers);
    QCOMPARE(labels.mid(0, firstNumbers.size()), firstNumbers);
    // last() must not be called on an empty vector, which the rejected steps give.
    if (numbers > 0)
        QCOMPARE(labels.last(), maxValue);
}

void TstGaugeGeometry::numberTexts_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("scale");
    // The needle text is rounded to a whole number, while the scale text keeps the fraction.
    QTest::newRow("57.6") << 57.6f << "58"
                          << "57.6";
    QTest::newRow("0.4") << 0.4f << "0"
                         << "0.4";
    QTest::newRow("0") << 0.0f << "0"
                       << "0";
    QTest::newRow("120") << 120.0f << "120"
                         << "120";
    // Seven digits exceed the six significant ones of the scale text, which turns to exponent
    // form; the needle text stays whole.
    QTest::newRow("1234567") << 1234567.0f << "1234567"
                             << "1.23457e+06";
}

void TstGaugeGeometry::numberTexts()
{
    QFETCH(float, value);
    QFETCH(QString, needle);
    QFETCH(QString, scale);
    QCOMPARE(needle_label_text(value), needle);
    QCOMPARE(gauge_value_text(value), scale);
}

void TstGaugeGeometry::colourBandsLaidEndToEnd()
{
    // The list holds the upper end of each band. On the default scale 60 lies at -45 + 0.6 * 270 =
    // 117 and 80 at 171.
    const QVector<BandArc> arcs = gauge_band_arcs(GaugeScale(), {60, 80, 100});
    QCOMPARE(arcs.size(), 3);
    QCOMPARE(arcs[0].start, -45.0f);
    // An arc stores its sweep, not its end: the first is 162 degrees long.
    QCOMPARE(arcs[0].start + arcs[0].sweep, 117.0f);
    QCOMPARE(arcs[1].start, 117.0f);
    QCOMPARE(arcs[1].start + arcs[1].sweep, 171.0f);
    QCOMPARE(arcs[2].start + arcs[2].sweep, 225.0f);
}

QTEST_GUILESS_MAIN(TstGaugeGeometry)
#include "tst_gauge_geometry.moc"
