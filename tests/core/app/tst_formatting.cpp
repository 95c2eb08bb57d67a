/*
 * Checks helpers that format durations and distances, pick a colour for a speed, and report the
 * UTC offset, the screen scale and the processor type, mostly against tables of expected results.
 * Several helpers take their settings from the globals config and GlobalStats instead of
 * arguments, so the tests write those before each call. main() is part of the screen scale test:
 * it takes one reading before any application object exists, then sets the environment and starts
 * the application for the second reading. The time zone test changes a variable of the whole
 * process and puts it back before it compares.
 */
#include "configuration.h"
#include "formatting.h"
#include "platform_info.h"
#include "shared_tables.h"

#include <QGuiApplication>
#include <QTimeZone>
#include <QtTest>

#include <ctime>

class TestFormatting : public QObject
{
    Q_OBJECT

public:
    // Public because main() fills it in. It starts at 0, which is not the expected 1, so a reading
    // that was never taken fails the test.
    float scaleWithoutApplication = 0.0f;

private slots:
    void init();
    void formatDuration_data();
    void formatDuration();
    void formatDistance_data();
    void formatDistance();
    void speedBandColor_data();
    void speedBandColor();
    void localUtcOffset_data();
    void localUtcOffset();
    void screenScaleFactor();
    void processorQuestions();

private:
    Configuration savedConfig;
    QByteArray savedTz;
    bool hadTz = false;
};

// Runs before every data row, so units or colour settings written by one row do not reach the
// next. GlobalStats is not reset here; speedBandColor() sets the field it depends on in each row.
void TestFormatting::init()
{
    config = Configuration();
}

void TestFormatting::formatDuration_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // Minutes and seconds are always shown; hours appear from 3600 seconds and days from 86400,
    // and from there on the smaller parts stay even when they are zero.
    QTest::newRow("0") << qint64(0) << "00m00s";
    QTest::newRow("59") << qint64(59) << "00m59s";
    QTest::newRow("60") << qint64(60) << "01m00s";
    QTest::newRow("3599") << qint64(3599) << "59m59s";
    QTest::newRow("3600") << qint64(3600) << "01h00m00s";
    QTest::newRow("86399") << qint64(86399) << "23h59m59s";
    QTest::newRow("86400") << qint64(86400) << "01d00h00m00s";
    QTest::newRow("1d1h1m1s") << qint64(86400 + 3600 + 60 + 1) << "01d01h01m01s";
    // 7322 seconds are 2 x 3600 + 2 x 60 + 2, hence 02h02m02s. The day count may grow beyond two
    // digits.
    QTest::newRow("123 days") << qint64(123) * 86400 + 7322 << "123d02h02m02s";
}

void TestFormatting::formatDuration()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    // Starts with old text to show that the helper replaces the string and does not append to it.
    QString out = QStringLiteral("old");
    format_duration(seconds, &out);
    QCOMPARE(out, text);
}

void TestFormatting::formatDistance_data()
{
    QTest::addColumn<int>("outUnits");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("text");
    // Unit 1 is kilometres and 0 is miles. Below 1 the smaller unit is used with one decimal: 0.25
    // x 1000 gives 250.0 m, and 0.5 x 5280 gives 2640.0 ft.
    QTest::newRow("0.25 km") << 1 << 0.25 << "250.0 m";
    QTest::newRow("0 km") << 1 << 0.0 << "0.0 m";
    // From 1 upwards the number of decimals falls as the value grows: three below 10, two below
    // 100 and one from there on.
    QTest::newRow("9.99949 km") << 1 << 9.99949 << "9.999 km";
    QTest::newRow("1 km") << 1 << 1.0 << "1.000 km";
    QTest::newRow("10 km") << 1 << 10.0 << "10.00 km";
    QTest::newRow("100 km") << 1 << 100.0 << "100.0 km";
    QTest::newRow("1234.56 km") << 1 << 1234.56 << "1234.6 km";
    QTest::newRow("0.5 mi") << 0 << 0.5 << "2640.0 ft";
    QTest::newRow("0.999 mi") << 0 << 0.999 << "5274.7 ft";
    QTest::newRow("12.3456 mi") << 0 << 12.3456 << "12.35 mi";
    // With an unknown unit a small distance becomes 0.0 and a large one keeps its number. The
    // unit's name is empty in both cases, which leaves the trailing space.
    QTest::newRow("unknown unit, small") << 2 << 0.5 << "0.0 ";
    QTest::newRow("unknown unit, large") << 2 << 5.0 << "5.000 ";
    QTest::newRow("negative unit") << -1 << 0.5 << "0.0 ";
}

void TestFormatting::formatDistance()
{
    QFETCH(int, outUnits);
    QFETCH(double, distance);
    QFETCH(QString, text);
    config.outUnits = outUnits;
    QString out;
    format_distance(&out, distance);
    QCOMPARE(out, text);
}

void TestFormatting::speedBandColor_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("autoScale");
    QTest::addColumn<float>("fastest");
    QTest::addColumn<float>("vmaxFixed");
    QTest::addColumn<float>("speed");
    QTest::addColumn<QString>("colour");

    const QString unchanged = QStringLiteral("unchanged");
    // With a single level the colour does not depend on the speed, not even when auto-scaling has
    // a fastest speed of 0 to work with.
    QTest::newRow("1 level") << 1 << false << 0.f << 100.f << 55.f << "'#FF0000'";
    QTest::newRow("1 level, auto") << 1 << true << 0.f << 100.f << 500.f << "'#FF0000'";
    QTest::newRow("5: 0") << 5 << false << 0.f << 100.f << 0.f << "'#B40032'";
    QTest::newRow("5: 19.9") << 5 << false << 0.f << 100.f << 19.9f << "'#B40032'";
    // Five levels up to 100 make bands 20 wide. A band includes its lower edge, so 19.9 is in the
    // first and 20 in the second.
    QTest::newRow("5: 20") << 5 << false << 0.f << 100.f << 20.f << "'#FF005A'";
    QTest::newRow("5: 99.9") << 5 << false << 0.f << 100.f << 99.9f << "'#00CFFF'";
    // The top of the scale and speeds beyond it stay in the last band; 100 / 20 would otherwise
    // point to a sixth.
    QTest::newRow("5: 100") << 5 << false << 0.f << 100.f << 100.f << "'#00CFFF'";
    QTest::newRow("5: 250") << 5 << false << 0.f << 100.f << 250.f << "'#00CFFF'";
    QTest::newRow("10: 9.9") << 10 << false << 0.f << 100.f << 9.9f << "'#B40032'";
    QTest::newRow("10: 10") << 10 << false << 0.f << 100.f << 10.f << "'#FF005A'";
    QTest::newRow("10: 55") << 10 << false << 0.f << 100.f << 55.f << "'#ABFF00'";
    QTest::newRow("10: 100") << 10 << false << 0.f << 100.f << 100.f << "'#0078FF'";
    QTest::newRow("14: 9.9 of 140") << 14 << false << 0.f << 140.f << 9.9f << "'#B40032'";
    QTest::newRow("14: 10 of 140") << 14 << false << 0.f << 140.f << 10.f << "'#FF005A'";
    // Bands are 140 / 14 = 10 wide, so 75 falls in the eighth, which covers 70 to 80.
    QTest::newRow("14: 75 of 140") << 14 << false << 0.f << 140.f << 75.f << "'#9BFF00'";
    QTest::newRow("14: 140") << 14 << false << 0.f << 140.f << 140.f << "'#0050FF'";
    // The scale's top comes from the fastest speed of the load when auto-scaling.
    QTest::newRow("auto: 31 of 50") << 5 << true << 50.f << 100.f << 31.f << "'#6CFF00'";
    // The same speed as in the row above: on a scale up to 50 the bands are 10 wide and 31 is in
    // the fourth, while up to 100 they are 20 wide and it is in the second.
    QTest::newRow("fixed: 31 of 100") << 5 << false << 50.f << 100.f << 31.f << "'#FF005A'";
    QTest::newRow("auto: 19.9 of 100") << 5 << true << 100.f << 300.f << 19.9f << "'#B40032'";
    QTest::newRow("auto: 20 of 100") << 5 << true << 100.f << 300.f << 20.f << "'#FF005A'";
    // For a level count without a colour table, zero and negative included, the output string is
    // left untouched.
    QTest::newRow("0 levels") << 0 << false << 0.f << 100.f << 30.f << unchanged;
    QTest::newRow("7 levels") << 7 << false << 0.f << 100.f << 30.f << unchanged;
    QTest::newRow("-5 levels") << -5 << false << 0.f << 100.f << 30.f << unchanged;
}

void TestFormatting::speedBandColor()
{
    QFETCH(int, levels);
    QFETCH(bool, autoScale);
    QFETCH(float, fastest);
    QFETCH(float, vmaxFixed);
    QFETCH(float, speed);
    QFETCH(QString, colour);

    config.colorLevels = levels;
    config.autoScaleRoute = autoScale;
    config.vmaxFixed = vmaxFixed;
    GlobalStats.fastestSpeed = fastest;
    QString out = QStringLiteral("unchanged");
    speed_band_color(&out, speed);
    QCOMPARE(out, colour);
}

void TestFormatting::localUtcOffset_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<double>("hours");
    QTest::newRow("UTC") << QByteArray("UTC0") << 0.0;
    // POSIX zone strings count hours west of Greenwich as positive, so EST5 means UTC-5 and -5:30
    // means UTC+5:30. Names with digits or signs have to stand in angle brackets.
    QTest::newRow("UTC-5, no DST") << QByteArray("EST5") << -5.0;
    QTest::newRow("UTC+5:30") << QByteArray("<+0530>-5:30") << 5.5;
    QTest::newRow("UTC+5:45") << QByteArray("<+0545>-5:45") << 5.75;
    QTest::newRow("UTC-9:30") << QByteArray("<-0930>9:30") << -9.5;
    // Named zones: the expected offset (DST included) from Qt's own zone database.
    for (const char *zone : {"America/New_York", "Europe/Berlin", "Australia/Adelaide"}) {
        const QTimeZone tz(zone);
        // A zone that this machine's database does not have is skipped and does not fail the test.
        if (!tz.isValid())
            continue;
        QTest::newRow(zone) << QByteArray(zone) << tz.offsetFromUtc(QDateTime::currentDateTimeUtc()) / 3600.0;
    }
}

void TestFormatting::localUtcOffset()
{
    QFETCH(QByteArray, tz);
    QFETCH(double, hours);

    // An unset TZ is different from an empty one, so its presence is remembered separately from
    // its value.
    const bool had = qEnvironmentVariableIsSet("TZ");
    const QByteArray old = qgetenv("TZ");
    qputenv("TZ", tz);
    // Makes the C library read the changed TZ; it is called again after the restore for the same
    // reason.
    tzset();
    const float got = local_utc_offset_hours();
    if (had)
        qputenv("TZ", old);
    else
        qunsetenv("TZ");
    // The old zone is back before the comparison, because a failing QCOMPARE returns from the
    // function at once.
    tzset();

    QCOMPARE(double(got), hours);
}

void TestFormatting::screenScaleFactor()
{
    // Without an application there are no screens to ask, and the helper must fall back to 1.
    QCOMPARE(scaleWithoutApplication, 1.0f);
    // Started with QT_SCALE_FACTOR=2 on the offscreen platform: every screen reports 2.
    QVERIFY(!QGuiApplication::screens().isEmpty());
    QCOMPARE(max_screen_scale_factor(), 2.0f);
}

void TestFormatting::processorQuestions()
{
    const QString arch = QSysInfo::buildCpuArchitecture();
    QCOMPARE(is_arm64_build(), arch == QLatin1String("arm64") || arch == QLatin1String("aarch64"));
    QCOMPARE(is_translated_process(), 0);
}

int main(int argc, char *argv[])
{
    TestFormatting test;
    // Has to come before the QGuiApplication below, since this reading is about the state without
    // one.
    test.scaleWithoutApplication = max_screen_scale_factor();
    // Qt reads the scale factor while the application object is being set up, so setting it later
    // would have no effect.
    qputenv("QT_SCALE_FACTOR", "2");
    // A platform chosen by the caller is kept; otherwise the offscreen one lets the test run
    // without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formatting.moc"
