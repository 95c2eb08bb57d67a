// The numbers of the Preferences: a value shown and read back unedited is the same value,
// and every value read back is held to its limits.

#include "preference_values.h"

#include <QtTest>

// Takes numbers to the text of a preference field and back through the functions of
// preference_values.h, and holds the results to the original value or to a limit. Data slots fill
// the rows; where one slot serves several fields, a field name in the row picks the function to
// call. The slots share one piece of state, the default QLocale: it is the C locale before the
// first slot and again after each one, so the German slots switch it at their own start.
class PreferenceValuesTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows below are written in the plain C form; the German rows set their own locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // Qt Test runs cleanup() after each row of a slot, also when a failed QCOMPARE has left it
    // early, so a German locale cannot leak into the next row.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void float_fields_round_trip_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole hours keep one decimal") << -8.0f << "-8.0";
        QTest::newRow("half hour") << 5.5f << "5.5";
        QTest::newRow("quarter hour is not rounded to 5.8") << 5.75f << "5.75";
        // 7 / 3600 = 0.00194... has no short decimal form, so the text is left open: an empty text
        // here means that only the way back is checked. Shown with one decimal, the value would
        // come back as 0.
        QTest::newRow("seven seconds in hours") << float(7.0 / 3600.0) << "";
        QTest::newRow("a tenth") << 0.1f << "0.1";
        QTest::newRow("zero") << 0.0f << "0.0";
    }
    void float_fields_round_trip()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        const QString shown = float_field_text(value);
        if (!text.isEmpty())
            QCOMPARE(shown, text);
        QCOMPARE(float_from_text(shown), value);
    }

    // The text is in hours, 1.5000 for 5400 seconds, so one step of its fourth decimal is 0.36
    // seconds. Seven seconds show as 0.0019 and read back as 6.84, which has to be rounded, not
    // cut, to give 7; -7 needs the same on the negative side.
    void clock_bias_round_trips_to_the_second_data()
    {
        QTest::addColumn<int>("seconds");
        for (int s : {0, 1, 7, -7, 59, 3599, 5400, -5400, 86399, 999999})
            QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void clock_bias_round_trips_to_the_second()
    {
        QFETCH(int, seconds);
        QCOMPARE(clock_bias_seconds(clock_bias_text(seconds)), seconds);
    }

    void clock_bias_reads_hours()
    {
        QCOMPARE(clock_bias_seconds("1.5"), 5400);
        QCOMPARE(clock_bias_text(5400), QStringLiteral("1.5000"));
        QCOMPARE(clock_bias_seconds("abc"), 0);
        // 1e300 is a valid number, but 3600 times it fits no int, so it gives 0 like a text
        // without a number, not the nearest limit.
        QCOMPARE(clock_bias_seconds("1e300"), 0);
    }

    void graph_bounds_are_limited_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::newRow("negative lower bound") << int(GraphSpeed) << "-5" << 0.0;
        QTest::newRow("speed above 300") << int(GraphSpeed) << "500" << 300.0;
        QTest::newRow("distance above 1000") << int(GraphDistance) << "1500.5" << 1000.0;
        QTest::newRow("bearing above 360") << int(GraphBearing) << "361" << 360.0;
        QTest::newRow("altitude within") << int(GraphAltitude) << "1234.5" << 1234.5;
        QTest::newRow("hdop above 20") << int(GraphHdop) << "21" << 20.0;
        QTest::newRow("sats above 20") << int(GraphSatellites) << "25" << 20.0;
        QTest::newRow("sats read whole") << int(GraphSatellites) << "12" << 12.0;
        QTest::newRow("not a number") << int(GraphHdop) << "x" << 0.0;
        // NaN compares false with both limits, so a clamp made of comparisons can let it through,
        // and infinity would end at the upper limit. Both must give 0 like any other text that is
        // no usable number.
        QTest::newRow("nan") << int(GraphHdop) << "nan" << 0.0;
        QTest::newRow("infinity") << int(GraphAltitude) << "inf" << 0.0;
    }
    void graph_bounds_are_limited()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(double, stored);
        QCOMPARE(graph_bound_from_text(kind, text), stored);
    }

    void graph_bound_text_round_trips()
    {
        for (double v : {0.0, 100.0, 2.25, 5000.0, 0.05})
            QCOMPARE(graph_bound_from_text(GraphAltitude, graph_bound_text(GraphAltitude, v)), v);
        // A whole bound keeps one decimal, but satellites are a count and show none. 2.25 and 0.05
        // above need two decimals to survive, so one is the least shown, not a fixed number.
        QCOMPARE(graph_bound_text(GraphSpeed, 100.0), QStringLiteral("100.0"));
        QCOMPARE(graph_bound_text(GraphSatellites, 20.0), QStringLiteral("20"));
    }

    void limited_fields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::newRow("trip gap 0") << "tripGap"
                                    << "0" << 1.0;
        QTest::newRow("trip gap empty") << "tripGap"
                                        << "" << 1.0;
        QTest::newRow("trip gap 1") << "tripGap"
                                    << "1" << 1.0;
        QTest::newRow("trip gap 12") << "tripGap"
                                     << "12" << 12.0;
        QTest::newRow("speedometer 5") << "speedo"
                                       << "5" << 10.0;
        QTest::newRow("speedometer 400") << "speedo"
                                         << "400" << 300.0;
        QTest::newRow("speedometer 120") << "speedo"
                                         << "120" << 120.0;
        QTest::newRow("skip negative") << "skip"
                                       << "-3" << 0.0;
        QTest::newRow("skip 2.5") << "skip"
                                  << "2.5" << 2.5;
        QTest::newRow("replay 0") << "replay"
                                  << "0" << 0.1;
        QTest::newRow("replay text") << "replay"
                                     << "x" << 0.1;
        QTest::newRow("replay 7") << "replay"
                                  << "7" << 7.0;
    }
    void limited_fields()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(double, stored);
        // -1 matches no expected value in this table, so the start value cannot pass for a result.
        // A field name without a branch of its own goes to the replay function, so a new field
        // needs its own branch.
        double value = -1;
        if (field == "tripGap")
            value = trip_gap_from_text(text);
        else if (field == "speedo")
            value = max_user_speedo_from_text(text);
        else if (field == "skip")
            value = skip_from_text(text);
        else
            value = instant_replay_from_text(text);
        // A float 0.1 is about 0.1000000015 as a double, too far from the double 0.1 for QCOMPARE;
        // narrowing both sides makes them meet.
        QCOMPARE(float(value), float(stored));
    }

    void fixed_route_speed_in_the_unit_shown()
    {
        const double mph = 0.621371;
        // The factor turns the stored speed into the shown one: 140 * 0.621371 = 86.99, shown as
        // 87. Reading back divides, 87 / 0.621371 = 140.013, so a speed shown in another unit does
        // not return exactly.
        QCOMPARE(vmax_text(140.0f, mph), QStringLiteral("87"));
        QCOMPARE(vmax_text(140.0f, 1.0), QStringLiteral("140"));
        QVERIFY(qAbs(vmax_from_text("87", mph) - 140.013f) < 0.01f);
        QCOMPARE(vmax_from_text("87", 1.0), 87.0f);
    }

    // A German user sees and types decimal commas and may group thousands with points; the
    // plain C form is still understood, and what is stored is the value that was meant.
    void fields_follow_the_users_locale_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        // In German "1.500" is 1500, in the C form it is 1.5, so the user's locale has to win over
        // the C form.
        QTest::newRow("trip gap with a thousands point") << "tripGap"
                                                         << "1.500" << 1500.0;
        QTest::newRow("trip gap plain") << "tripGap"
                                        << "1500" << 1500.0;
        QTest::newRow("clock bias with a comma") << "clockBias"
                                                 << "1,5" << 5400.0;
        // In German grouping three digits follow the point, so "1.5" is no German number and is
        // read in the C form.
        QTest::newRow("clock bias in the C form") << "clockBias"
                                                  << "1.5" << 5400.0;
        QTest::newRow("skip with a comma") << "skip"
                                           << "2,5" << 2.5;
        QTest::newRow("replay with a comma") << "replay"
                                             << "0,25" << 0.25;
        // Read as German this is 1000 and is held to 300; in the C form it would be 1 and end at
        // the lower limit of 10.
        QTest::newRow("speedometer with a thousands point") << "speedo"
                                                            << "1.000" << 300.0;
        QTest::newRow("altitude bound with a comma") << "alt"
                                                     << "1234,5" << 1234.5;
        QTest::newRow("satellite bound") << "sats"
                                         << "12" << 12.0;
        QTest::newRow("offset with a comma") << "float"
                                             << "-3,5" << -3.5;
        QTest::newRow("no number") << "float"
                                   << "x" << 0.0;
    }
    void fields_follow_the_users_locale()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(double, stored);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        double value = -1;
        if (field == "tripGap")
            value = trip_gap_from_text(text);
        else if (field == "clockBias")
            value = clock_bias_seconds(text);
        else if (field == "skip")
            value = skip_from_text(text);
        else if (field == "replay")
            value = instant_replay_from_text(text);
        else if (field == "speedo")
            value = max_user_speedo_from_text(text);
        else if (field == "alt")
            value = graph_bound_from_text(GraphAltitude, text);
        else if (field == "sats")
            value = graph_bound_from_text(GraphSatellites, text);
        else
            value = float_from_text(text);
        // The fractions in this table, such as 0.25 and 1234.5, are exact in float and double
        // alike, so they need no narrowing as in limited_fields(). A row with 0.1 could need it.
        QCOMPARE(value, stored);
    }

    void german_texts_show_commas_and_read_back()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(clock_bias_text(5400), QStringLiteral("1,5000"));
        QCOMPARE(float_field_text(5.75f), QStringLiteral("5,75"));
        QCOMPARE(float_field_text(-8.0f), QStringLiteral("-8,0"));
        QCOMPARE(graph_bound_text(GraphAltitude, 1234.5), QStringLiteral("1234,5"));
        // The field shows no thousands point, though reading accepts one.
        QCOMPARE(whole_number_text(1500), QStringLiteral("1500"));
        QCOMPARE(trip_gap_from_text(whole_number_text(1500)), 1500);
        for (int seconds : {7, -5400, 999999})
            QCOMPARE(clock_bias_seconds(clock_bias_text(seconds)), seconds);
        const float seven = float(7.0 / 3600.0);
        QCOMPARE(float_from_text(float_field_text(seven)), seven);
        QCOMPARE(graph_bound_from_text(GraphAltitude, graph_bound_text(GraphAltitude, 0.05)), 0.05);
    }

    void utc_offset_change_threshold()
    {
        QVERIFY(!utc_offset_changed(5.75f, 5.75f));
        QVERIFY(utc_offset_changed(2.0f, 3.5f));
        // A purely relative comparison would take any nonzero value for a change from 0, so the
        // tolerance has to hold at zero too.
        QVERIFY(!utc_offset_changed(0.0f, 0.00000001f));
    }

    // The language row names a language, also under a locale that names none.
    void system_language_is_named_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("name");
        // The C locale has no language to name, so English stands in. Names are the English ones,
        // "German" and not "Deutsch", and carry no country: US English gives plain "English".
        QTest::newRow("unset (C)") << QLocale::c() << QStringLiteral("English");
        QTest::newRow("POSIX") << QLocale(QStringLiteral("POSIX")) << QStringLiteral("English");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("German");
        QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Egypt) << QStringLiteral("Arabic");
        QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("English");
    }
    void system_language_is_named()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, name);
        QCOMPARE(system_language_name(locale), name);
    }
};

QTEST_GUILESS_MAIN(PreferenceValuesTest)
#include "tst_preference_values.moc"
