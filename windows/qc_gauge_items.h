#pragma once
// The layers a gauge is assembled from: discs, glass, labels, arcs, colour bands, ticks,
// scale numbers, needles and an artificial horizon.

#include "qc_gauge_widget.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QPen>
#include <QPointer>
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
    QVector<QRectF> textRects() override;

    void setFontSize(float factor);
    void setUnderline(bool on);
    void setText(const QString &text, bool repaint = true);
    QString text();
    QString fontFamily();
    void setColor(const QColor &color);
    QRectF lastTextRect();
    // The label keeps clear of these items' letters: its font is made smaller, down from its
    // size, until its letters lie apart from theirs (with a pixel between).
    void keepClearOf(const QList<QcItem *> &items);
    // The widest text the label will show: the font is sized for it, so that the size stays
    // whatever the label shows. Empty: sized for its own text.
    void setWidestText(const QString &text);

private:
    // The font, the line box and the letters' rectangle of a text at the present size.
    struct Layout {
        QFont font;
        QRectF box;
        QRectF letters;
    };
    Layout layout(const QString &text, int pointSize);
    // The point size the label is drawn at; 0 when no letter is readable.
    int fitted_point_size();

    float mFontSize = 1.0f;
    bool mUnderline = false;
    QString mText = QStringLiteral("%");
    QString mFontFamily;
    QColor mColor = Qt::white;
    QRectF mLastTextRect;
    QList<QPointer<QcItem>> mKeptClearOf;
    QString mWidestText;
    bool mFitting = false;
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
    QVector<QRectF> textRects() override;
    void setStep(float step);

private:
    // Each number's text, line box and letters' rectangle at the present size, in font.
    struct Number {
        QString text;
        QRectF box;
        QRectF letters;
    };
    QVector<Number> numbers(QFont *font);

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
