#pragma once
// The dashboard's weather: the request address, the reply's current conditions and the
// texts and colours the weather page shows. Values are kept metric, as the service sends
// them with the unit group "metric".

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

// A value no reply has given.
constexpr double kWeatherCleared = -1000000.0;
// At most this many parsed replies are taken in one run.
constexpr int kWeatherRequestLimit = 21;

// Replies that parsed as JSON this run; survives a new dashboard.
extern int weatherRequestCount;

struct WeatherValues {
    double temp = kWeatherCleared;       // degrees Celsius
    double precip = kWeatherCleared;     // mm
    double wind = kWeatherCleared;       // km/h
    double cloud = kWeatherCleared;      // percent
    double visibility = kWeatherCleared; // km
    QString conditions;
};

// The timeline request for the current conditions at the place and UTC time. The address
// is the service's scheme and host; the key is percent-encoded into the query.
QUrl weather_request_url(const QString &serviceAddress, double latitude, double longitude,
                         const QDateTime &utcTime, const QString &key);

// False when the bytes are no JSON document (nothing is written then); otherwise the
// "currentConditions" that the reply holds, absent values cleared.
bool parse_weather_reply(const QByteArray &bytes, WeatherValues *values);

// One label of the weather page: its text and what becomes of its colour.
struct WeatherLabel {
    enum Colour { Keep, Normal, Red, Green };
    QString text;
    Colour colour = Keep;
};

struct WeatherDisplay {
    QString summary;
    WeatherLabel temp, rain, visibility, cloud, wind;
};

// The page in the user's units (outUnits 0 imperial, 1 metric; tempUnits 1 Celsius, else
// Fahrenheit). Thresholds apply to the metric values.
WeatherDisplay weather_display(const WeatherValues &values, int outUnits, int tempUnits);
