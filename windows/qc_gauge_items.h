#pragma once
// The layers a gauge is assembled from: discs, glass, labels, arcs, colour bands, ticks,
// scale numbers, needles and an artificial horizon.

#include "qc_gauge_widget.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QPen>
#include <QString>

// The family the gauges name; where it is not installed a family Debian ships stands in.
extern const char *const kGaugeFontFamily; // "Meiryo UI"

class QcBackgroundItem : public QcItem
{
    Q_OBJECT

public:
    explicit QcBackgroundItem(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
    // A stop outside 0..1 is ignored.
    void addColor(float position, const QColor &color);
    void clearColors();

private:
    QPen mPen;
    QList<QPair<float, QColor>> mColors;
};

class QcGlassItem : public QcItem
{
    Q_OBJECT

public:
    explicit QcGlassItem(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
};

class QcLabelItem : public QcItem
{
    Q_OBJECT

public:
    explicit QcLabelItem(QObject *parent = nullptr);
    void draw(QPainter *painter) override;

    void setFontSize(float factor);
    void setUnderline(bool on);
    void setText(const QString &text, bool repaint = true);
    QString text();
    QString fontFamily();
    void setColor(const QColor &color);
    QRectF lastTextRect();

private:
    float mFontSize = 1.0f;
    bool mUnderline = false;
    QString mText = QStringLiteral("%");
    QString mFontFamily;
    QColor mColor = Qt::white;
    QRectF mLastTextRect;
};

class QcArcItem : public QcScaleItem
{
    Q_OBJECT

public:
    explicit QcArcItem(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
};

class QcColorBand : public QcScaleItem
{
    Q_OBJECT

public:
    explicit QcColorBand(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
};

class QcDegreesItem : public QcScaleItem
{
    Q_OBJECT

public:
    explicit QcDegreesItem(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
    void setStep(float step);

private:
    float mStep = 10.0f;
};

class QcNeedleItem : public QcScaleItem
{
    Q_OBJECT

public:
    explicit QcNeedleItem(QObject *parent = nullptr);
    void draw(QPainter *painter) override;

    // Clamped to the value range; an attached label shows it rounded.
    void setCurrentValue(float value);
    float currentValue();
    void setColor(const QColor &color);
    void setLabel(QcLabelItem *label);

private:
    float mCurrentValue = 0.0f;
    QColor mColor = Qt::black;
    QcLabelItem *mLabel = nullptr;
};

class QcValuesItem : public QcScaleItem
{
    Q_OBJECT

public:
    explicit QcValuesItem(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
    void setStep(float step);

private:
    float mStep = 10.0f;
};

class QcAttitudeMeter : public QcItem
{
    Q_OBJECT

public:
    explicit QcAttitudeMeter(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
    void setCurrentPitch(float pitch);
    void setCurrentRoll(float roll);

private:
    float mPitch = 0.0f;
    float mRoll = 0.0f;
};

// The gauge font of a family: the named family with DejaVu Sans standing in where it is
// not installed.
QFont gauge_font(const QString &family);
