// The dashboard window: its layout in both orientations, clicks on the speedometer and the
// compass, pages, read-outs, the rebuilt gauge, and the weather through a local server.

#include "canned_http_server.h"
#include "compiled_resources.h"
#include "configuration.h"
#include "data_dialog.h"
#include "fake_credential_backend.h"
#include "qc_gauge_items.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "weather_report.h"
#include "web_services.h"
#include "window_pointers.h"

#include <QCalendarWidget>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStackedWidget>
#include <QTcpServer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Opens the settings anew on each call, so it sees what the dashboard has stored. The default of
// -1 tells "nothing stored" from the valid index 0.
int stored_vehicle_index()
{
    return open_settings()->value(QStringLiteral("configuration/compassPointer"), -1).toInt();
}

// Finds a label by its place on the dial, since the items are not looked up by name. The exact
// float comparison holds because callers pass whole numbers such as 35 and 85. Null when no label
// stands there.
QcLabelItem *label_at(dataDialog &dialog, float position)
{
    for (QcItem *item : dialog.findChild<QcGaugeWidget *>()->items())
        if (auto *label = qobject_cast<QcLabelItem *>(item))
            if (label->position() == position)
                return label;
    return nullptr;
}

// The first needle among the gauge's items, or null if there is none.
QcNeedleItem *needle_of(dataDialog &dialog)
{
    for (QcItem *item : dialog.findChild<QcGaugeWidget *>()->items())
        if (auto *needle = qobject_cast<QcNeedleItem *>(item))
            return needle;
    return nullptr;
}

// The search goes through all levels below the dialog and needs both the object name and the type
// to match; otherwise the result is null.
template <class T> T *child(dataDialog &dialog, const char *name)
{
    return dialog.findChild<T *>(QString::fromLatin1(name));
}

// A click on the dashboard waits for a possible second click before it counts as one; true
// once that wait has ended (the single click then has happened, or never will).
bool single_click_decided(dataDialog &dialog)
{
    // Call this after the click: a timer that has not been started is inactive too and gives true
    // at once. A missing timer gives false.
    auto *timer = child<QTimer>(dialog, "singleClickTimer");
    // qWaitFor runs the event loop, without which the timer could not fire.
    return timer && QTest::qWaitFor([timer] { return !timer->isActive(); }, 5000);
}

// Cuts a request line down to its path: "GET /a/b?key=x HTTP/1.1" gives "/a/b". value() yields an
// empty array instead of failing when a part is missing.
QByteArray request_path(const QByteArray &requestLine)
{
    return requestLine.split(' ').value(1).split('?').value(0);
}

// These are globals because a Qt message handler is a plain function and cannot carry state of its
// own.
QStringList logged;
QtMessageHandler previousHandler = nullptr;

void capture_messages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    logged << message;
    // Passing the message on keeps it in the test's normal output.
    if (previousHandler)
        previousHandler(type, context, message);
}

// A reply with just the fields the tests vary, for example "temp": 10.2 and "precip": 12.5; the
// conditions are fixed.
QByteArray weather_json(double temp, double precip)
{
    return http_response(200, "OK", "{\"currentConditions\": {\"temp\": " + QByteArray::number(temp)
                                        + ", \"precip\": " + QByteArray::number(precip)
                                        + ", \"conditions\": \"Clear\"}}");
}

} // namespace

// Each test builds its own dashboard on the stack, after setting the shared configuration it
// needs. init() resets that shared state before every test and data row, so no test depends on
// another's order.
class TstDataDialog : public QObject
{
    Q_OBJECT

    SettingsSandbox sandbox;
    // Replaced by init() for every test; tests insert a key here when the weather button should
    // find one.
    FakeCredentialBackend *keys = nullptr;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formInBothOrientations_data();
    void formInBothOrientations();
    void singleClickOnTheSpeedometerSwapsUnits_data();
    void singleClickOnTheSpeedometerSwapsUnits();
    void clickOnTheGaugeReachesTheDashboard();
    void doubleClickLeavesTheUnits();
    void compassPressCyclesVehicles();
    void settingsOutsideTheirRangesAreHeld();
    void pagesWrapBothWays();
    void positionReadouts();
    void rebuildsDeleteTheOldItems();
    void weatherNeedsAKey();
    void weatherRepliesAreEachTakenOnce();
    void failedWeatherRequestChangesNothingAndHidesTheKey();
    void weatherLimit();
};

void TstDataDialog::initTestCase()
{
    QVERIFY(sandbox.isValid());
    register_compiled_resources();
    // A proxy from the machine's environment must not stand between client and server.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// Clears both the stored settings and the globals that tests change. Tests count on the result:
// units start at 0, which is mph, and no weather reply has been counted.
void TstDataDialog::init()
{
    open_settings()->clear();
    config = Configuration();
    GlobalStats = GlobalStatistics();
    weatherRequestCount = 0;
    keys = install_fake_credential_backend();
}

void TstDataDialog::cleanup()
{
    // The dialogs are locals and are already destroyed here, also after a failed check, so the
    // shared pointer must not keep pointing at one.
    dataWin = nullptr;
}

// The title of the vertical form ends in a space, and the comparison is exact. In the vertical
// form the pages start at y 192; in the horizontal one they start at x 210.
void TstDataDialog::formInBothOrientations_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("pages");
    QTest::addColumn<QRect>("readouts");
    QTest::newRow("vertical") << true << "Dashboard " << QSize(210, 574) << QRect(0, 192, 210, 201)
                              << QRect(0, 387, 210, 185);
    QTest::newRow("horizontal") << false << "Dashboard" << QSize(610, 194) << QRect(210, 0, 210, 201)
                                << QRect(420, 0, 181, 190);
}

void TstDataDialog::formInBothOrientations()
{
    QFETCH(bool, vertical);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QRect, pages);
    QFETCH(QRect, readouts);
    // Set before the dialog is built, because its layout is checked straight after construction.
    config.dashboardVertical = vertical;
    dataDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("dataDialogVert"));
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.size(), size);
    QCOMPARE(child<QStackedWidget>(dialog, "stackedWidget")->geometry(), pages);
    QCOMPARE(child<QGroupBox>(dialog, "groupBox_3")->geometry(), readouts);
    // 0.94 of the group's height, centred across it.
    QCOMPARE(dialog.findChild<QcGaugeWidget *>()->geometry(), QRect(16, 5, 178, 178));
    // The full set of gauge items; rebuildsDeleteTheOldItems() relies on the same number.
    QCOMPARE(dialog.findChild<QcGaugeWidget *>()->items().size(), 13);
    QCOMPARE(label_at(dialog, 85)->text(), QStringLiteral("mph"));
    QCOMPARE(child<QLabel>(dialog, "tempLabel")->text(), QStringLiteral("--- "));
    QCOMPARE(child<QLabel>(dialog, "latDirectionLabel")->text(), QStringLiteral("N"));
    QCOMPARE(child<QWidget>(dialog, "meterWidget")->styleSheet(),
             QStringLiteral("QWidget {image: url(:/images/meter-0.png);}"));
}

// The rows stand on both sides of the speedometer's edge: y 189 is the last row inside and 190 the
// first outside in the vertical form, x 209 and 210 in the horizontal one.
void TstDataDialog::singleClickOnTheSpeedometerSwapsUnits_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("units");
    QTest::newRow("vertical, y 189") << true << QPoint(100, 189) << 1;
    QTest::newRow("vertical, y 190") << true << QPoint(100, 190) << 0;
    QTest::newRow("horizontal, x 209") << false << QPoint(209, 100) << 1;
    QTest::newRow("horizontal, x 210") << false << QPoint(210, 100) << 0;
}

void TstDataDialog::singleClickOnTheSpeedometerSwapsUnits()
{
    QFETCH(bool, vertical);
    QFETCH(QPoint, at);
    QFETCH(int, units);
    config.dashboardVertical = vertical;
    dataDialog dialog;
    dataWin = &dialog;
    QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, at);
    // Needed for the rows outside the edge as well: checked earlier, unchanged units would only
    // show that the click had not been decided yet.
    QVERIFY(single_click_decided(dialog));
    QCOMPARE(config.outUnits, units);
    QCOMPARE(label_at(dialog, 85)->text(), units == 1 ? QStringLiteral("km/h") : QStringLiteral("mph"));
    // Speeds are held in km/h, so the factor is 1 for km/h and 0.621371 for mph.
    QCOMPARE(config.speedFactor, units == 1 ? 1.0 : 0.621371);
}

void TstDataDialog::clickOnTheGaugeReachesTheDashboard()
{
    config.dashboardVertical = true;
    dataDialog dialog;
    dataWin = &dialog;
    // The event goes to the gauge, a child widget covering part of the speedometer, so it must get
    // from there to the dashboard to swap the units.
    QTest::mouseClick(dialog.findChild<QcGaugeWidget *>(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QTRY_COMPARE(config.outUnits, 1);
}

void TstDataDialog::doubleClickLeavesTheUnits()
{
    config.dashboardVertical = true;
    dataDialog dialog;
    dataWin = &dialog;
    const QPoint at(100, 100);
    QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(&dialog, Qt::LeftButton, Qt::NoModifier, at);
    // The release that ends a double click must not count as a new single click.
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, at);
    // The first click had started the wait; once that is over, unchanged units show that the
    // double click cancelled it.
    QVERIFY(single_click_decided(dialog));
    QCOMPARE(config.outUnits, 0);
    // The next single click is one again.
    QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, at);
    QTRY_COMPARE(config.outUnits, 1);
}

void TstDataDialog::compassPressCyclesVehicles()
{
    config.dashboardVertical = true;
    // Stored before the dialog is built, one step short of the last index: the presses go from 22
    // to 23 and then wrap to 0.
    open_settings()->setValue(QStringLiteral("configuration/compassPointer"), 22);
    dataDialog dialog;
    // value(0) gives null for an empty scene, which the next check reports, where indexing would
    // stop the program.
    auto *vehicle = child<QGraphicsView>(dialog, "carGraphicsView")->scene()->items().value(0);
    QVERIFY(vehicle);
    QVERIFY(!vehicle->isVisible());
    dialog.show_vehicle();
    QVERIFY(vehicle->isVisible());
    QVERIFY(!vehicle->boundingRect().isEmpty()); // the image was found
    // 192 is the top of the pages in the vertical form, so this is 50 pixels into the first page.
    const QPoint compass(100, 192 + 50);
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, compass);
    // The index changes on the press itself, without a release or a wait.
    QCOMPARE(stored_vehicle_index(), 23);
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, compass);
    QCOMPARE(stored_vehicle_index(), 0);
    // Below the compass view, or on another page, a press changes nothing.
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(100, 192 + 171));
    QCOMPARE(stored_vehicle_index(), 0);
    // The same point on page 1 does nothing, so the position alone does not decide.
    child<QStackedWidget>(dialog, "stackedWidget")->setCurrentIndex(1);
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, compass);
    QCOMPARE(stored_vehicle_index(), 0);
}

void TstDataDialog::settingsOutsideTheirRangesAreHeld()
{
    // Only a hand-edited store holds these; the dashboard still opens.
    open_settings()->setValue(QStringLiteral("configuration/compassPointer"), 99);
    // With the automatic range off, the user's maximum is used; its 0 must be raised to 10, or the
    // gauge would have no range.
    config.autoSpeedo = false;
    config.maxUserSpeedo = 0;
    dataDialog dialog;
    QCOMPARE(config.speedoMax, 10);
    QCOMPARE(needle_of(dialog)->maxValue(), 10.0f);
    dialog.show_vehicle();
    // The point lies on the pages of the horizontal form, which span x 210 to 419.
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(300, 50));
    // A stored 99 is taken as 0, so one press leads to 1.
    QCOMPARE(stored_vehicle_index(), 1);
}

// There are three pages: left from 0 wraps to 2, and right from 2 wraps back to 0.
void TstDataDialog::pagesWrapBothWays()
{
    dataDialog dialog;
    auto *pages = child<QStackedWidget>(dialog, "stackedWidget");
    QCOMPARE(pages->currentIndex(), 0);
    child<QToolButton>(dialog, "leftButton")->click();
    QCOMPARE(pages->currentIndex(), 2);
    child<QToolButton>(dialog, "rightButton")->click();
    QCOMPARE(pages->currentIndex(), 0);
    child<QToolButton>(dialog, "rightButton")->click();
    QCOMPARE(pages->currentIndex(), 1);
}

void TstDataDialog::positionReadouts()
{
    config.altUnits = 1;
    dataDialog dialog;
    dialog.set_fields_visible(false, true, true);
    // isHidden() tells whether a widget was hidden explicitly. isVisible() would be false for
    // every field, since the dialog is never shown.
    QVERIFY(child<QLCDNumber>(dialog, "altitudeNumber")->isHidden());
    QVERIFY(child<QLabel>(dialog, "altitudeLabel")->isHidden());
    QVERIFY(!child<QLCDNumber>(dialog, "satsNumber")->isHidden());
    const QDateTime when(QDate(2024, 3, 9), QTime(10, 0), Qt::UTC);
    // A southern latitude and a longitude of exactly 0: the sign moves into the direction label,
    // so -33.5 reads S 33.5, and 0 counts as east.
    dialog.update_position(when, false, true, true, 9, -33.5, 0.0, 50.0f, 0.5, 0.0, 1.5f, 321.0);
    QCOMPARE(child<QLabel>(dialog, "latDirectionLabel")->text(), QStringLiteral("S"));
    QCOMPARE(child<QLabel>(dialog, "lonDirectionLabel")->text(), QStringLiteral("E"));
    QCOMPARE(child<QLCDNumber>(dialog, "latitudeNumber")->value(), 33.5);
    QCOMPARE(child<QLCDNumber>(dialog, "satsNumber")->intValue(), 9);
    QCOMPARE(child<QLCDNumber>(dialog, "altitudeNumber")->intValue(), 0); // no altitude: untouched
    // The distance is already in miles here: 0.5 * 5280 = 2640 feet.
    QCOMPARE(label_at(dialog, 35)->text(), QStringLiteral("2640.0 ft"));
    QCOMPARE(child<QWidget>(dialog, "meterWidget")->styleSheet(),
             QStringLiteral("QWidget {image: url(:/images/meter-4.png);}"));
    QCOMPARE(child<QCalendarWidget>(dialog, "calendarWidget")->selectedDate(), QDate(2024, 3, 9));
    config.outUnits = 1;
    dialog.update_position(when, true, true, true, 9, 1, 1, 50.0f, 12.3456, 0.0, 1.0f, 321.7);
    // intValue() rounds, so 321.7 would read 322 if it were shown as given; 321 means the altitude
    // is cut to a whole number first.
    QCOMPARE(child<QLCDNumber>(dialog, "altitudeNumber")->intValue(), 321);
    QCOMPARE(label_at(dialog, 35)->text(), QStringLiteral("12.35 km"));
}

void TstDataDialog::rebuildsDeleteTheOldItems()
{
    dataDialog dialog;
    auto *gauge = dialog.findChild<QcGaugeWidget *>();
    // Counts the living child objects, not the gauge's own list, so an item dropped from the list
    // but never deleted would show up here.
    const int children = gauge->findChildren<QcItem *>().size();
    QCOMPARE(children, 13);
    // In km/h. The dial ends at the next ten above it: 87.3 * 0.621371 is about 54.2, giving 60 in
    // mph, while km/h gives 90.
    GlobalStats.fastestSpeed = 87.3f;
    for (int i = 0; i < 5; ++i) {
        config.outUnits = i % 2;
        // Changing outUnits does not change the factor by itself; it must be chosen again before
        // the gauge is rebuilt.
        select_speed_factor();
        dialog.setup_speedometer();
    }
    // No event loop runs in between, so the old items must be gone at once and not merely be due
    // for deletion.
    QCOMPARE(gauge->findChildren<QcItem *>().size(), children);
    QCOMPARE(config.speedoMax, 60); // the last rebuild was in mph
    QCOMPARE(needle_of(dialog)->maxValue(), 60.0f);
    config.outUnits = 1;
    select_speed_factor();
    dialog.setup_speedometer();
    QCOMPARE(config.speedoMax, 90);
}

void TstDataDialog::weatherNeedsAKey()
{
    CannedHttpServer http;
    // Points the weather service at the local server, which would record a request if one were
    // sent.
    set_weather_service_address(http.url(QString()).toString());
    dataDialog dialog;
    child<QToolButton>(dialog, "getWeatherButton")->click();
    QVERIFY(child<QPlainTextEdit>(dialog, "summaryTextEdit")->toPlainText().contains(QStringLiteral("key")));
    // Gives a request time to arrive; an empty list right after the click would prove little.
    QTest::qWait(200);
    QVERIFY(http.requestLines.isEmpty());
}

void TstDataDialog::weatherRepliesAreEachTakenOnce()
{
    CannedHttpServer http;
    QVERIFY(http.listening());
    set_weather_service_address(http.url(QStringLiteral("/")).toString());
    keys->entries.insert(QString::fromLatin1(kWeatherKeyEntry), QStringLiteral("s3cret"));
    config.outUnits = 1;
    config.tempUnits = 1;
    dataDialog dialog;
    const QDateTime when(QDate(2024, 3, 9), QTime(10, 0), Qt::UTC);
    dialog.update_position(when, false, false, false, 0, 10.5, 20.25, 0, 0, 0, 0, 0);
    child<QToolButton>(dialog, "getWeatherButton")->click();
    // The position moves before the first reply comes, so the two requests have different paths
    // and can be answered separately.
    dialog.update_position(when, false, false, false, 0, 11.5, 20.25, 0, 0, 0, 0, 0);
    child<QToolButton>(dialog, "getWeatherButton")->click();
    QTRY_COMPARE(http.requestLines.size(), 2);
    // Both requests are in flight at once, so they may reach the server in either order.
    const int firstAt = http.requestLines[0].contains("/timeline/10.500000%2C") ? 0 : 1;
    // Sorted by latitude, not by arrival; 1 - firstAt picks the other of the two.
    const QByteArray first = http.requestLines[firstAt];
    const QByteArray second = http.requestLines[1 - firstAt];
    // Coordinates carry six decimals, and the comma and space between them are percent-encoded.
    QVERIFY(first.contains("/timeline/10.500000%2C%2020.250000/2024-03-09T10:00:00?"));
    QVERIFY(first.contains("key=s3cret"));
    QVERIFY(second.contains("/timeline/11.500000%2C%2020.250000/"));

    auto *temp = child<QLabel>(dialog, "tempLabel");
    auto *rain = child<QLabel>(dialog, "rainLabel");
    // The first request answers first: its reply is taken although a newer request waits.
    http.answer_waiting(request_path(first), weather_json(10.2, 12.5));
    // The count rises when a reply is taken, not when a request is sent, so it also shows that the
    // labels are up to date.
    QTRY_COMPARE(weatherRequestCount, 1);
    QCOMPARE(temp->text(), QStringLiteral("10") + QChar(0x00B0) + QStringLiteral(" C"));
    QCOMPARE(rain->styleSheet(), QStringLiteral("color:red;"));
    http.answer_waiting(request_path(second), weather_json(20.4, 1.0));
    QTRY_COMPARE(weatherRequestCount, 2);
    QCOMPARE(temp->text(), QStringLiteral("20") + QChar(0x00B0) + QStringLiteral(" C"));
    // Light rain again: back to the page's colour.
    QCOMPARE(rain->styleSheet(), QStringLiteral("color: rgb(194, 228, 255);"));
    // Leaves time for a reply to be handled a second time, which would push the count past 2.
    QTest::qWait(200);
    QCOMPARE(weatherRequestCount, 2);
    // Shown again in the other units when the gauge is rebuilt.
    config.tempUnits = 0;
    dialog.setup_speedometer();
    // Worked out from the unrounded reply: 20.4 * 1.8 + 32 = 68.72, shown as 69. The displayed 20
    // would have given 68.
    QCOMPARE(temp->text(), QStringLiteral("69") + QChar(0x00B0) + QStringLiteral(" F"));
}

void TstDataDialog::failedWeatherRequestChangesNothingAndHidesTheKey()
{
    // A port where nothing listens: the request fails, its reply is no JSON.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    // Read before closing, since a server that is not listening reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    set_weather_service_address(QStringLiteral("http://127.0.0.1:%1").arg(port));
    keys->entries.insert(QString::fromLatin1(kWeatherKeyEntry), QStringLiteral("s3cret"));
    dataDialog dialog;
    // Emptied first, so that the wait below cannot be met by a message from before.
    logged.clear();
    previousHandler = qInstallMessageHandler(capture_messages);
    child<QToolButton>(dialog, "getWeatherButton")->click();
    // contains() on a list compares whole entries, so one message must be exactly this text.
    QTRY_VERIFY(logged.contains(QStringLiteral("ERROR!")));
    qInstallMessageHandler(previousHandler);
    // All messages are joined, so the key is found in whichever one it appears.
    QVERIFY2(!logged.join(QLatin1Char('\n')).contains(QStringLiteral("s3cret")), qPrintable(logged.join(QLatin1Char('\n'))));
    // A failed request does not use up any of the request limit.
    QCOMPARE(weatherRequestCount, 0);
    QCOMPARE(child<QLabel>(dialog, "tempLabel")->text(), QStringLiteral("--- "));
}

void TstDataDialog::weatherLimit()
{
    // With a key present, the refusal can only come from the limit.
    keys->entries.insert(QString::fromLatin1(kWeatherKeyEntry), QStringLiteral("k"));
    // The count starts at the limit itself, so the very next click must be refused.
    weatherRequestCount = kWeatherRequestLimit;
    dataDialog dialog;
    auto *button = child<QToolButton>(dialog, "getWeatherButton");
    button->click();
    QCOMPARE(button->text(), QStringLiteral("Limit Exceeded"));
}

QTEST_MAIN(TstDataDialog)
#include "tst_data_dialog.moc"
