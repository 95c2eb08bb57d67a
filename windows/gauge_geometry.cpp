/*
 * Turns widget sizes and scale values into the squares, points, degrees and texts a dial is drawn
 * from. The functions keep no state, so they can be called in any order. A square is shrunk to the
 * circle wanted, and a point on that circle is then found from a degree. GaugeScale::degree_of
 * supplies the degree for a value, and the band arcs are built on it.
 */
#include "gauge_geometry.h"

#include <QtMath>
#include <cmath>

namespace {

// A step so small that thousands of marks would crowd the dial draws nothing either; it
// also bounds the loop whatever the range.
constexpr int kMaxScaleSteps = 10000;

} // namespace

float clamp_gauge_position(float position)
{
    if (position > 100.0f)
        return 100.0f;
    if (position < 0.0f)
        return 0.0f;
    return position;
}

QRectF gauge_square(int widgetWidth, int widgetHeight)
{
    const float r = float(qMin(widgetWidth, widgetHeight) / 2.0);
    const float side = 2.0f * r;
    const float x = float((widgetWidth - 1) / 2) - r;
    const float y = float((widgetHeight - 1) / 2) - r;
    return QRectF(double(x), double(y), double(side), double(side));
}

QRectF gauge_adjusted_rect(const QRectF &square, float position)
{
    const float r = gauge_radius(square);
    // With r = 100 and position 80 the offset is 20, so a side of 200 becomes 160 and the radius
    // 80.
    const float offset = (r * position) / -100.0f + r;
    return QRectF(square.x() + double(offset), square.y() + double(offset), square.width() - double(2.0f * offset),
                  square.height() - double(2.0f * offset));
}

float gauge_radius(const QRectF &rect)
{
    return float(qMin(rect.width(), rect.height()) / 2.0);
}

QPointF gauge_point(float deg, const QRectF &rect)
{
    const float r = gauge_radius(rect);
    const QPointF c = rect.center();
    const float a = deg * float(M_PI) / 180.0f;
    // Both terms are subtracted because y grows downwards: degree 90 then lies above the centre.
    return QPointF(c.x() - double(r * std::cos(a)), c.y() - double(r * std::sin(a)));
}

float gauge_angle(const QPointF &point, const QRectF &rect)
{
    const QPointF c = rect.center();
    // atan2 yields -180 to 180, so a point made at degree 225 comes back as -135.
    return float(std::atan2(c.y() - point.y(), c.x() - point.x())) * 57.29578f;
}

float GaugeScale::degree_of(float value) const
{
    const float a = (maxDegree - minDegree) / (maxValue - minValue);
    return value * a + (minDegree - minValue * a);
}

QVector<float> gauge_scale_steps(const GaugeScale &scale, float step)
{
    QVector<float> values;
    // The negated comparisons also turn away NaN.
    if (!(step > 0.0f) || !(scale.minValue <= scale.maxValue))
        return values;
    for (float v = scale.minValue; v <= scale.maxValue; v += step) {
        // Once adding the step no longer changes v, the loop would never end.
        if (values.size() >= kMaxScaleSteps || v + step == v)
            return {};
        values.append(v);
    }
    return values;
}

QVector<float> gauge_value_labels(const GaugeScale &scale, float step)
{
    const QVector<float> steps = gauge_scale_steps(scale, step);
    const float n = (scale.maxValue - scale.minValue) / step;
    // A range of 240 in steps of 10 gives 24, so 0, 20, 40 and so on are numbered.
    if (!(n > 20.0f))
        return steps;
    QVector<float> labels;
    for (int i = 0; i < steps.size(); i += 2)
        labels.append(steps.at(i));
    return labels;
}

QString gauge_value_text(float value)
{
    return QString::number(double(value), 'g', 6);
}

QString needle_label_text(float value)
{
    return QString::number(double(value), 'f', 0);
}

QVector<BandArc> gauge_band_arcs(const GaugeScale &scale, const QVector<float> &upperValues)
{
    QVector<BandArc> arcs;
    float start = scale.minDegree;
    for (float value : upperValues) {
        // A value below the one before it gives a negative sweep.
        const float sweep = scale.degree_of(value) - start;
        arcs.append({start, sweep});
        start += sweep;
    }
    return arcs;
}
