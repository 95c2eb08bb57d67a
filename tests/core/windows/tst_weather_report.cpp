// The weather request address, the reading of a reply and the page's texts and colours.

#include "weather_report.h"

#include <QUrlQuery>
#include <QtTest>

// Lets QtTest hold this enum in a table column, which valuesAreShownInTheUsersUnits needs for its
// "colour" column and its QFETCH.
Q_DECLARE_METATYPE(WeatherLabel::Colour)

namespace {

// Takes only the inside of the "currentConditions" object, such as "temp": 21.6, and wraps it into
// a whole reply before parsing. A fragment that breaks the JSON yields a default display, which
// the caller then compares like any other.
WeatherDisplay shown_for(const QByteArray &currentConditions, int outUnits, int tempUnits)
{
    WeatherValues values;
    if (!parse_weather_reply("{\"currentConditions\": {" + currentConditions + "}}", &values))
        return WeatherDisplay();
    return weather_display(values, outUnits, tempUnits);
}

} // namespace

class TstWeatherReport : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the private slots as tests, except that a slot ending in _data fills the table
    // for the slot of the same name without the suffix.
    void requestAddress();
    void keyIsEncodedIntoTheQuery();
    void replyThatIsNoJsonChangesNothing();
    void replyWithoutCurrentConditionsClearsEverything();
    void valuesAreShownInTheUsersUnits_data();
    void valuesAreShownInTheUsersUnits();
};

void TstWeatherReport::requestAddress()
{
    // Month, minute and second have one digit, so the expected 2023-05-17T14:03:09 also proves the
    // zero padding.
    const QDateTime when(QDate(2023, 5, 17), QTime(14, 3, 9), Qt::UTC);
    const QUrl url = weather_request_url(QStringLiteral("https://weather.example.org"), 37.3318, -122.02955, when,
                                         QStringLiteral("ABC123"));
    QVERIFY(url.isValid());
    // Compared fully encoded, because other forms of toString may decode the %2C%20 between the
    // coordinates. Both coordinates carry six decimals: 37.3318 becomes 37.331800.
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             QStringLiteral("https://weather.example.org/VisualCrossingWebServices/rest/services/timeline/"
                            "37.331800%2C%20-122.029550/2023-05-17T14:03:09"
                            "?timezone=Z&unitGroup=metric&include=current&key=ABC123&contentType=json"));
    // A local time is sent as the same instant in UTC.
    const QDateTime local = when.toOffsetFromUtc(2 * 3600);
    // The local clock reads 16:03:09 at two hours ahead of UTC, yet the path must still end in
    // 14:03:09.
    QVERIFY(weather_request_url(QStringLiteral("http://h"), 0, 0, local, QStringLiteral("k"))
                .path()
                .endsWith(QStringLiteral("/2023-05-17T14:03:09")));
}

void TstWeatherReport::keyIsEncodedIntoTheQuery()
{
    // A key holding query syntax must not add parameters or cut the address.
    const QUrl url = weather_request_url(QStringLiteral("http://h"), 1, 2, QDateTime::currentDateTimeUtc(),
                                         QStringLiteral("a&b=c#d e"));
    const QUrlQuery query(url);
    // Decoding must give back the whole key. With a bare "&" the value would end at "a", and "b"
    // would become a parameter of its own.
    QCOMPARE(query.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded), QStringLiteral("a&b=c#d e"));
    // contentType follows the key in the query, so a bare "#" in the key would push it into the
    // fragment and it would not be found here.
    QCOMPARE(query.queryItemValue(QStringLiteral("contentType")), QStringLiteral("json"));
    QVERIFY(!query.hasQueryItem(QStringLiteral("b")));
}

void TstWeatherReport::replyThatIsNoJsonChangesNothing()
{
    WeatherValues values;
    // A value set beforehand shows whether a failed parse writes to the struct; both an HTML error
    // page and an empty reply must leave it at 12.
    values.temp = 12.0;
    QVERIFY(!parse_weather_reply("<html>502 Bad Gateway</html>", &values));
    QVERIFY(!parse_weather_reply(QByteArray(), &values));
    QCOMPARE(values.temp, 12.0);
}

void TstWeatherReport::replyWithoutCurrentConditionsClearsEverything()
{
    WeatherValues values;
    values.temp = 12.0;
    values.conditions = QStringLiteral("Rain");
    // Valid JSON without the object counts as success, unlike a reply that cannot be parsed: old
    // values are cleared instead of kept.
    QVERIFY(parse_weather_reply("{\"days\": []}", &values));
    QCOMPARE(values.temp, kWeatherCleared);
    QVERIFY(values.conditions.isEmpty());
    const WeatherDisplay shown = weather_display(values, 1, 1);
    // Cleared numbers show as dashes, and Keep rather than Normal or a warning colour goes with
    // them.
    for (const WeatherLabel &label : {shown.temp, shown.rain, shown.visibility, shown.cloud, shown.wind}) {
        QCOMPARE(label.text, QStringLiteral("--- "));
        QCOMPARE(label.colour, WeatherLabel::Keep);
    }
}

// Each row holds a fragment for shown_for, the two unit settings, the field to look at and its
// expected text and colour. With outUnits 0 the texts are in miles, inches and mph, with 1 in km,
// mm and km/h; tempUnits 0 gives Fahrenheit and 1 Celsius.
void TstWeatherReport::valuesAreShownInTheUsersUnits_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("outUnits");
    QTest::addColumn<int>("tempUnits");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<WeatherLabel::Colour>("colour");
    const QString deg = QString(QChar(0x00B0));
    // 21.6 * 1.8 + 32 = 70.88, shown as 71, so the temperature is rounded after conversion.
    QTest::newRow("21.6 C in F") << QByteArray("\"temp\": 21.6") << 0 << 0 << "temp"
                                 << "71" + deg + " F" << WeatherLabel::Keep;
    QTest::newRow("21.6 C") << QByteArray("\"temp\": 21.6") << 1 << 1 << "temp"
                            << "22" + deg + " C" << WeatherLabel::Keep;
    QTest::newRow("-3.4 C") << QByteArray("\"temp\": -3.4") << 1 << 1 << "temp"
                            << "-3" + deg + " C" << WeatherLabel::Keep;
    // Cloud cover is cut, not rounded: 84.9 shows as 84% and stays green, while 85 is already red.
    QTest::newRow("cloud 84.9 green") << QByteArray("\"cloudcover\": 84.9") << 1 << 1 << "cloud"
                                      << "84%" << WeatherLabel::Green;
    QTest::newRow("cloud 85 red") << QByteArray("\"cloudcover\": 85.0") << 1 << 1 << "cloud"
                                  << "85%" << WeatherLabel::Red;
    // A number far beyond the int range must be capped at 2000000000, which still fits 32 bits,
    // before it becomes text.
    QTest::newRow("cloud absurd") << QByteArray("\"cloudcover\": 1e300") << 1 << 1 << "cloud"
                                  << "2000000000%" << WeatherLabel::Red;
    QTest::newRow("visibility 0.25 not red") << QByteArray("\"visibility\": 0.25") << 1 << 1 << "vis"
                                             << "0 km" << WeatherLabel::Normal;
    // The colour follows the value as sent, in km, whatever unit is shown; 0.2 is red although the
    // text is in miles.
    QTest::newRow("visibility 0.2 red, in mi") << QByteArray("\"visibility\": 0.2") << 0 << 0 << "vis"
                                               << "0 mi" << WeatherLabel::Red;
    // 24.1 km is about 14.98 miles, so cutting instead of rounding would show 14.
    QTest::newRow("visibility 24.1 in mi") << QByteArray("\"visibility\": 24.1") << 0 << 0 << "vis"
                                           << "15 mi" << WeatherLabel::Normal;
    QTest::newRow("precip 10.0 not red") << QByteArray("\"precip\": 10.0") << 1 << 1 << "rain"
                                         << "10 mm" << WeatherLabel::Normal;
    // 10.5 mm is about 0.41 inches and shows as 0, yet it is red because the limit applies to the
    // millimetres.
    QTest::newRow("precip 10.5 red, in in") << QByteArray("\"precip\": 10.5") << 0 << 0 << "rain"
                                            << "0 in" << WeatherLabel::Red;
    QTest::newRow("no precip") << QByteArray("\"temp\": 3") << 1 << 1 << "rain"
                               << "--- " << WeatherLabel::Keep;
    // A value that is present but no number counts as 0, whereas a missing one, as in the row
    // above, gives dashes.
    QTest::newRow("precip not a number reads 0") << QByteArray("\"precip\": \"n/a\"") << 1 << 1 << "rain"
                                                 << "0 mm" << WeatherLabel::Normal;
    // 30 km/h is about 18.6 mph, rounded to 19. Exactly 30 is still green; the next row shows 30.1
    // turning red.
    QTest::newRow("wind 30 green, 19 mph") << QByteArray("\"windspeed\": 30.0") << 0 << 0 << "wind"
                                           << "19 mph" << WeatherLabel::Green;
    QTest::newRow("wind 30.1 red") << QByteArray("\"windspeed\": 30.1") << 1 << 1 << "wind"
                                   << "30 km/h" << WeatherLabel::Red;
    QTest::newRow("conditions") << QByteArray("\"conditions\": \"Partially cloudy\"") << 1 << 1 << "summary"
                                << "Partially cloudy" << WeatherLabel::Keep;
}

void TstWeatherReport::valuesAreShownInTheUsersUnits()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, outUnits);
    QFETCH(int, tempUnits);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(WeatherLabel::Colour, colour);
    const WeatherDisplay shown = shown_for(reply, outUnits, tempUnits);
    // The summary is plain text without a colour, so the row's colour is not checked.
    if (field == QLatin1String("summary")) {
        QCOMPARE(shown.summary, text);
        return;
    }
    // Any name not listed here selects wind, so a new field in the table needs its own branch.
    const WeatherLabel label = field == QLatin1String("temp")    ? shown.temp
                               : field == QLatin1String("cloud") ? shown.cloud
                               : field == QLatin1String("vis")   ? shown.visibility
                               : field == QLatin1String("rain")  ? shown.rain
                                                                 : shown.wind;
    QCOMPARE(label.text, text);
    QCOMPARE(label.colour, colour);
}

// These tests need no window system, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TstWeatherReport)
#include "tst_weather_report.moc"
