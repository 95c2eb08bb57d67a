/*
 * Draws a gauge needle as a kite turned to the current value, and hands each new value as text to
 * a label if one is set.
 */
#include "qc_gauge_items.h"

#include <QPainter>
#include <QPolygonF>

QcNeedleItem::QcNeedleItem(QObject *parent) : QcScaleItem(parent)
{
    setPosition(50);
}

void QcNeedleItem::draw(QPainter *painter)
{
    // Refreshes the square that adjustRect() scales, so the needle follows a resized widget.
    resetRect();
    const float rho = getRadius(adjustRect(position()));
    const double p = double(rho);
    painter->save();
    painter->translate(rect().center());
    // Turns local +y toward the value's point on the dial.
    painter->rotate(double(getDegFromValue(mCurrentValue) + 90.0f));
    painter->setBrush(mColor);
    painter->setPen(Qt::NoPen);
    // A kite from the hub to the tip.
    QPolygonF needle;
    // With p = 150 the shoulders lie at (-10, 10) and (10, 10), the tip at (0, 150).
    needle << QPointF(0, 0) << QPointF(-p / 15, p / 15) << QPointF(0, p) << QPointF(p / 15, p / 15);
    painter->drawConvexPolygon(needle);
    painter->restore();
}

void QcNeedleItem::setCurrentValue(float value)
{
    // Clamped to the range in force at this call: with 0 to 100, 120 is stored as 100.
    if (value < minValue())
        value = minValue();
    else if (value > maxValue())
        value = maxValue();
    mCurrentValue = value;
    if (mLabel)
        mLabel->setText(needle_label_text(value), false);
    update();
}

float QcNeedleItem::currentValue()
{
    return mCurrentValue;
}
void QcNeedleItem::setColor(const QColor &color)
{
    mColor = color;
    update();
}
void QcNeedleItem::setLabel(QcLabelItem *label)
{
    mLabel = label;
    update();
}
