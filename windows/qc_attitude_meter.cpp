/*
 * Paints an artificial horizon as one disc split into sky and ground, with a pitch ladder, a fixed
 * aircraft symbol and roll marks on top. The setters store an angle and ask for a repaint, and
 * draw() works out all the geometry again from those two values. Pitch moves the horizon point h
 * straight up or down, and roll tilts the line through it. The painting order matters, since later
 * layers cover earlier ones.
 */
#include "qc_gauge_items.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

QcAttitudeMeter::QcAttitudeMeter(QObject *parent) : QcItem(parent)
{
    setPosition(50);
}

void QcAttitudeMeter::setCurrentPitch(float pitch)
{
    // Kept negated, so a positive pitch lowers the horizon on screen.
    mPitch = -pitch;
    update();
}

void QcAttitudeMeter::setCurrentRoll(float roll)
{
    mRoll = roll;
    update();
}

void QcAttitudeMeter::draw(QPainter *painter)
{
    resetRect();
    const QRectF a = adjustRect(position());
    // R is the dial's radius and follows position(); r belongs to the whole gauge square, so most
    // of the aircraft symbol keeps its size when the position changes.
    const float R = getRadius(a);
    const float r = getRadius(rect());
    const QPointF c = rect().center();
    // Pitch 10 is stored as -10 and gives -0.135 R, which puts h 0.135 R below the centre.
    const float offset = mPitch * R * (mPitch >= 0.0f ? 0.015f : 0.0135f);

    // The horizon: where the line through the raised centre, tilted by the roll, leaves the
    // dial toward the left, solved on the circle itself. (The first point of a wedge cut from
    // the disc is a corner of the cut, which lies on the circle only when the centre is not
    // raised.)
    const QPointF h(c.x(), c.y() - double(offset));
    // This value stays when the line is practically vertical or misses the dial; both spans below
    // are then 180 degrees, an even split.
    float horizon = mRoll;
    QPointF toward = getPoint(mRoll, a) - c;
    if (std::abs(toward.x()) > 1e-6) {
        if (toward.x() > 0)
            toward = -toward;
        const double length = std::hypot(toward.x(), toward.y());
        const QPointF d = toward / length;
        // |h + t d - c| = radius of the dial, for the t > 0 ahead of h.
        const QPointF v = h - c;
        const double b = v.x() * d.x() + v.y() * d.y();
        const double rest = b * b - (v.x() * v.x() + v.y() * v.y()) + double(R) * double(R);
        if (rest >= 0.0) {
            // With h inside the dial the two roots have opposite signs, and this is the positive
            // one, ahead of h toward the left.
            const double t = -b + std::sqrt(rest);
            horizon = getAngle(h + t * d, a);
        }
    }

    painter->setPen(Qt::NoPen);
    QColor sky = Qt::blue;
    sky.setAlphaF(0.5);
    QColor deepSky = Qt::darkBlue;
    deepSky.setAlphaF(0.5);
    QLinearGradient skyGradient(a.topLeft(), a.bottomRight());
    skyGradient.setColorAt(0, sky);
    skyGradient.setColorAt(0.8, deepSky);
    painter->setBrush(skyGradient);
    // Qt counts sixteenths of a degree counterclockwise from the right, hence 180 minus the gauge
    // angle. With roll 0 and horizon 10 the sky spans -160 degrees and the ground 200 from the
    // same starting point, so together they fill the disc.
    painter->drawChord(a, int((180.0f - horizon) * 16.0f), int((2 * horizon - 2 * mRoll - 180.0f) * 16.0f));
    QLinearGradient groundGradient(a.topLeft(), a.bottomRight());
    groundGradient.setColorAt(0, QColor(139, 119, 118));
    groundGradient.setColorAt(0.8, QColor(139, 119, 101));
    painter->setBrush(groundGradient);
    painter->drawChord(a, int(-(horizon + 180.0f) * 16.0f), int((2 * horizon - 2 * mRoll + 180.0f) * 16.0f));

    // Pitch ladder.
    painter->save();
    painter->translate(h);
    painter->rotate(double(mRoll));
    painter->setPen(QPen(Qt::white, double(R / 40.0f)));
    QFont font = gauge_font(QString::fromLatin1(kGaugeFontFamily));
    font.setBold(true);
    if (0.08 * double(R) > 0.0)
        font.setPointSizeF(0.08 * double(R));
    painter->setFont(font);
    for (int p = -30; p <= 30; p += 10) {
        const double half = 0.01 * double(R) * std::abs(p);
        // Rungs lie R / 7 apart per ten degrees, in coordinates already moved to h and rolled.
        const double y = p * double(R) / 70.0;
        painter->drawLine(QPointF(-half, y), QPointF(half, y));
        if (p == 0)
            continue;
        const QString text = QString::number(std::abs(p));
        const QSizeF size = QFontMetricsF(font).size(Qt::TextSingleLine, text);
        for (double x : {-half - 0.1 * double(R), half + 0.1 * double(R)})
            painter->drawText(QRectF(x - size.width() / 2, y - size.height() / 2, size.width(), size.height()),
                              Qt::AlignCenter, text);
    }
    painter->restore();

    // The fixed aircraft symbol.
    const double rr = double(r);
    painter->setPen(QPen(Qt::gray, 0.15 * rr / 4));
    painter->setBrush(Qt::NoBrush);
    painter->drawArc(QRectF(c.x() - 0.15 * rr, c.y() - 0.15 * rr, 0.3 * rr, 0.3 * rr), 0, -180 * 16);
    painter->drawLine(QPointF(c.x() - 0.3 * rr, c.y()), QPointF(c.x() - 0.15 * rr, c.y()));
    painter->drawLine(QPointF(c.x() + 0.15 * rr, c.y()), QPointF(c.x() + 0.3 * rr, c.y()));
    painter->setBrush(Qt::gray);
    painter->drawEllipse(c, 0.02 * rr, 0.02 * rr);
    painter->drawLine(QPointF(c.x(), c.y() + 0.15 * rr), QPointF(c.x(), c.y() + 0.6 * rr));
    const double RR = double(R);
    QPolygonF stand;
    // The lower corners are the cosine and sine of 70 degrees times R, so they meet the ends of
    // the chord that fills the bottom of the dial.
    stand << QPointF(c.x() - 0.15 * rr, c.y() + 0.6 * rr) << QPointF(c.x() - 0.3420201 * RR, c.y() + 0.9396926 * RR)
          << QPointF(c.x() + 0.3420201 * RR, c.y() + 0.9396926 * RR)
          << QPointF(c.x() + 0.15 * rr, c.y() + 0.6 * rr);
    painter->setPen(QPen(Qt::gray));
    painter->drawPolygon(stand);
    painter->drawChord(a, -70 * 16, -40 * 16);

    // Roll scale.
    const auto rollMarks = [&](std::initializer_list<int> degrees, const QPen &pen) {
        painter->setPen(pen);
        for (int deg : degrees) {
            const QPointF edge = getPoint(float(deg), a);
            // Each mark runs from the rim a tenth of the way to the centre.
            painter->drawLine(edge, QLineF(edge, c).pointAt(0.1));
        }
    };
    rollMarks({60, 70, 80, 100, 110, 120}, QPen(Qt::white));
    rollMarks({0, 90, 180, 30, 150}, QPen(Qt::white, RR / 30.0));
}
