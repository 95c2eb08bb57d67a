#pragma once
// A small retained-mode gauge toolkit: the widget owns an ordered list of items and paints
// them one over the other, each item one layer of a round instrument drawn in the square
// centred in the widget. Positions are percent of the gauge radius, angles gauge degrees
// (gauge_geometry.h). The item classes are in qc_gauge_items.h.

#include "gauge_geometry.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QWidget>

class QPainter;
class QcArcItem;
class QcAttitudeMeter;
class QcBackgroundItem;
class QcColorBand;
class QcDegreesItem;
class QcGlassItem;
class QcItem;
class QcLabelItem;
class QcNeedleItem;
class QcValuesItem;

class QcGaugeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QcGaugeWidget(QWidget *parent = nullptr);

    // Each factory creates one item as a child of this widget, places it at the position
    // (clamped to 0..100), repaints and appends it to the drawing order.
    QcBackgroundItem *addBackground(float position);
    QcDegreesItem *addDegrees(float position);
    QcValuesItem *addValues(float position);
    QcArcItem *addArc(float position);
    QcColorBand *addColorBand(float position);
    QcNeedleItem *addNeedle(float position);
    QcLabelItem *addLabel(float position);
    QcGlassItem *addGlass(float position);
    QcAttitudeMeter *addAttitudeMeter(float position);

    // Takes the item out of the drawing order; it stays a child of the widget.
    void removeItem(QcItem *item);
    QList<QcItem *> items() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    template <class Item> Item *add_item(float position);

    QList<QcItem *> mItems;
};

class QcItem : public QObject
{
    Q_OBJECT

public:
    enum Error { InvalidValueRange = 0, InvalidDegreeRange = 1 };

    explicit QcItem(QObject *parent = nullptr);

    virtual void draw(QPainter *painter) = 0;
    virtual int type();
    // Where the item's letters lie when drawn at the widget's present size (the letters
    // themselves, not their line boxes); none for an item without text.
    virtual QVector<QRectF> textRects();

    void update();
    float position();
    void setPosition(float position);
    QRectF rect();

protected:
    QRectF resetRect();
    QRectF adjustRect(float percentage);
    float getRadius(const QRectF &rect);
    QPointF getPoint(float deg, const QRectF &rect);
    float getAngle(const QPointF &point, const QRectF &rect);

    QWidget *parentWidget() const { return mParentWidget; }

private:
    QRectF mRect;
    QWidget *mParentWidget = nullptr;
    float mPosition = 50.0f;
};

class QcScaleItem : public QcItem
{
    Q_OBJECT

public:
    explicit QcScaleItem(QObject *parent = nullptr);

    void setValueRange(float minValue, float maxValue);
    void setMinDegree(float degree);

    float minValue() const { return mScale.minValue; }
    float maxValue() const { return mScale.maxValue; }
    float minDegree() const { return mScale.minDegree; }
    float maxDegree() const { return mScale.maxDegree; }

protected:
    float getDegFromValue(float value);
    const GaugeScale &scale() const { return mScale; }

private:
    GaugeScale mScale;
};
