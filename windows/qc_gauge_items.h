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
#include <memory>

class QPushButton;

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

    void setAngle(float angle);
    float angle();
    void setFontSize(float factor);
    float fontSize();
    void setBold(bool on);
    bool bold();
    void setItalic(bool on);
    bool italic();
    void setUnderline(bool on);
    bool underline();
    void setText(const QString &text, bool repaint = true);
    QString text();
    void setFontFamily(const QString &family);
    QString fontFamily();
    void setColor(const QColor &color);
    QColor color();
    QRectF lastTextRect();

private:
    float mAngle = 270.0f;
    float mFontSize = 1.0f;
    bool mBold = true;
    bool mItalic = false;
    bool mUnderline = false;
    QString mText = QStringLiteral("%");
    QString mFontFamily;
    QColor mColor = Qt::white;
    QRectF mLastTextRect;
};

class QcPushButtonItem : public QcLabelItem
{
    Q_OBJECT

public:
    explicit QcPushButtonItem(QObject *parent = nullptr);
    ~QcPushButtonItem() override;

private:
    std::unique_ptr<QPushButton> mButton;
};

class QcArcItem : public QcScaleItem
{
    Q_OBJECT

public:
    explicit QcArcItem(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
    void setColor(const QColor &color);

private:
    QColor mColor = Qt::white;
};

class QcColorBand : public QcScaleItem
{
    Q_OBJECT

public:
    explicit QcColorBand(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
    // (colour, upper value) in ascending order of value.
    void setColors(const QList<QPair<QColor, float>> &colors);

private:
    QList<QPair<QColor, float>> mBandColors;
};

class QcDegreesItem : public QcScaleItem
{
    Q_OBJECT

public:
    explicit QcDegreesItem(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
    void setStep(float step);
    void setColor(const QColor &color);
    void setSubDegree(bool thin);

private:
    float mStep = 10.0f;
    QColor mColor = Qt::white;
    bool mSubDegree = false;
};

class QcNeedleItem : public QcScaleItem
{
    Q_OBJECT

public:
    enum NeedleType { KiteNeedle = 0, SlimNeedle = 1, TailedNeedle = 2, TipNeedle = 3, TwoToneNeedle = 4 };

    explicit QcNeedleItem(QObject *parent = nullptr);
    void draw(QPainter *painter) override;

    // Clamped to the value range; an attached label shows it rounded.
    void setCurrentValue(float value);
    float currentValue();
    void setColor(const QColor &color);
    QColor color();
    void setNeedle(NeedleType needle);
    void setLabel(QcLabelItem *label);
    QcLabelItem *label();

private:
    float mCurrentValue = 0.0f;
    QColor mColor = Qt::black;
    NeedleType mNeedleType = KiteNeedle;
    QcLabelItem *mLabel = nullptr;
};

class QcValuesItem : public QcScaleItem
{
    Q_OBJECT

public:
    explicit QcValuesItem(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
    void setStep(float step);
    void setColor(const QColor &color);

private:
    float mStep = 10.0f;
    QColor mColor = Qt::white;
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
