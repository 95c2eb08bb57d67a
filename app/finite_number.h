#pragma once
// Numbers read from a file: a field that converts to an infinity or NaN (a damaged record, a
// run of hundreds of digits, the text "nan") reads as 0, like any field that does not convert,
// so no reader ever stores a non-finite position, speed or value.

#include <QByteArray>
#include <QString>

#include <cmath>
#include <limits>

inline double finite_or_zero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}
inline float finite_or_zero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}
// A double in single precision: one beyond the range of a float is no value either.
inline float float_or_zero(double value)
{
    return std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max()) ? float(value)
                                                                                                 : 0.0f;
}

// The C-locale number of the text (a point as the decimal separator), 0 when it does not convert
// or is not finite.
inline double number_or_zero(const QString &text)
{
    return finite_or_zero(text.toDouble());
}
inline double number_or_zero(const QByteArray &text)
{
    return finite_or_zero(text.toDouble());
}
// The same in single precision: a number beyond the range of a float is no value either.
inline float float_or_zero(const QString &text)
{
    return finite_or_zero(text.toFloat());
}
inline float float_or_zero(const QByteArray &text)
{
    return finite_or_zero(text.toFloat());
}
