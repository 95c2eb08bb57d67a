#include "qc_gauge_items.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

const char *const kGaugeFontFamily = "Meiryo UI";

QFont gauge_font(const QString &family)
{
    QFont font(family);
    font.setFamilies({family, QStringLiteral("DejaVu Sans")});
    return font;
}

// ---- background and glass -----------------------------------------------------------------

QcBackgroundItem::QcBackgroundItem(QObject *parent) : QcItem(parent), mPen(Qt::NoPen)
{
    setPosition(88);
    addColor(0.4f, Qt::darkGray);
    addColor(0.8f, Qt::black);
}

void QcBackgroundItem::draw(QPainter *painter)
{
    const QRectF square = resetRect();
    QLinearGradient gradient(square.topLeft(), square.topLeft() + QPointF(square.width(), square.width()));
    for (const auto &stop : qAsConst(mColors))
        gradient.setColorAt(double(stop.first), stop.second);
    painter->setBrush(gradient);
    painter->setPen(mPen);
    painter->drawEllipse(adjustRect(position()));
}

void QcBackgroundItem::addColor(float position, const QColor &color)
{
    if (position < 0.0f || position > 1.0f)
        return;
    mColors.append(qMakePair(position, color));
    update();
}

void QcBackgroundItem::clearColors()
{
    mColors.clear();
}

QcGlassItem::QcGlassItem(QObject *parent) : QcItem(parent)
{
    setPosition(88);
}

void QcGlassItem::draw(QPainter *painter)
{
    resetRect();
    const QRectF a = adjustRect(position());
    const QPointF c = rect().center();
    const float s = float(a.width());
    QColor grey = Qt::gray;
    grey.setAlphaF(0.1);
    QColor white = Qt::white;
    white.setAlphaF(0.2);
    QLinearGradient gradient(a.topLeft(), a.bottomRight());
    gradient.setColorAt(0.1, grey);
    gradient.setColorAt(0.5, white);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawPie(a, 0, 180 * 16);
    const QRectF flat(c.x() - double(s / 2), c.y() - double(s / 8), double(s), double(s / 4));
    painter->drawPie(flat, 0, -180 * 16);
}

// ---- labels -------------------------------------------------------------------------------

QcLabelItem::QcLabelItem(QObject *parent) : QcItem(parent), mFontFamily(QString::fromLatin1(kGaugeFontFamily))
{
    setPosition(50);
}

void QcLabelItem::draw(QPainter *painter)
{
    resetRect();
    const float r = getRadius(rect());
    const int pointSize = int(mFontSize * r / 5.0f);
    // A gauge too small for a readable letter writes none.
    if (pointSize <= 0)
        return;
    QFont font = gauge_font(mFontFamily);
    font.setPointSize(pointSize);
    font.setWeight(75);
    font.setItalic(false);
    font.setUnderline(mUnderline);
    const QSizeF size = QFontMetricsF(font).size(Qt::TextSingleLine, mText);
    // Straight below the centre.
    const QPointF centre = getPoint(270.0f, adjustRect(position()));
    const QRectF box(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    painter->setFont(font);
    painter->setPen(QPen(mColor));
    painter->drawText(box, Qt::TextSingleLine, mText, &mLastTextRect);
}

void QcLabelItem::setFontSize(float factor)
{
    mFontSize = factor;
    update();
}
void QcLabelItem::setUnderline(bool on)
{
    mUnderline = on;
}
QString QcLabelItem::text()
{
    return mText;
}
QString QcLabelItem::fontFamily()
{
    return mFontFamily;
}
void QcLabelItem::setColor(const QColor &color)
{
    mColor = color;
    update();
}
QRectF QcLabelItem::lastTextRect()
{
    return mLastTextRect;
}

void QcLabelItem::setText(const QString &text, bool repaint)
{
    mText = text;
    if (repaint)
        update();
}

// ---- arc, colour band, ticks, numbers -----------------------------------------------------

QcArcItem::QcArcItem(QObject *parent) : QcScaleItem(parent)
{
    setPosition(80);
}

void QcArcItem::draw(QPainter *painter)
{
    resetRect();
    const QRectF a = adjustRect(position());
    const float rho = getRadius(a);
    QPen pen(Qt::white);
    pen.setWidthF(double(rho / 40.0f));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawArc(a, int(-(180.0f + minDegree()) * 16.0f), int(-(maxDegree() - minDegree()) * 16.0f));
}

QcColorBand::QcColorBand(QObject *parent) : QcScaleItem(parent)
{
    setPosition(50);
}

void QcColorBand::draw(QPainter *painter)
{
    resetRect();
    const float r = getRadius(rect());
    const QRectF a = adjustRect(position());
    // One green band up to just below the top of the scale.
    const QVector<BandArc> arcs = gauge_band_arcs(scale(), {99.9f});
    QPen pen(Qt::green);
    pen.setCapStyle(Qt::FlatCap);
    pen.setWidthF(double(r / 15.0f));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    for (const BandArc &arc : arcs) {
        QPainterPath path;
        path.arcMoveTo(a, double(180.0f - arc.start));
        path.arcTo(a, double(180.0f - arc.start), double(-arc.sweep));
        painter->drawPath(path);
    }
}

QcDegreesItem::QcDegreesItem(QObject *parent) : QcScaleItem(parent)
{
    setPosition(90);
}

void QcDegreesItem::draw(QPainter *painter)
{
    resetRect();
    const QRectF a = adjustRect(position());
    const float rho = getRadius(a);
    const QPointF c = rect().center();
    QPen pen(Qt::white);
    pen.setWidthF(double(rho / 25.0f));
    painter->setPen(pen);
    for (float v : gauge_scale_steps(scale(), mStep)) {
        const QPointF p = getPoint(getDegFromValue(v), a);
        const QLineF toCentre(p, c);
        painter->drawLine(toCentre.pointAt(0.03), toCentre.pointAt(0.13));
    }
}

void QcDegreesItem::setStep(float step)
{
    mStep = step;
    update();
}

QcValuesItem::QcValuesItem(QObject *parent) : QcScaleItem(parent)
{
    setPosition(70);
}

void QcValuesItem::draw(QPainter *painter)
{
    const QRectF square = resetRect();
    const QPointF c = square.center();
    const double pointSize = double(0.1f * getRadius(adjustRect(99)));
    if (!(pointSize > 0.0))
        return;
    QFont font = gauge_font(QString::fromLatin1(kGaugeFontFamily));
    font.setPointSizeF(pointSize);
    font.setBold(true);
    font.setItalic(true);
    painter->setFont(font);
    painter->setPen(Qt::white);
    const QFontMetricsF metrics(font);
    const float fraction = 1.0f - position() / 100.0f;
    for (float v : gauge_value_labels(scale(), mStep)) {
        const QString text = gauge_value_text(v);
        const QPointF p = getPoint(getDegFromValue(v), square);
        const QPointF anchor = QLineF(p, c).pointAt(double(fraction));
        const QSizeF size = metrics.size(Qt::TextSingleLine, text);
        painter->drawText(
            QRectF(anchor.x() - size.width() / 2, anchor.y() - size.height() / 2, size.width(), size.height()),
            Qt::TextSingleLine | Qt::AlignCenter, text);
    }
}

void QcValuesItem::setStep(float step)
{
    mStep = step;
    update();
}
