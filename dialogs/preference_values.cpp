#include "preference_values.h"

#include "finite_number.h"

#include <QLocale>

#include <cmath>
#include <limits>

const double graphBoundLimits[kGraphKindCount] = {300.0, 1000.0, 360.0, 0.0, 20000.0, 20.0, 20.0};

namespace {

// The fields are read and typed by a person: numbers in the user's locale (a German user types
// and sees "1,5"), without group separators so that a value shown is never split by one.
QLocale field_locale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString fixed(double value, int decimals)
{
    return field_locale().toString(value, 'f', decimals);
}

// A number typed in the user's locale, or in the plain C form ("1.5") that any user may type;
// a text that is neither, an infinity or "nan" reads as no number (0), as the limits below
// expect a finite value.
double number_from_text(const QString &text)
{
    bool ok = false;
    double value = field_locale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    return ok ? finite_or_zero(value) : 0.0;
}

} // namespace

QString float_field_text(float value)
{
    const QString oneDecimal = fixed(double(value), 1);
    if (float_from_text(oneDecimal) == value)
        return oneDecimal;
    for (int digits = 1; digits <= 9; ++digits) {
        const QString text = field_locale().toString(double(value), 'g', digits);
        if (float_from_text(text) == value)
            return text;
    }
    return field_locale().toString(double(value), 'g', 9);
}

QString double_field_text(double value, int preferredDecimals)
{
    const QString preferred = fixed(value, preferredDecimals);
    if (number_from_text(preferred) == value)
        return preferred;
    return field_locale().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString clock_bias_text(int seconds)
{
    return fixed(seconds / 3600.0, 4);
}

int clock_bias_seconds(const QString &hoursText)
{
    // Four decimals of an hour are 0.36 s: rounding, not truncating, gives back the seconds
    // that were shown (7 s shows as 0.0019 h, which is 6.84 s).
    const double seconds = std::round(number_from_text(hoursText) * 3600.0);
    if (!(std::fabs(seconds) < 2147483647.0))
        return 0;
    return int(seconds);
}

double graph_bound_from_text(int kind, const QString &text)
{
    if (kind < 0 || kind >= kGraphKindCount)
        return 0.0;
    double value = kind == GraphSatellites ? double(whole_number_from_text(text)) : number_from_text(text);
    if (!(value >= 0.0)) // also a text that is not a number at all
        value = 0.0;
    if (value > graphBoundLimits[kind])
        value = graphBoundLimits[kind];
    return value;
}

QString graph_bound_text(int kind, double value)
{
    if (kind == GraphSatellites)
        return whole_number_text(int(value));
    return double_field_text(value, 1);
}

QString whole_number_text(int value)
{
    return field_locale().toString(value);
}

int whole_number_from_text(const QString &text)
{
    bool ok = false;
    int value = field_locale().toInt(text, &ok);
    if (!ok)
        value = QLocale::c().toInt(text, &ok);
    return ok ? value : 0;
}

int trip_gap_from_text(const QString &text)
{
    const int value = whole_number_from_text(text);
    return value < 2 ? 1 : value;
}

int max_user_speedo_from_text(const QString &text)
{
    return qBound(10, whole_number_from_text(text), 300);
}

float float_from_text(const QString &text)
{
    const double value = number_from_text(text);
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

QString system_language_name(const QLocale &locale)
{
    const QLocale::Language language = locale.language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return QLocale::languageToString(QLocale::English);
    return QLocale::languageToString(language);
}
