#include "qc_gauge_items.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

QcNeedleItem::QcNeedleItem(QObject *parent)
    : QcScaleItem(parent)
{
    setPosition(50);
}

void QcNeedleItem::draw(QPainter *painter)
{
    resetRect();
    const float rho = getRadius(adjustRect(position()));
    const double p = double(rho);
    painter->save();
    painter->translate(rect().center());
    // Turns local +y toward the value's point on the dial.
    painter->rotate(double(getDegFromValue(mCurrentValue) + 90.0f));
    painter->setBrush(mColor);
    painter->setPen(Qt::NoPen);
    QPolygonF needle;
    switch (mNeedleType) {
    case KiteNeedle:
        needle << QPointF(0, 0) << QPointF(-p / 15, p / 15) << QPointF(0, p) << QPointF(p / 15, p / 15);
        break;
    case SlimNeedle:
        needle << QPointF(0, p) << QPointF(-p / 40, 0) << QPointF(p / 40, 0);
        break;
    case TailedNeedle:
        needle << QPointF(0, p) << QPointF(-p / 40, 0) << QPointF(-p / 15, -p / 5)
               << QPointF(p / 15, -p / 5) << QPointF(p / 40, 0);
        break;
    case TipNeedle:
        needle << QPointF(0, p) << QPointF(-p / 20, 0.85 * p) << QPointF(p / 20, 0.85 * p);
        break;
    case TwoToneNeedle: {
        needle << QPointF(0, p) << QPointF(-p / 15, 0) << QPointF(0, -p) << QPointF(p / 15, 0);
        QLinearGradient gradient(needle.at(0), needle.at(1));
        gradient.setColorAt(0.9, Qt::red);
        gradient.setColorAt(1.0, Qt::blue);
        painter->setBrush(gradient);
        break;
    }
    }
    painter->drawConvexPolygon(needle);
    painter->restore();
}

void QcNeedleItem::setCurrentValue(float value)
{
    if (value < minValue())
        value = minValue();
    else if (value > maxValue())
        value = maxValue();
    mCurrentValue = value;
    if (mLabel)
        mLabel->setText(needle_label_text(value), false);
    update();
}

float QcNeedleItem::currentValue() { return mCurrentValue; }
void QcNeedleItem::setColor(const QColor &color) { mColor = color; update(); }
QColor QcNeedleItem::color() { return mColor; }
void QcNeedleItem::setNeedle(NeedleType needle) { mNeedleType = needle; update(); }
void QcNeedleItem::setLabel(QcLabelItem *label) { mLabel = label; update(); }
QcLabelItem *QcNeedleItem::label() { return mLabel; }
