/*
 * Compares the program's constant tables with expected values, from camera names and the $GPRMC
 * pattern to unit factors, playback filters and colour scales. Several of these lists belong
 * together by index, so lengths and positions are checked as well as texts. Two globals copy from
 * the tables before main starts, and the first test looks at those copies; the others read the
 * tables directly.
 */
#include "static_tables.h"

#include <QtTest>

// Read by a global of this file while globals are being built: the tables must already
// be complete, whichever object file the linker initialises first.
static const QString nameSeenDuringStartup = cameraTypeNames.value(DELVO_QUISO);
// Copied now because by the time a test runs every global is built, and a list that was late would
// look complete.
static const int languagesSeenDuringStartup = languageNames.size();

class TestStaticTables : public QObject
{
    Q_OBJECT

private slots:
    void tablesReadyBeforeMain();
    void cameraNames_data();
    void cameraNames();
    void rmcPattern_data();
    void rmcPattern();
    void unitConversions();
    void unitNamesOutsideTheListAreEmpty();
    void clipRates_data();
    void clipRates();
    void integrityTexts();
    void exportListsEndWithAnEmptyEntry();
    void fixedTexts();
};

void TestStaticTables::tablesReadyBeforeMain()
{
    QCOMPARE(nameSeenDuringStartup, QStringLiteral("DELVO_QUISO"));
    QCOMPARE(languagesSeenDuringStartup, 14);
}

// The row titles are only labels: the position tested is the enumerator's own value, so a name
// inserted in the list without its enumerator shifts the later rows and fails them.
void TestStaticTables::cameraNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << int(UNKNOW) << "UNKNOW";
    QTest::newRow("15") << int(DELVO_QUISO) << "DELVO_QUISO";
    QTest::newRow("25") << int(APEMANC550v2) << "APEMANC550v2";
    QTest::newRow("26") << int(WHEELWITNESS_HD_PRO_PLUS) << "WHEELWITNESS_HD_PRO_PLUS";
    QTest::newRow("49") << int(KENWOOD_A510W) << "KENWOOD_A510W";
}

void TestStaticTables::cameraNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(cameraTypeNames.size(), kCameraTypeCount);
    QCOMPARE(cameraTypeNames.value(type), name);
    QCOMPARE(cameraTypeNames.indexOf(name), type);
    // Works on a copy, as removeDuplicates changes its list; it returns how many entries it
    // dropped, so 0 means that each name is unique.
    QCOMPARE(QStringList(cameraTypeNames).removeDuplicates(), 0);
}

// Expected are the 13 captures in order: hours, minutes, seconds, status, latitude, N or S,
// longitude, E or W, speed, course, day, month, year. In the first row 123519 splits into 12, 35,
// 19 and 230394 into 23, 03, 94; what follows the date is not captured.
void TestStaticTables::rmcPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("groups"); // empty: no match

    QTest::newRow("status A, N/E") << "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A"
                                   << QStringList{"12", "35",    "19",    "A",  "4807.038", "N", "01131.000",
                                                  "E",  "022.4", "084.4", "23", "03",       "94"};
    QTest::newRow("fractional seconds, S/W, after a subtitle line")
        << "00:00:01,000 --> 00:00:02,000\n"
           "$GPRMC,081836.500,A,3751.6500,S,14507.3600,W,000.0,360.0,130998,011.3,E*6B"
        << QStringList{"08", "18",    "36.500", "A",  "3751.6500", "S", "14507.3600",
                       "W",  "000.0", "360.0",  "13", "09",        "98"};
    // An empty field still counts as a group, so the groups behind it keep their numbers.
    QTest::newRow("empty course") << "$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,,191194,020.3,E*40"
                                  << QStringList{"22", "54",    "46", "A",  "4916.45", "N", "12311.12",
                                                 "W",  "000.5", "",   "19", "11",      "94"};
    QTest::newRow("status V") << "$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*7D"
                              << QStringList();
    QTest::newRow("other talker") << "$GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*74"
                                  << QStringList();
    QTest::newRow("lower case") << "$gprmc,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A"
                                << QStringList();
}

void TestStaticTables::rmcPattern()
{
    QFETCH(QString, text);
    QFETCH(QStringList, groups);
    // indexIn keeps its captures in the shared pattern object, so capturedTexts below must be read
    // before another search with it. Entry 0 is the whole match, which mid(1) drops.
    const int at = gprmcRegExp.indexIn(text);
    if (groups.isEmpty()) {
        QCOMPARE(at, -1);
        return;
    }
    QVERIFY(at >= 0);
    QCOMPARE(gprmcRegExp.captureCount(), 13);
    QCOMPARE(gprmcRegExp.capturedTexts().mid(1), groups);
}

// The tables differ in order: mph is entry 1 of speedFactorTable but entry 0 of speedUnitNames,
// and feet are entry 0 of altFactorTable. One index does not serve them all.
void TestStaticTables::unitConversions()
{
    // Stored data is km/h, km and metres; the factors turn them into the display units.
    QCOMPARE(100.0 * speedFactorTable[1], 62.1371); // km/h -> mph (outUnits 0)
    QCOMPARE(100.0 * speedFactorTable[0], 100.0);   // km/h -> km/h (outUnits 1)
    QCOMPARE(100.0 * altFactorTable[0], 328.084);   // m -> ft
    QCOMPARE(100.0 * altFactorTable[1], 100.0);     // m -> m
    QCOMPARE(0.5 * smallUnitFactors[0], 2640.0);    // half a mile in feet
    QCOMPARE(0.25 * smallUnitFactors[1], 250.0);    // quarter km in metres
    QCOMPARE(speedUnitNames.value(0), QStringLiteral("mph"));
    QCOMPARE(smallUnitNames.value(1), QStringLiteral("m"));
}

void TestStaticTables::unitNamesOutsideTheListAreEmpty()
{
    // value() gives an empty string outside the list, where at() would assert; with two entries,
    // -1 and 2 are the nearest such indexes.
    for (const QStringList *names : {&speedUnitNames, &distUnitNames, &distUnitShortNames, &smallUnitNames,
                                     &tempUnitNames, &timeFormatNames, &boolNames}) {
        QCOMPARE(names->size(), 2);
        QVERIFY(names->value(-1).isEmpty());
        QVERIFY(names->value(2).isEmpty());
    }
}

void TestStaticTables::clipRates_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("rate");
    for (int i = 0; i < 7; ++i) {
        // i = 0 gives 0.125, i = 3 gives 1 and i = 6 gives 8. Powers of two are exact in a double,
        // so the test may compare with == 1.0.
        const double rate = 0.125 * (1 << i);
        QTest::newRow(qPrintable(clipRateTable.labels.value(i))) << i << rate;
    }
}

// Each filter pair must really play at the rate its label names: setpts stretches by
// 1/rate, and the chain of atempo factors (each limited to 0.5..2.0) multiplies to rate.
void TestStaticTables::clipRates()
{
    QFETCH(int, index);
    QFETCH(double, rate);
    QCOMPARE(clipRateTable.labels.size(), 7);
    QCOMPARE(clipRateTable.videoFilters.size(), 7);
    QCOMPARE(clipRateTable.audioFilters.size(), 7);

    QString label = clipRateTable.labels.at(index);
    QVERIFY(label.endsWith(QLatin1Char('x')));
    label.chop(1);
    QCOMPARE(label.toDouble(), rate);

    const QString video = clipRateTable.videoFilters.at(index);
    const QString audio = clipRateTable.audioFilters.at(index);
    if (rate == 1.0) {
        QVERIFY(video.isEmpty());
        QVERIFY(audio.isEmpty());
        return;
    }
    QRegularExpression setpts(QStringLiteral("^setpts=([0-9.]+)\\*PTS$"));
    const QRegularExpressionMatch m = setpts.match(video);
    QVERIFY2(m.hasMatch(), qPrintable(video));
    QCOMPARE(m.captured(1).toDouble(), 1.0 / rate);

    // Since one step reaches no further than 2.0, a rate of 8 needs at least three, as in 2 * 2 *
    // 2, and 0.125 likewise 0.5 * 0.5 * 0.5.
    double tempo = 1.0;
    for (const QString &step : audio.split(QLatin1Char(','))) {
        QVERIFY2(step.startsWith(QLatin1String("atempo=")), qPrintable(audio));
        const double f = step.mid(7).toDouble();
        QVERIFY(f >= 0.5 && f <= 2.0);
        tempo *= f;
    }
    QCOMPARE(tempo, rate);
}

void TestStaticTables::integrityTexts()
{
    // Strips the trailing number, so that messages can be compared by wording alone: 2 and 4 share
    // theirs, as do 6 and 7.
    const auto withoutNumber = [](int n) {
        return integrity_message(n).remove(QRegularExpression(QStringLiteral(" \\(IntegrityCheck #\\d+\\)$")));
    };
    // Checks are numbered from 1, the array from 0: message 8 is integrityMessages[7]. The numbers
    // just outside the range yield an empty text.
    for (int n = 1; n <= kIntegrityCheckCount; ++n) {
        QVERIFY2(integrity_message(n).endsWith(QStringLiteral("(IntegrityCheck #%1)").arg(n)),
                 qPrintable(integrity_message(n)));
        QCOMPARE(integrity_message(n), QString::fromLatin1(integrityMessages[n - 1]));
    }
    QCOMPARE(withoutNumber(2), withoutNumber(4));
    QCOMPARE(withoutNumber(6), withoutNumber(7));
    QVERIFY(withoutNumber(1) != withoutNumber(2));
    QCOMPARE(integrity_message(8),
             QStringLiteral("Lat and lon are zero. Revert to last good lat and lon. (IntegrityCheck #8)"));
    QVERIFY(integrity_message(0).isEmpty());
    QVERIFY(integrity_message(kIntegrityCheckCount + 1).isEmpty());
}

void TestStaticTables::exportListsEndWithAnEmptyEntry()
{
    // Kinds and extensions match by position, so JSON goes with .geojson and TXT with .text. The
    // cache suffixes have no empty entry at the end.
    QCOMPARE(exportKindNames, (QStringList{"CSV", "GPX", "KML", "JSON", "TXT", QString()}));
    QCOMPARE(exportExtensions, (QStringList{".csv", ".gpx", ".kml", ".geojson", ".text", QString()}));
    QCOMPARE(cacheSuffixes, (QStringList{".cache", ".cacheF"}));
}

void TestStaticTables::fixedTexts()
{
    QCOMPARE(QString::fromLatin1(programVersion), QStringLiteral("4.0.6"));
    QCOMPARE(languageNames.first(), QStringLiteral("Default"));
    QCOMPARE(languageNames.last(), QStringLiteral("Vietnamese"));
    QCOMPARE(routeColors14.size(), 14);
    QCOMPARE(routeColors10.size(), 10);
    QCOMPARE(routeColors5.size(), 5);
    // Scales run from the same dark red for the slowest band; every entry is a JS literal.
    for (const QStringList *scale : {&routeColors5, &routeColors10, &routeColors14}) {
        QCOMPARE(scale->first(), QStringLiteral("'#B40032'"));
        // The single quotes belong to the entry, and the pattern takes upper-case hex digits only.
        for (const QString &c : *scale)
            QVERIFY2(QRegularExpression(QStringLiteral("^'#[0-9A-F]{6}'$")).match(c).hasMatch(), qPrintable(c));
    }
    QCOMPARE(fileManagerName, QStringLiteral("File Manager"));
}

QTEST_GUILESS_MAIN(TestStaticTables)
#include "tst_static_tables.moc"
