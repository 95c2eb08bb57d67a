/*
 * Stacks the layers of a round gauge in a list and paints them in the order they were added, so
 * later ones cover earlier ones. Adding goes through one template that creates the item, places it
 * and appends it. QcItem::update() asks the whole widget to repaint, which draws each listed layer
 * again. Geometry works from a square cached in each item, so resetRect() has to run before
 * adjustRect().
 */
#include "qc_gauge_widget.h"

#include "qc_gauge_items.h"

#include <QPainter>

QcGaugeWidget::QcGaugeWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(50, 50);
}

// The widget is the item's QObject parent and so deletes it with itself. setPosition() replaces
// any position the item's constructor chose; its update() only schedules a paint, so the item is
// already in the list when painting starts.
template <class Item> Item *QcGaugeWidget::add_item(float position)
{
    auto *item = new Item(this);
    item->setPosition(position);
    mItems.append(item);
    return item;
}

QcBackgroundItem *QcGaugeWidget::addBackground(float position)
{
    return add_item<QcBackgroundItem>(position);
}
QcDegreesItem *QcGaugeWidget::addDegrees(float position)
{
    return add_item<QcDegreesItem>(position);
}
QcValuesItem *QcGaugeWidget::addValues(float position)
{
    return add_item<QcValuesItem>(position);
}
QcArcItem *QcGaugeWidget::addArc(float position)
{
    return add_item<QcArcItem>(position);
}
QcColorBand *QcGaugeWidget::addColorBand(float position)
{
    return add_item<QcColorBand>(position);
}
QcNeedleItem *QcGaugeWidget::addNeedle(float position)
{
    return add_item<QcNeedleItem>(position);
}
QcLabelItem *QcGaugeWidget::addLabel(float position)
{
    return add_item<QcLabelItem>(position);
}
QcGlassItem *QcGaugeWidget::addGlass(float position)
{
    return add_item<QcGlassItem>(position);
}
QcAttitudeMeter *QcGaugeWidget::addAttitudeMeter(float position)
{
    return add_item<QcAttitudeMeter>(position);
}

void QcGaugeWidget::removeItem(QcItem *item)
{
    mItems.removeAll(item);
}

QList<QcItem *> QcGaugeWidget::items() const
{
    return mItems;
}

void QcGaugeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A copy: an item's draw may not change the list being walked.
    const QList<QcItem *> layers = mItems;
    for (QcItem *item : layers)
        item->draw(&painter);
}

// With a parent that is null or no widget, mParentWidget is null: update() then does nothing and
// resetRect() yields an empty rectangle.
QcItem::QcItem(QObject *parent) : QObject(parent), mParentWidget(qobject_cast<QWidget *>(parent)) { }

int QcItem::type()
{
    return 50;
}

QVector<QRectF> QcItem::textRects()
{
    return {};
}

void QcItem::update()
{
    if (mParentWidget)
        mParentWidget->update();
}

float QcItem::position()
{
    return mPosition;
}

void QcItem::setPosition(float position)
{
    mPosition = clamp_gauge_position(position);
    update();
}

QRectF QcItem::rect()
{
    return mRect;
}

QRectF QcItem::resetRect()
{
    mRect = mParentWidget ? gauge_square(mParentWidget->width(), mParentWidget->height()) : QRectF();
    return mRect;
}

QRectF QcItem::adjustRect(float percentage)
{
    return gauge_adjusted_rect(mRect, percentage);
}

float QcItem::getRadius(const QRectF &rect)
{
    return gauge_radius(rect);
}

QPointF QcItem::getPoint(float deg, const QRectF &rect)
{
    return gauge_point(deg, rect);
}

float QcItem::getAngle(const QPointF &point, const QRectF &rect)
{
    return gauge_angle(point, rect);
}

QcScaleItem::QcScaleItem(QObject *parent) : QcItem(parent) { }

void QcScaleItem::setValueRange(float minValue, float maxValue)
{
    // Written negated so that NaN bounds are refused along with equal ones: 0 to 0 throws, 0 to 1
    // passes. The throw comes before either write, leaving the old scale whole.
    if (!(maxValue > minValue))
        throw InvalidValueRange;
    mScale.minValue = minValue;
    mScale.maxValue = maxValue;
}

void QcScaleItem::setMinDegree(float degree)
{
    if (degree > mScale.maxDegree)
        throw InvalidDegreeRange;
    mScale.minDegree = degree;
    update();
}

float QcScaleItem::getDegFromValue(float value)
{
    return mScale.degree_of(value);
}
