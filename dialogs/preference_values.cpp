#include "preference_values.h"

#include "finite_number.h"

#include <QLocale>

#include <cmath>
#include <limits>

const double graphBoundLimits[kGraphKindCount] = {300.0, 1000.0, 360.0, 0.0, 20000.0, 20.0, 20.0};

namespace {

// The fields are machine-read numbers: always a point, never group separators.
QString fixed(double value, int decimals)
{
    return QLocale::c().toString(value, 'f', decimals);
}

} // namespace

QString float_field_text(float value)
{
    const QString oneDecimal = fixed(double(value), 1);
    if (oneDecimal.toFloat() == value)
        return oneDecimal;
    for (int digits = 1; digits <= 9; ++digits) {
        const QString text = QLocale::c().toString(double(value), 'g', digits);
        if (text.toFloat() == value)
            return text;
    }
    return QLocale::c().toString(double(value), 'g', 9);
}

QString double_field_text(double value, int preferredDecimals)
{
    const QString preferred = fixed(value, preferredDecimals);
    if (preferred.toDouble() == value)
        return preferred;
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString clock_bias_text(int seconds)
{
    return fixed(seconds / 3600.0, 4);
}

int clock_bias_seconds(const QString &hoursText)
{
    // Four decimals of an hour are 0.36 s: rounding, not truncating, gives back the seconds
    // that were shown (7 s shows as 0.0019 h, which is 6.84 s).
    const double seconds = std::round(number_or_zero(hoursText) * 3600.0);
    if (!(std::fabs(seconds) < 2147483647.0))
        return 0;
    return int(seconds);
}

double graph_bound_from_text(int kind, const QString &text)
{
    if (kind < 0 || kind >= kGraphKindCount)
        return 0.0;
    double value = kind == GraphSatellites ? double(text.toInt()) : number_or_zero(text);
    if (!(value >= 0.0)) // also a text that is not a number at all
        value = 0.0;
    if (value > graphBoundLimits[kind])
        value = graphBoundLimits[kind];
    return value;
}

QString graph_bound_text(int kind, double value)
{
    if (kind == GraphSatellites)
        return QString::number(int(value));
    return double_field_text(value, 1);
}

int trip_gap_from_text(const QString &text)
{
    const int value = text.toInt();
    return value < 2 ? 1 : value;
}

int max_user_speedo_from_text(const QString &text)
{
    return qBound(10, text.toInt(), 300);
}

float float_from_text(const QString &text)
{
    const double value = number_or_zero(text);
    return std::fabs(value) <= double(std::numeric_limits<float>::max()) ? float(value) : 0.0f;
}

float skip_from_text(const QString &text)
{
    const float value = float_from_text(text);
    return value < 0.0f ? 0.0f : value;
}

float instant_replay_from_text(const QString &text)
{
    const float value = float_from_text(text);
    return value < 0.1f ? 0.1f : value;
}

QString vmax_text(float vmaxKmh, double speedFactor)
{
    return fixed(double(vmaxKmh) * speedFactor, 0);
}

float vmax_from_text(const QString &text, double speedFactor)
{
    return speedFactor > 0.0 ? float(double(float_from_text(text)) / speedFactor) : 0.0f;
}

bool utc_offset_changed(float oldHours, float newHours)
{
    return std::fabs(double(newHours) - double(oldHours)) > 1e-7;
}
