#pragma once
// The arithmetic of the gauge widgets, without any widget: the square a gauge draws in, the
// circles at a percentage of its radius, gauge degrees (0 left of the centre, 90 up, 180
// right, clockwise over the top) and the linear map from scale values to those degrees.
// Radii, offsets and angles are computed in single precision, as the drawing uses them.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

// A position (percent of the gauge radius) brought into 0..100.
float clamp_gauge_position(float position);

// The largest square centred in a widget of the given size; the centre is found with
// integer halves of (size - 1), so the square of an even side starts half a pixel early.
QRectF gauge_square(int widgetWidth, int widgetHeight);
// The square shrunk on every side so that its radius is position percent of the original's.
QRectF gauge_adjusted_rect(const QRectF &square, float position);
float gauge_radius(const QRectF &rect);
// The point at gauge degree deg on the circle inscribed in rect, and the inverse.
QPointF gauge_point(float deg, const QRectF &rect);
float gauge_angle(const QPointF &point, const QRectF &rect);

// A scale's value range mapped linearly onto its degree range.
struct GaugeScale {
    float minValue = 0.0f;
    float maxValue = 100.0f;
    float minDegree = -45.0f;
    float maxDegree = 225.0f;

    // Values outside the range map outside the degree range.
    float degree_of(float value) const;
};

// The values a scale marks from its minimum in steps up to and including its maximum.
// Empty for a step that is not above 0 (or too small to advance) and for an empty range.
QVector<float> gauge_scale_steps(const GaugeScale &scale, float step);
// The values that get a number: every step, or every second step when the scale holds more
// than 20 steps.
QVector<float> gauge_value_labels(const GaugeScale &scale, float step);
// The number written at a value: up to six significant digits.
QString gauge_value_text(float value);
// A needle's value as its label shows it: rounded to a whole number.
QString needle_label_text(float value);

// Start and sweep (gauge degrees) of each colour band laid end to end from the scale's
// minimum degree, each band ending at the degree of its upper value.
struct BandArc {
    float start;
    float sweep;
};
QVector<BandArc> gauge_band_arcs(const GaugeScale &scale, const QVector<float> &upperValues);
