// The gauge toolkit in a widget: factories, ownership, range errors, the needle and its
// label, and what a painted gauge looks like.

#include "qc_gauge_items.h"

#include <QImage>
#include <QPointer>
#include <QtTest>

#include <cmath>

namespace {

bool reddish(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// The point at the given share of the needle's length toward the value's degree, in a
// 200 x 200 gauge (square (-1, -1, 200, 200), centre (99, 99)).
QPoint along_needle(float degree, float radius)
{
    return gauge_point(degree, QRectF(99 - radius, 99 - radius, 2 * radius, 2 * radius)).toPoint();
}

} // namespace

class TstQcGauge : public QObject
{
    Q_OBJECT

private slots:
    void factoriesClampPositionsAndKeepOrder();
    void removedItemsStayChildrenUntilTheWidgetGoes();
    void rangeSettersRefuseEmptyRanges();
    void needleClampsAndWritesItsLabel_data();
    void needleClampsAndWritesItsLabel();
    void paintedNeedleAtZeroAndAtMaximum_data();
    void paintedNeedleAtZeroAndAtMaximum();
    void labelIsCentredBelowTheHub();
    void labelKeepsClearOfOtherLetters();
    void attitudeHorizonFollowsPitchAndRoll_data();
    void attitudeHorizonFollowsPitchAndRoll();
};

void TstQcGauge::factoriesClampPositionsAndKeepOrder()
{
    QcGaugeWidget gauge;
    QCOMPARE(gauge.minimumSize(), QSize(50, 50));
    QcArcItem *high = gauge.addArc(150);
    QcArcItem *low = gauge.addArc(-5);
    QcBackgroundItem *background = gauge.addBackground(99);
    QCOMPARE(high->position(), 100.0f);
    QCOMPARE(low->position(), 0.0f);
    QCOMPARE(background->position(), 99.0f);
    QCOMPARE(gauge.items(), (QList<QcItem *>{high, low, background}));
    QCOMPARE(high->parent(), &gauge);
    QCOMPARE(high->type(), 50);
    // Each constructor has its own default position; the factory's wins.
    QCOMPARE(QcGlassItem().position(), 88.0f);
    QCOMPARE(QcDegreesItem().position(), 90.0f);
    QCOMPARE(QcValuesItem().position(), 70.0f);
}

void TstQcGauge::removedItemsStayChildrenUntilTheWidgetGoes()
{
    QPointer<QcNeedleItem> needle;
    {
        QcGaugeWidget gauge;
        needle = gauge.addNeedle(60);
        gauge.addLabel(50);
        gauge.removeItem(needle);
        QCOMPARE(gauge.items().size(), 1);
        QVERIFY(needle);
        QCOMPARE(needle->parent(), &gauge);
    }
    QVERIFY(!needle);
}

void TstQcGauge::rangeSettersRefuseEmptyRanges()
{
    QcGaugeWidget gauge;
    QcNeedleItem *needle = gauge.addNeedle(60);
    bool thrown = false;
    try {
        needle->setValueRange(10, 10);
    } catch (QcItem::Error e) {
        thrown = e == QcItem::InvalidValueRange;
    }
    QVERIFY(thrown);
    thrown = false;
    try {
        needle->setMinDegree(300);
    } catch (QcItem::Error e) {
        thrown = e == QcItem::InvalidDegreeRange;
    }
    QVERIFY(thrown);
    // The stored ranges are unchanged.
    QCOMPARE(needle->minValue(), 0.0f);
    QCOMPARE(needle->maxValue(), 100.0f);
    QCOMPARE(needle->minDegree(), -45.0f);
}

void TstQcGauge::needleClampsAndWritesItsLabel_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("kept");
    QTest::addColumn<QString>("label");
    QTest::newRow("57.6") << 57.6f << 57.6f << "58";
    QTest::newRow("0.4") << 0.4f << 0.4f << "0";
    QTest::newRow("below") << -12.0f << 0.0f << "0";
    QTest::newRow("above") << 190.0f << 120.0f << "120";
}

void TstQcGauge::needleClampsAndWritesItsLabel()
{
    QFETCH(float, value);
    QFETCH(float, kept);
    QFETCH(QString, label);
    QcGaugeWidget gauge;
    QcLabelItem *text = gauge.addLabel(60);
    QcNeedleItem *needle = gauge.addNeedle(60);
    needle->setLabel(text);
    needle->setValueRange(0, 120);
    needle->setCurrentValue(value);
    QCOMPARE(needle->currentValue(), kept);
    QCOMPARE(text->text(), label);
}

void TstQcGauge::paintedNeedleAtZeroAndAtMaximum_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("degree");
    QTest::addColumn<float>("otherDegree");
    QTest::newRow("0: lower left") << 0.0f << -45.0f << 225.0f;
    QTest::newRow("maximum: lower right") << 140.0f << 225.0f << -45.0f;
    QTest::newRow("half: straight up") << 70.0f << 90.0f << -45.0f;
}

void TstQcGauge::paintedNeedleAtZeroAndAtMaximum()
{
    QFETCH(float, value);
    QFETCH(float, degree);
    QFETCH(float, otherDegree);
    QcGaugeWidget gauge;
    gauge.resize(200, 200);
    gauge.addBackground(100);
    // Marks and numbers whose step cannot advance draw nothing rather than loop.
    gauge.addDegrees(80)->setStep(0);
    gauge.addValues(70)->setStep(-1);
    QcNeedleItem *needle = gauge.addNeedle(90);
    needle->setColor(Qt::red);
    needle->setValueRange(0, 140);
    needle->setCurrentValue(value);
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    gauge.render(&image);
    for (float radius : {20.0f, 45.0f, 65.0f}) {
        QVERIFY2(reddish(image.pixel(along_needle(degree, radius))), qPrintable(QString::number(double(radius))));
        QVERIFY(!reddish(image.pixel(along_needle(otherDegree, radius))));
    }
    // Beyond the tip the background shows.
    QVERIFY(!reddish(image.pixel(along_needle(degree, 95.0f))));
}

void TstQcGauge::labelIsCentredBelowTheHub()
{
    QcGaugeWidget gauge;
    gauge.resize(200, 200);
    QcLabelItem *label = gauge.addLabel(60);
    label->setText(QStringLiteral("88"));
    QImage image(200, 200, QImage::Format_ARGB32);
    gauge.render(&image);
    const QRectF drawn = label->lastTextRect();
    QVERIFY(!drawn.isEmpty());
    // Angle 270: straight down, 60 % of the radius below the centre (99, 99).
    QVERIFY2(qAbs(drawn.center().x() - 99) < 3 && qAbs(drawn.center().y() - 159) < 3,
             qPrintable(QStringLiteral("%1 %2").arg(drawn.center().x()).arg(drawn.center().y())));
    QCOMPARE(label->fontFamily(), QStringLiteral("Meiryo UI"));
}

// A label that keeps clear of another gets smaller until their letters lie apart, sized for
// its widest text whatever it shows; two that keep clear of each other do not ask forever.
void TstQcGauge::labelKeepsClearOfOtherLetters()
{
    QcGaugeWidget gauge;
    gauge.resize(200, 200);
    QcLabelItem *upper = gauge.addLabel(35);
    upper->setText(QStringLiteral("12.35 km"));
    upper->setFontSize(0.6f);
    QcLabelItem *number = gauge.addLabel(60);
    number->setText(QStringLiteral("7"));
    number->setFontSize(2.0f);
    const QRectF alone = number->textRects().value(0);
    QVERIFY(alone.intersects(upper->textRects().value(0)));

    number->keepClearOf({upper});
    const QRectF apart = number->textRects().value(0);
    QVERIFY(!apart.isEmpty());
    QVERIFY(!apart.intersects(upper->textRects().value(0)));
    QVERIFY(apart.height() < alone.height());
    // Sized for its widest text, a single digit is as high as three, where alone it would
    // be higher (three digits reach the scale's numbers beside it).
    QcValuesItem *side = gauge.addValues(80);
    side->setValueRange(0, 190);
    number->keepClearOf({upper, side});
    number->setText(QStringLiteral("8"));
    const QRectF free = number->textRects().value(0);
    number->setWidestText(QStringLiteral("188"));
    const QRectF sized = number->textRects().value(0);
    QVERIFY(sized.height() < free.height());
    number->setText(QStringLiteral("188"));
    const QRectF three = number->textRects().value(0);
    QCOMPARE(three.height(), sized.height());
    for (const QRectF &other : side->textRects() + upper->textRects())
        QVERIFY(!three.intersects(other));

    upper->keepClearOf({number});
    QImage image(200, 200, QImage::Format_ARGB32);
    gauge.render(&image);
    QVERIFY(!number->textRects().value(0).intersects(upper->textRects().value(0)));
}

void TstQcGauge::attitudeHorizonFollowsPitchAndRoll_data()
{
    QTest::addColumn<float>("pitch");
    QTest::addColumn<float>("roll");
    QTest::newRow("level") << 0.0f << 0.0f;
    QTest::newRow("nose up") << 15.0f << 0.0f;
    QTest::newRow("nose down") << -15.0f << 0.0f;
    QTest::newRow("nose up, banked") << 10.0f << 20.0f;
    QTest::newRow("nose down, banked the other way") << -20.0f << -25.0f;
}

void TstQcGauge::attitudeHorizonFollowsPitchAndRoll()
{
    // Sky above the horizon line, ground below it, on both sides of the dial, the line
    // running through the centre raised by the pitch and tilted by the roll.
    QFETCH(float, pitch);
    QFETCH(float, roll);
    QcGaugeWidget gauge;
    gauge.resize(400, 400);
    QcAttitudeMeter *meter = gauge.addAttitudeMeter(50);
    meter->setCurrentPitch(pitch);
    meter->setCurrentRoll(roll);
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    gauge.render(&image);
    // The square is (-1, -1, 400, 400): centre (199, 199); the dial's radius R is 100.
    const double R = 100.0;
    const double stored = -double(pitch);
    const double offset = stored * R * (stored >= 0 ? 0.015 : 0.0135);
    const QPointF h(199.0, 199.0 - offset);
    const double a = double(roll) * M_PI / 180.0;
    const QPointF along(-std::cos(a), -std::sin(a));
    const QPointF up(std::sin(a), -std::cos(a));
    for (double side : {-0.75, 0.75}) {
        const QPointF onLine = h + side * R * along;
        const QRgb sky = image.pixel((onLine + 0.1 * R * up).toPoint());
        const QRgb ground = image.pixel((onLine - 0.1 * R * up).toPoint());
        QVERIFY2(qBlue(sky) > qRed(sky) + 30,
                 qPrintable(QStringLiteral("sky %1 at side %2").arg(sky, 0, 16).arg(side)));
        QVERIFY2(qRed(ground) > qBlue(ground) + 10,
                 qPrintable(QStringLiteral("ground %1 at side %2").arg(ground, 0, 16).arg(side)));
    }
}

QTEST_MAIN(TstQcGauge)
#include "tst_qc_gauge.moc"
