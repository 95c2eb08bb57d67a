/*
 * Builds the weather request address, reads the reply into metric values and turns those into
 * label texts and colours. The three steps share no state: the caller carries WeatherValues from
 * parsing to display. A field the reply lacks keeps its large negative cleared value, which the
 * display step recognises by threshold and shows as dashes.
 */
#include "weather_report.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QtGlobal>
#include <cmath>

int weatherRequestCount = 0;

namespace {

const QString kNoValue = QStringLiteral("--- ");
// Below this a value counts as never given.
constexpr double kShownThreshold = -10000.0;

const double distanceFactors[2] = {0.621371192, 1.0};
const double precipitationFactors[2] = {0.0393700787402, 1.0};

int unit_index(int outUnits)
{
    return outUnits == 1 ? 1 : 0;
}

QString rounded(double value)
{
    return QString::asprintf("%.0f", value);
}

// Truncation toward zero that a value far out of range cannot overflow.
int truncated(double value)
{
    // The bound of 2.0e9 fits a 32-bit int, so the cast stays defined: 1e12 becomes 2000000000,
    // and 84.9 becomes 84.
    return int(qBound(-2.0e9, std::trunc(value), 2.0e9));
}

} // namespace

QUrl weather_request_url(const QString &serviceAddress, double latitude, double longitude,
                         const QDateTime &utcTime, const QString &key)
{
    // The doubled percent signs leave a literal %2C%20, an encoded comma and space, between the
    // coordinates. The C locale keeps the date's digits independent of the user's settings.
    const QString text = serviceAddress + QStringLiteral("/VisualCrossingWebServices/rest/services/timeline/")
                         + QString::asprintf("%.6f%%2C%%20%.6f/", latitude, longitude)
                         + QLocale::c().toString(utcTime.toUTC(), QStringLiteral("yyyy-MM-ddThh:mm:ss"))
                         + QStringLiteral("?timezone=Z&unitGroup=metric&include=current&key=")
                         + QString::fromLatin1(QUrl::toPercentEncoding(key)) + QStringLiteral("&contentType=json");
    return QUrl(text, QUrl::StrictMode);
}

bool parse_weather_reply(const QByteArray &bytes, WeatherValues *values)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Checked before the reset below, so a failed parse leaves the caller's old values in place.
    // Valid JSON without currentConditions still returns true, with the fields cleared.
    if (document.isNull())
        return false;
    *values = WeatherValues();
    const QJsonObject cc = document.object().value(QStringLiteral("currentConditions")).toObject();
    const auto read = [&cc](const char *name, double *into) {
        const QString key = QString::fromLatin1(name);
        // An absent key keeps the cleared value, while a key that is present but not a number,
        // null included, reads as 0.
        if (cc.contains(key))
            *into = cc.value(key).toDouble();
    };
    if (cc.contains(QStringLiteral("conditions")))
        values->conditions = cc.value(QStringLiteral("conditions")).toString();
    read("temp", &values->temp);
    read("windspeed", &values->wind);
    read("cloudcover", &values->cloud);
    read("visibility", &values->visibility);
    read("precip", &values->precip);
    return true;
}

WeatherDisplay weather_display(const WeatherValues &values, int outUnits, int tempUnits)
{
    const int u = unit_index(outUnits);
    WeatherDisplay shown;
    shown.summary = values.conditions;

    if (values.temp < kShownThreshold) {
        shown.temp.text = kNoValue;
    } else {
        const double t = tempUnits == 1 ? values.temp : values.temp * 9.0 / 5.0 + 32.0;
        shown.temp.text = rounded(t) + QChar(0x00B0)
                          + (tempUnits == 1 ? QStringLiteral(" C") : QStringLiteral(" F"));
    }

    if (values.precip < kShownThreshold) {
        // Without a value only the text is set; the colour stays Keep.
        shown.rain.text = kNoValue;
    } else {
        shown.rain.text = rounded(values.precip * precipitationFactors[u])
                          + (u == 1 ? QStringLiteral(" mm") : QStringLiteral(" in"));
        // Back to the page's colour once the rain is light again.
        shown.rain.colour = values.precip > 10.0 ? WeatherLabel::Red : WeatherLabel::Normal;
    }

    // The threshold is tested after conversion here, which still works: a cleared value in miles
    // is about -621371, far below -10000.
    const double v = values.visibility * distanceFactors[u];
    if (v < kShownThreshold) {
        shown.visibility.text = kNoValue;
    } else {
        shown.visibility.text = rounded(v) + (u == 1 ? QStringLiteral(" km") : QStringLiteral(" mi"));
        shown.visibility.colour = values.visibility < 0.25 ? WeatherLabel::Red : WeatherLabel::Normal;
    }

    // The percentage is cut, not rounded, before the colour is chosen: 84.9 shows as 84% in green,
    // 85 in red. A cleared value stays -1000000 and falls to the dashes.
    const int c = truncated(values.cloud);
    if (c > -10001) {
        shown.cloud.text = QString::number(c) + QLatin1Char('%');
        shown.cloud.colour = c > 84 ? WeatherLabel::Red : WeatherLabel::Green;
    } else {
        shown.cloud.text = kNoValue;
    }

    if (values.wind < kShownThreshold) {
        shown.wind.text = kNoValue;
    } else {
        shown.wind.text = rounded(values.wind * distanceFactors[u])
                          + (u == 1 ? QStringLiteral(" km/h") : QStringLiteral(" mph"));
        // Judged in km/h whatever unit is shown: 31 km/h reads "19 mph" and is red, while exactly
        // 30 is still green.
        shown.wind.colour = values.wind > 30.0 ? WeatherLabel::Red : WeatherLabel::Green;
    }
    return shown;
}
