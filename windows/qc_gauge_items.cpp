/*
 * Paints the static layers of a gauge: disc, glass, labels, arc, colour band, ticks and scale
 * numbers. Every draw() first takes the current square through resetRect() and derives its sizes
 * from it, so the layers scale with the gauge. Labels and scale numbers also report the rectangles
 * of their letters through textRects(), using the same layout they draw with. A label asks the
 * items it must keep clear of for those rectangles and shrinks its font until nothing overlaps.
 */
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
    // The gradient runs along the square's diagonal, not the disc's, so changing the position
    // leaves the colours where they are.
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
    // Stops add to those already there, including the two from the constructor; call clearColors()
    // first to replace them. Of two stops at the same position, the later one wins in the
    // gradient.
    mColors.append(qMakePair(position, color));
    update();
}

void QcBackgroundItem::clearColors()
{
    // Asks for no repaint itself; the next accepted addColor() does.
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
    // The lower half of a flat ellipse continues the glare below the centre line: with s = 80 it
    // reaches 10 pixels down in the middle.
    const QRectF flat(c.x() - double(s / 2), c.y() - double(s / 8), double(s), double(s / 4));
    painter->drawPie(flat, 0, -180 * 16);
}

// ---- labels -------------------------------------------------------------------------------

QcLabelItem::QcLabelItem(QObject *parent) : QcItem(parent), mFontFamily(QString::fromLatin1(kGaugeFontFamily))
{
    setPosition(50);
}

namespace {

// The rectangle a single line of text covers with its letters when drawn into a box at its
// top-left corner, as QPainter::drawText lays it out; an underline below them included.
QRectF letters_in_box(const QFontMetricsF &metrics, const QString &text, const QRectF &box, bool underline)
{
    // tightBoundingRect() measures from the baseline, so the rectangle is moved down by the
    // ascent. With the box top at 100 and an ascent of 15 the baseline is at 115, and letters 11
    // high start at 104.
    QRectF letters = metrics.tightBoundingRect(text).translated(box.left(), box.top() + metrics.ascent());
    if (underline && !letters.isEmpty())
        letters.setBottom(
            qMax(letters.bottom(), box.top() + metrics.ascent() + metrics.underlinePos() + metrics.lineWidth()));
    return letters;
}

} // namespace

QcLabelItem::Layout QcLabelItem::layout(const QString &text, int pointSize)
{
    Layout l;
    l.font = gauge_font(mFontFamily);
    l.font.setPointSize(pointSize);
    l.font.setWeight(75);
    l.font.setItalic(false);
    l.font.setUnderline(mUnderline);
    // Measured for the parent widget, so the point size is converted at that widget's resolution.
    const QFontMetricsF metrics(l.font, parentWidget());
    const QSizeF size = metrics.size(Qt::TextSingleLine, text);
    // Straight below the centre.
    const QPointF centre = getPoint(270.0f, adjustRect(position()));
    l.box = QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    l.letters = letters_in_box(metrics, text, l.box, mUnderline);
    return l;
}

// Starts at the size the gauge's radius asks for (radius 100 and factor 1 give 20 points) and
// steps down one point at a time, so the result is the largest whole size that keeps clear. It
// reaches 0 when none does, and the label then neither draws nor reports any letters.
int QcLabelItem::fitted_point_size()
{
    resetRect();
    const float r = getRadius(rect());
    int pointSize = int(mFontSize * r / 5.0f);
    // Two labels keeping clear of each other: the one asked second takes its own size.
    if (mFitting)
        return pointSize;
    // Set only while the other items are asked. If labels A and B avoid each other, A asks B, B
    // asks A back, and A answers with its unfitted size; without the flag the two would call each
    // other without end.
    mFitting = true;
    QVector<QRectF> others;
    for (const QPointer<QcItem> &item : qAsConst(mKeptClearOf))
        if (item)
            others += item->textRects();
    mFitting = false;
    const QString sized = mWidestText.isEmpty() ? mText : mWidestText;
    const auto clear = [&](int size) {
        // The pixel added on each side is the gap kept. The widest text decides the size, so a
        // label changing from 9 to 120 does not change its font.
        const QRectF letters = layout(sized, size).letters.adjusted(-1, -1, 1, 1);
        for (const QRectF &other : qAsConst(others))
            if (letters.intersects(other))
                return false;
        return true;
    };
    while (pointSize > 0 && !clear(pointSize))
        --pointSize;
    return pointSize;
}

void QcLabelItem::draw(QPainter *painter)
{
    const int pointSize = fitted_point_size();
    // A gauge too small for a readable letter writes none.
    if (pointSize <= 0)
        return;
    const Layout l = layout(mText, pointSize);
    painter->setFont(l.font);
    painter->setPen(QPen(mColor));
    // Also records the rectangle that lastTextRect() returns; a draw that writes nothing leaves
    // the previous one in place.
    painter->drawText(l.box, Qt::TextSingleLine, mText, &mLastTextRect);
}

QVector<QRectF> QcLabelItem::textRects()
{
    const int pointSize = fitted_point_size();
    if (pointSize <= 0 || mText.isEmpty())
        return {};
    // Reports the letters of the text shown now, not of the widest text, although the size was
    // fitted for the latter.
    return {layout(mText, pointSize).letters};
}

void QcLabelItem::keepClearOf(const QList<QcItem *> &items)
{
    mKeptClearOf.clear();
    for (QcItem *item : items)
        if (item && item != this)
            mKeptClearOf << item;
    update();
}

void QcLabelItem::setWidestText(const QString &text)
{
    mWidestText = text;
    update();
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
    // With repaint false the new text appears only when something else causes a repaint.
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
    // Gauge degrees run clockwise from the left, Qt's counterclockwise from the right. A scale
    // from -45 to 225 starts at -135, the lower left, and sweeps -270, clockwise over the top.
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
    // Qt's default square cap would lengthen the band by half its width at both ends, past the
    // values it stands for.
    pen.setCapStyle(Qt::FlatCap);
    pen.setWidthF(double(r / 15.0f));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    for (const BandArc &arc : arcs) {
        QPainterPath path;
        path.arcMoveTo(a, double(180.0f - arc.start));
        // The negative sweep runs clockwise, in the direction of rising gauge degrees.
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
        // At radius 100 a tick reaches from 97 in to 87, leaving a narrow gap to the circle it is
        // measured from.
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

// Lays out the numbers for both draw() and textRects(), so the reported rectangles match what is
// painted. On an empty result from a gauge without size, font is left untouched.
QVector<QcValuesItem::Number> QcValuesItem::numbers(QFont *font)
{
    const QRectF square = resetRect();
    const QPointF c = square.center();
    // Taken from a fixed 99, not from position(), so moving the numbers in or out does not resize
    // them.
    const double pointSize = double(0.1f * getRadius(adjustRect(99)));
    if (!(pointSize > 0.0))
        return {};
    *font = gauge_font(QString::fromLatin1(kGaugeFontFamily));
    font->setPointSizeF(pointSize);
    font->setBold(true);
    font->setItalic(true);
    const QFontMetricsF metrics(*font, parentWidget());
    // The share of the way from the edge to the centre: position 70 gives 0.3, which centres the
    // numbers at 70 percent of the radius.
    const float fraction = 1.0f - position() / 100.0f;
    QVector<Number> out;
    for (float v : gauge_value_labels(scale(), mStep)) {
        Number n;
        n.text = gauge_value_text(v);
        const QPointF p = getPoint(getDegFromValue(v), square);
        const QPointF anchor = QLineF(p, c).pointAt(double(fraction));
        const QSizeF size = metrics.size(Qt::TextSingleLine, n.text);
        n.box = QRectF(anchor.x() - size.width() / 2, anchor.y() - size.height() / 2, size.width(), size.height());
        n.letters = letters_in_box(metrics, n.text, n.box, false);
        out << n;
    }
    return out;
}

void QcValuesItem::draw(QPainter *painter)
{
    QFont font;
    const QVector<Number> all = numbers(&font);
    if (all.isEmpty())
        return;
    painter->setFont(font);
    painter->setPen(Qt::white);
    for (const Number &n : all)
        painter->drawText(n.box, Qt::TextSingleLine | Qt::AlignCenter, n.text);
}

QVector<QRectF> QcValuesItem::textRects()
{
    QFont font;
    QVector<QRectF> rects;
    for (const Number &n : numbers(&font))
        rects << n.letters;
    return rects;
}

void QcValuesItem::setStep(float step)
{
    // Sets the spacing of the numbers only; the ticks have their own step in QcDegreesItem, so the
    // two must be set to match.
    mStep = step;
    update();
}
