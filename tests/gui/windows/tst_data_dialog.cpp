// The dashboard window: its layout in both orientations, clicks on the speedometer and the
// compass, pages, read-outs, the rebuilt gauge, and the weather through a local server.

#include "application_font.h"
#include "canned_http_server.h"
#include "compiled_resources.h"
#include "configuration.h"
#include "data_dialog.h"
#include "fake_credential_backend.h"
#include "gauge_geometry.h"
#include "my_dialog.h"
#include "qc_gauge_items.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "test_artifacts.h"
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
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

int stored_vehicle_index()
{
    return open_settings()->value(QStringLiteral("configuration/compassPointer"), -1).toInt();
}

QcLabelItem *label_at(dataDialog &dialog, float position)
{
    for (QcItem *item : dialog.findChild<QcGaugeWidget *>()->items())
        if (auto *label = qobject_cast<QcLabelItem *>(item))
            if (label->position() == position)
                return label;
    return nullptr;
}

QcNeedleItem *needle_of(dataDialog &dialog)
{
    for (QcItem *item : dialog.findChild<QcGaugeWidget *>()->items())
        if (auto *needle = qobject_cast<QcNeedleItem *>(item))
            return needle;
    return nullptr;
}

template <class T> T *child(dataDialog &dialog, const char *name)
{
    return dialog.findChild<T *>(QString::fromLatin1(name));
}

// A click on the dashboard waits for a possible second click before it counts as one; true
// once that wait has ended (the single click then has happened, or never will).
bool single_click_decided(dataDialog &dialog)
{
    auto *timer = child<QTimer>(dialog, "singleClickTimer");
    return timer && QTest::qWaitFor([timer] { return !timer->isActive(); }, 5000);
}

QByteArray request_path(const QByteArray &requestLine)
{
    return requestLine.split(' ').value(1).split('?').value(0);
}

QStringList logged;
QtMessageHandler previousHandler = nullptr;

void capture_messages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    logged << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

QByteArray weather_json(double temp, double precip)
{
    return http_response(200, "OK",
                         "{\"currentConditions\": {\"temp\": " + QByteArray::number(temp)
                             + ", \"precip\": " + QByteArray::number(precip) + ", \"conditions\": \"Clear\"}}");
}

// The dashboard in both orientations at the desktop's font and at a larger one, as Linux
// desktops often use.
void add_orientation_and_font_rows()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("pointSize");
    for (const bool vertical : {true, false})
        for (const int points : {0, 14})
            QTest::newRow(qPrintable(QStringLiteral("%1-%2")
                                         .arg(vertical ? "vertical" : "horizontal")
                                         .arg(points ? QString::number(points) + "pt" : QStringLiteral("desktop"))))
                << vertical << points;
}

bool row_vertical()
{
    QFETCH(bool, vertical);
    config.dashboardVertical = vertical;
    return vertical;
}

int row_point_size()
{
    QFETCH(int, pointSize);
    return pointSize;
}

// The dashboard of the test row's orientation and font, shown (at a page, when given).
struct RowDashboard {
    explicit RowDashboard(int page = -1)
    {
        dialog.show();
        if (page >= 0)
            child<QStackedWidget>(dialog, "stackedWidget")->setCurrentIndex(page);
    }
    const ApplicationFont font{row_point_size()};
    const bool vertical = row_vertical();
    dataDialog dialog;
};

QString artifact_name(const char *what)
{
    return QStringLiteral("dashboard-%1-%2").arg(QLatin1String(what), QLatin1String(QTest::currentDataTag()));
}

} // namespace

class TstDataDialog : public QObject
{
    Q_OBJECT

    SettingsSandbox sandbox;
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
    void unitLabelsFollowTheirOwnSettings_data();
    void unitLabelsFollowTheirOwnSettings();
    void rebuildsDeleteTheOldItems();
    void weatherNeedsAKey();
    void weatherRepliesAreEachTakenOnce();
    void failedWeatherRequestChangesNothingAndHidesTheKey();
    void weatherLimit();
    void compassLettersAreWhole_data();
    void compassLettersAreWhole();
    void weatherKeyTextAndButtonBothShow_data();
    void weatherKeyTextAndButtonBothShow();
    void calendarShowsEveryWeek_data();
    void calendarShowsEveryWeek();
    void readoutsAreNeverCut_data();
    void readoutsAreNeverCut();
    void lyingDashboardFillsATallerStrip();
    void needleNumberKeepsClearOfTheOtherTexts_data();
    void needleNumberKeepsClearOfTheOtherTexts();
};

void TstDataDialog::initTestCase()
{
    QVERIFY(sandbox.isValid());
    register_compiled_resources();
    // A proxy from the machine's environment must not stand between client and server.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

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
    dataWin = nullptr;
}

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
    config.dashboardVertical = vertical;
    dataDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("dataDialogVert"));
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.size(), size);
    QCOMPARE(child<QStackedWidget>(dialog, "stackedWidget")->geometry(), pages);
    QCOMPARE(child<QGroupBox>(dialog, "groupBox_3")->geometry(), readouts);
    // 0.94 of the group's height, centred across it.
    QCOMPARE(dialog.findChild<QcGaugeWidget *>()->geometry(), QRect(16, 5, 178, 178));
    QCOMPARE(dialog.findChild<QcGaugeWidget *>()->items().size(), 13);
    QCOMPARE(label_at(dialog, 85)->text(), QStringLiteral("mph"));
    QCOMPARE(child<QLabel>(dialog, "tempLabel")->text(), QStringLiteral("--- "));
    QCOMPARE(child<QLabel>(dialog, "latDirectionLabel")->text(), QStringLiteral("N"));
    QCOMPARE(child<QWidget>(dialog, "meterWidget")->styleSheet(),
             QStringLiteral("QWidget {image: url(:/images/meter-0.png);}"));
}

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
    QVERIFY(single_click_decided(dialog));
    QCOMPARE(config.outUnits, units);
    QCOMPARE(label_at(dialog, 85)->text(), units == 1 ? QStringLiteral("km/h") : QStringLiteral("mph"));
    QCOMPARE(config.speedFactor, units == 1 ? 1.0 : 0.621371);
}

void TstDataDialog::clickOnTheGaugeReachesTheDashboard()
{
    config.dashboardVertical = true;
    dataDialog dialog;
    dataWin = &dialog;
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
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(single_click_decided(dialog));
    QCOMPARE(config.outUnits, 0);
    // The next single click is one again.
    QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, at);
    QTRY_COMPARE(config.outUnits, 1);
}

void TstDataDialog::compassPressCyclesVehicles()
{
    config.dashboardVertical = true;
    open_settings()->setValue(QStringLiteral("configuration/compassPointer"), 22);
    dataDialog dialog;
    auto *vehicle = child<QGraphicsView>(dialog, "carGraphicsView")->scene()->items().value(0);
    QVERIFY(vehicle);
    QVERIFY(!vehicle->isVisible());
    dialog.show_vehicle();
    QVERIFY(vehicle->isVisible());
    QVERIFY(!vehicle->boundingRect().isEmpty()); // the image was found
    const QPoint compass(100, 192 + 50);
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, compass);
    QCOMPARE(stored_vehicle_index(), 23);
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, compass);
    QCOMPARE(stored_vehicle_index(), 0);
    // Below the compass view, or on another page, a press changes nothing.
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(100, 192 + 171));
    QCOMPARE(stored_vehicle_index(), 0);
    child<QStackedWidget>(dialog, "stackedWidget")->setCurrentIndex(1);
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, compass);
    QCOMPARE(stored_vehicle_index(), 0);
}

void TstDataDialog::settingsOutsideTheirRangesAreHeld()
{
    // Only a hand-edited store holds these; the dashboard still opens.
    open_settings()->setValue(QStringLiteral("configuration/compassPointer"), 99);
    config.autoSpeedo = false;
    config.maxUserSpeedo = 0;
    dataDialog dialog;
    QCOMPARE(config.speedoMax, 10);
    QCOMPARE(needle_of(dialog)->maxValue(), 10.0f);
    dialog.show_vehicle();
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(300, 50));
    QCOMPARE(stored_vehicle_index(), 1);
}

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
    QVERIFY(child<QLCDNumber>(dialog, "altitudeNumber")->isHidden());
    QVERIFY(child<QLabel>(dialog, "altitudeLabel")->isHidden());
    QVERIFY(!child<QLCDNumber>(dialog, "satsNumber")->isHidden());
    const QDateTime when(QDate(2024, 3, 9), QTime(10, 0), Qt::UTC);
    dialog.update_position(when, false, true, true, 9, -33.5, 0.0, 50.0f, 0.5, 0.0, 1.5f, 321.0);
    QCOMPARE(child<QLabel>(dialog, "latDirectionLabel")->text(), QStringLiteral("S"));
    QCOMPARE(child<QLabel>(dialog, "lonDirectionLabel")->text(), QStringLiteral("E"));
    QCOMPARE(child<QLCDNumber>(dialog, "latitudeNumber")->value(), 33.5);
    QCOMPARE(child<QLCDNumber>(dialog, "satsNumber")->intValue(), 9);
    QCOMPARE(child<QLCDNumber>(dialog, "altitudeNumber")->intValue(), 0); // no altitude: untouched
    QCOMPARE(label_at(dialog, 35)->text(), QStringLiteral("2640.0 ft"));
    QCOMPARE(child<QWidget>(dialog, "meterWidget")->styleSheet(),
             QStringLiteral("QWidget {image: url(:/images/meter-4.png);}"));
    QCOMPARE(child<QCalendarWidget>(dialog, "calendarWidget")->selectedDate(), QDate(2024, 3, 9));
    config.outUnits = 1;
    dialog.update_position(when, true, true, true, 9, 1, 1, 50.0f, 12.3456, 0.0, 1.0f, 321.7);
    QCOMPARE(child<QLCDNumber>(dialog, "altitudeNumber")->intValue(), 321);
    QCOMPARE(label_at(dialog, 35)->text(), QStringLiteral("12.35 km"));
}

void TstDataDialog::unitLabelsFollowTheirOwnSettings_data()
{
    QTest::addColumn<int>("speedUnits");
    QTest::addColumn<int>("altitudeUnits");
    QTest::addColumn<QString>("speedLabel");
    QTest::addColumn<QString>("altitudeLabel");
    QTest::newRow("km/h with feet") << 1 << 0 << "km/h"
                                    << "ft";
    QTest::newRow("mph with metres") << 0 << 1 << "mph"
                                     << "m";
}

void TstDataDialog::unitLabelsFollowTheirOwnSettings()
{
    QFETCH(int, speedUnits);
    QFETCH(int, altitudeUnits);
    QFETCH(QString, speedLabel);
    QFETCH(QString, altitudeLabel);
    dataDialog dialog;
    config.outUnits = speedUnits;
    config.altUnits = altitudeUnits;
    select_speed_factor();
    dialog.setup_speedometer();
    QCOMPARE(label_at(dialog, 85)->text(), speedLabel);
    QCOMPARE(child<QLabel>(dialog, "altitudeUnits")->text(), altitudeLabel);
}

void TstDataDialog::rebuildsDeleteTheOldItems()
{
    dataDialog dialog;
    auto *gauge = dialog.findChild<QcGaugeWidget *>();
    const int children = gauge->findChildren<QcItem *>().size();
    QCOMPARE(children, 13);
    GlobalStats.fastestSpeed = 87.3f;
    for (int i = 0; i < 5; ++i) {
        config.outUnits = i % 2;
        select_speed_factor();
        dialog.setup_speedometer();
    }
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
    set_weather_service_address(http.url(QString()).toString());
    dataDialog dialog;
    child<QToolButton>(dialog, "getWeatherButton")->click();
    QVERIFY(child<QPlainTextEdit>(dialog, "summaryTextEdit")->toPlainText().contains(QStringLiteral("key")));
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
    dialog.update_position(when, false, false, false, 0, 11.5, 20.25, 0, 0, 0, 0, 0);
    child<QToolButton>(dialog, "getWeatherButton")->click();
    QTRY_COMPARE(http.requestLines.size(), 2);
    // Both requests are in flight at once, so they may reach the server in either order.
    const int firstAt = http.requestLines[0].contains("/timeline/10.500000%2C") ? 0 : 1;
    const QByteArray first = http.requestLines[firstAt];
    const QByteArray second = http.requestLines[1 - firstAt];
    QVERIFY(first.contains("/timeline/10.500000%2C%2020.250000/2024-03-09T10:00:00?"));
    QVERIFY(first.contains("key=s3cret"));
    QVERIFY(second.contains("/timeline/11.500000%2C%2020.250000/"));

    auto *temp = child<QLabel>(dialog, "tempLabel");
    auto *rain = child<QLabel>(dialog, "rainLabel");
    // The first request answers first: its reply is taken although a newer request waits.
    http.answer_waiting(request_path(first), weather_json(10.2, 12.5));
    QTRY_COMPARE(weatherRequestCount, 1);
    QCOMPARE(temp->text(), QStringLiteral("10") + QChar(0x00B0) + QStringLiteral(" C"));
    QCOMPARE(rain->styleSheet(), QStringLiteral("color:red;"));
    http.answer_waiting(request_path(second), weather_json(20.4, 1.0));
    QTRY_COMPARE(weatherRequestCount, 2);
    QCOMPARE(temp->text(), QStringLiteral("20") + QChar(0x00B0) + QStringLiteral(" C"));
    // Light rain again: back to the page's colour.
    QCOMPARE(rain->styleSheet(), QStringLiteral("color: rgb(194, 228, 255);"));
    QTest::qWait(200);
    QCOMPARE(weatherRequestCount, 2);
    // Shown again in the other units when the gauge is rebuilt.
    config.tempUnits = 0;
    dialog.setup_speedometer();
    QCOMPARE(temp->text(), QStringLiteral("69") + QChar(0x00B0) + QStringLiteral(" F"));
}

void TstDataDialog::failedWeatherRequestChangesNothingAndHidesTheKey()
{
    // A port where nothing listens: the request fails, its reply is no JSON.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    set_weather_service_address(QStringLiteral("http://127.0.0.1:%1").arg(port));
    keys->entries.insert(QString::fromLatin1(kWeatherKeyEntry), QStringLiteral("s3cret"));
    dataDialog dialog;
    logged.clear();
    previousHandler = qInstallMessageHandler(capture_messages);
    child<QToolButton>(dialog, "getWeatherButton")->click();
    QTRY_VERIFY(logged.contains(QStringLiteral("ERROR!")));
    qInstallMessageHandler(previousHandler);
    QVERIFY2(!logged.join(QLatin1Char('\n')).contains(QStringLiteral("s3cret")),
             qPrintable(logged.join(QLatin1Char('\n'))));
    QCOMPARE(weatherRequestCount, 0);
    QCOMPARE(child<QLabel>(dialog, "tempLabel")->text(), QStringLiteral("--- "));
}

void TstDataDialog::weatherLimit()
{
    keys->entries.insert(QString::fromLatin1(kWeatherKeyEntry), QStringLiteral("k"));
    weatherRequestCount = kWeatherRequestLimit;
    dataDialog dialog;
    auto *button = child<QToolButton>(dialog, "getWeatherButton");
    button->click();
    QCOMPARE(button->text(), QStringLiteral("Limit Exceeded"));
    // The longer text widens the button about its middle rather than being cut.
    QVERIFY(button->width() >= button->fontMetrics().horizontalAdvance(button->text()));
    QCOMPARE(button->geometry().center().x(), QRect(50, 152, 110, 20).center().x());
    QVERIFY(child<QWidget>(dialog, "weatherGroup")->rect().contains(button->geometry()));
}

void TstDataDialog::compassLettersAreWhole_data()
{
    add_orientation_and_font_rows();
}

// The compass is a picture behind the vehicle: its four letters must lie inside the part of the
// view that shows it, not under the view's frame.
void TstDataDialog::compassLettersAreWhole()
{
    RowDashboard row;
    dataDialog &dialog = row.dialog;
    dialog.show_vehicle();
    auto *view = child<QGraphicsView>(dialog, "compassGraphicsView");
    QVERIFY(view->isVisible());
    save_test_artifact(&dialog, artifact_name("compass"));
    const QImage picture = QImage(QStringLiteral(":/images/compass.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Where the letters stand in the picture, which the view draws near its top left corner.
    const struct {
        const char *letter;
        QRect box;
    } letters[] = {
        {"N", QRect(89, 27, 9, 11)},
        {"W", QRect(26, 87, 15, 11)},
        {"E", QRect(150, 87, 7, 11)},
        {"S", QRect(89, 147, 8, 11)},
    };
    const auto inked = [](QRgb p) {
        return qRed(p) + qGreen(p) + qBlue(p) > 600 || (qRed(p) > 180 && qGreen(p) < 100 && qBlue(p) < 100);
    };
    // Pixels of the letter drawn in the picture, and how many of them the view shows when the
    // picture's corner lies at the given place of the view.
    const auto strokes = [&](const QRect &box) {
        QVector<QPoint> points;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (qAlpha(picture.pixel(x, y)) == 255 && inked(picture.pixel(x, y)))
                    points << QPoint(x, y);
        return points;
    };
    const auto seen = [&](const QVector<QPoint> &points, const QPoint &corner) {
        int n = 0;
        for (const QPoint &p : points)
            n += shown.rect().contains(p + corner) && inked(shown.pixel(p + corner));
        return n;
    };
    // The style draws the picture a pixel or so from the view's corner; the top letter, which
    // was never cut, tells where.
    const QVector<QPoint> north = strokes(letters[0].box);
    QPoint corner;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (seen(north, QPoint(dx, dy)) > seen(north, corner))
                corner = QPoint(dx, dy);
    for (const auto &l : letters) {
        const QVector<QPoint> points = strokes(l.box);
        QVERIFY2(points.size() > 30, l.letter); // the picture still has its letter there
        const int found = seen(points, corner);
        QVERIFY2(found == points.size(),
                 qPrintable(QStringLiteral("%1: %2 of %3").arg(l.letter).arg(found).arg(points.size())));
        QVERIFY2(view->viewport()->geometry().contains(l.box.translated(corner)), l.letter);
    }
}

void TstDataDialog::weatherKeyTextAndButtonBothShow_data()
{
    add_orientation_and_font_rows();
}

// The text asking for a key takes the room it needs above the button, over the rows that hold
// no weather yet; shown weather brings the rows back.
void TstDataDialog::weatherKeyTextAndButtonBothShow()
{
    RowDashboard row(1);
    dataDialog &dialog = row.dialog;
    auto *summary = child<QPlainTextEdit>(dialog, "summaryTextEdit");
    auto *button = child<QToolButton>(dialog, "getWeatherButton");
    auto *page = child<QWidget>(dialog, "weatherGroup");
    const auto rows = page->findChildren<QLabel *>();
    QCOMPARE(rows.size(), 10);
    button->click();
    QVERIFY(summary->toPlainText().contains(QStringLiteral("key")));
    QApplication::processEvents();
    save_test_artifact(&dialog, artifact_name("weather-key"));
    // Nothing left to scroll to: every line of the text is in view.
    QCOMPARE(summary->verticalScrollBar()->maximum(), 0);
    QVERIFY(summary->isVisible() && button->isVisible());
    QVERIFY(!summary->geometry().intersects(button->geometry()));
    QVERIFY(page->rect().contains(summary->geometry()) && page->rect().contains(button->geometry()));
    QVERIFY(button->height() >= button->fontMetrics().height());
    for (const QLabel *row : rows)
        if (row->isVisible())
            QVERIFY2(!row->geometry().intersects(summary->geometry()), qPrintable(row->text()));

    dialog.setup_speedometer(); // shows the (cleared) weather again
    QApplication::processEvents();
    save_test_artifact(&dialog, artifact_name("weather"));
    QVERIFY(summary->toPlainText().isEmpty());
    for (const QLabel *row : rows)
        QVERIFY2(row->isVisible(), qPrintable(row->text()));
    QVERIFY(!summary->geometry().intersects(button->geometry()));
}

void TstDataDialog::calendarShowsEveryWeek_data()
{
    add_orientation_and_font_rows();
}

// A month can span six weeks; the last one and the last weekday must be shown whole.
void TstDataDialog::calendarShowsEveryWeek()
{
    RowDashboard row(2);
    dataDialog &dialog = row.dialog;
    // March 2026 begins on a Sunday and ends on a Tuesday: six weeks.
    const QDateTime when(QDate(2026, 3, 31), QTime(12, 0), Qt::UTC);
    dialog.update_position(when, true, true, true, 9, 1.0, 1.0, 0.0f, 0.0, 0.0, 1.0f, 0.0);
    auto *calendar = child<QCalendarWidget>(dialog, "calendarWidget");
    auto *days = calendar->findChild<QTableView *>();
    QVERIFY(days);
    QApplication::processEvents();
    save_test_artifact(&dialog, artifact_name("calendar"));
    const QSize needed = calendar->minimumSizeHint();
    QVERIFY2(needed.height() <= calendar->height() && needed.width() <= calendar->width(),
             qPrintable(QStringLiteral("needs %1x%2").arg(needed.width()).arg(needed.height())));
    const QFontMetrics metrics(calendar->font());
    const int rows = days->model()->rowCount();
    const int columns = days->model()->columnCount();
    QCOMPARE(rows, 7); // the day names and six weeks
    for (int r = 0; r < rows; ++r)
        QVERIFY2(days->rowHeight(r) >= metrics.height(), qPrintable(QString::number(r)));
    QVERIFY(days->rowViewportPosition(rows - 1) + days->rowHeight(rows - 1) <= days->viewport()->height());
    for (int c = 0; c < columns; ++c)
        if (!days->isColumnHidden(c))
            QVERIFY2(days->columnWidth(c) >= metrics.horizontalAdvance(QStringLiteral("28")),
                     qPrintable(QString::number(c)));
    const int last = columns - 1;
    QVERIFY(days->columnViewportPosition(last) + days->columnWidth(last) <= days->viewport()->width());
    QVERIFY(days->viewport()->rect().contains(days->visualRect(days->model()->index(rows - 1, last))));
}

void TstDataDialog::readoutsAreNeverCut_data()
{
    add_orientation_and_font_rows();
}

// A dashboard put back at a stored size smaller than its read-outs (the fallback size cut to
// the vertical width gives 210 x 395) still shows them whole, each text inside its label.
void TstDataDialog::readoutsAreNeverCut()
{
    const bool vertical = row_vertical();
    const QString group = geometry_group_name(vertical ? QStringLiteral("Dashboard ") : QStringLiteral("Dashboard"));
    // Narrowed to its speedometer the horizontal dashboard hides its read-outs on purpose: it
    // comes back at its full width here, to be looked at.
    open_settings()->setValue(group + QStringLiteral("/size"), vertical ? QSize(210, 395) : QSize(620, 194));
    RowDashboard row;
    dataDialog &dialog = row.dialog;
    QApplication::processEvents();
    save_test_artifact(&dialog, artifact_name("readouts"));
    auto *readouts = child<QGroupBox>(dialog, "groupBox_3");
    const QList<QWidget *> shown = readouts->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(shown.size() >= 9);
    for (const QWidget *w : shown) {
        const QByteArray name = w->objectName().toLatin1();
        QVERIFY2(readouts->rect().contains(w->geometry()), name.constData());
        QVERIFY2(dialog.rect().contains(QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size())), name.constData());
        for (const QWidget *other : shown)
            if (other != w && !other->isHidden())
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         (name + " " + other->objectName().toLatin1()).constData());
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            const QSize text = label->fontMetrics().size(Qt::TextSingleLine, label->text());
            QVERIFY2(label->contentsRect().width() >= text.width(), name.constData());
            QVERIFY2(label->contentsRect().height() >= text.height(), name.constData());
        }
    }
}

// Lying in the strip under the main window beside a taller graph window, the dashboard is
// as high as the strip: its speedometer, pages and read-outs stand whole in the middle.
void TstDataDialog::lyingDashboardFillsATallerStrip()
{
    config.dashboardVertical = false;
    dataDialog dialog;
    dialog.show();
    dialog.resize(620, 281);
    QTRY_COMPARE(dialog.size(), QSize(620, 281));
    QApplication::processEvents();
    save_test_artifact(&dialog, QStringLiteral("dashboard-lying-in-a-taller-strip"));
    const int top = (281 - dataDialog::kHorizontalHeight) / 2;
    for (const char *name : {"speedometerGroup", "stackedWidget", "groupBox_3"}) {
        auto *w = child<QWidget>(dialog, name);
        QVERIFY2(w->y() == top, name);
        QVERIFY2(dialog.rect().contains(w->geometry()), name);
    }
    auto *arrows = child<QWidget>(dialog, "layoutWidget");
    QVERIFY(dialog.rect().contains(arrows->geometry()));
    // Back at its least height, the content stands at the top again.
    dialog.resize(620, dataDialog::kHorizontalHeight);
    QTRY_COMPARE(dialog.height(), int(dataDialog::kHorizontalHeight));
    QCOMPARE(child<QWidget>(dialog, "speedometerGroup")->y(), 0);
}

void TstDataDialog::needleNumberKeepsClearOfTheOtherTexts_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<float>("fastestKmh");
    QTest::addColumn<float>("speed"); // in the display unit
    QTest::addColumn<double>("distance");
    QTest::newRow("100 kmh on a gauge to 110") << 1 << 100.0f << 100.0f << 12.3456;
    QTest::newRow("186 kmh on a gauge to 190") << 1 << 186.0f << 186.0f << 0.4;
    QTest::newRow("288 kmh on a gauge to 290") << 1 << 288.0f << 288.0f << 1234.5;
    QTest::newRow("74 mph on a gauge to 80") << 0 << 120.0f << 74.0f << 0.5;
    QTest::newRow("standing") << 1 << 100.0f << 0.0f << 0.0;
}

// The speed under the needle, in its large yellow figures, lies apart from the distance
// written above it, the unit below it and the scale's numbers beside it, also with three
// digits; and it is drawn where its rectangle says.
void TstDataDialog::needleNumberKeepsClearOfTheOtherTexts()
{
    QFETCH(int, units);
    QFETCH(float, fastestKmh);
    QFETCH(float, speed);
    QFETCH(double, distance);
    config.outUnits = units;
    select_speed_factor();
    config.autoSpeedo = true;
    GlobalStats.fastestSpeed = fastestKmh;
    dataDialog dialog;
    dialog.show();
    dialog.setup_speedometer();
    const QDateTime now = QDateTime::currentDateTime();
    dialog.show_speed_heading(now, speed, 0.0);
    dialog.update_position(now, false, false, false, 0, 48.0, 11.5, speed, distance, 0.0, 1.0f, 0.0);
    auto *gauge = dialog.findChild<QcGaugeWidget *>();
    // As the screen shows it, at the screen's dots per inch.
    const QImage image = gauge->grab().toImage();
    image.save(QDir(test_artifacts_dir()).filePath(artifact_name("gauge-number") + ".png"));

    QcLabelItem *number = label_at(dialog, 60);
    QCOMPARE(number->text(), needle_label_text(speed));
    const QVector<QRectF> numberRects = number->textRects();
    QCOMPARE(numberRects.size(), 1);
    const QRectF at = numberRects.first();
    QVector<QRectF> others = label_at(dialog, 35)->textRects() + label_at(dialog, 85)->textRects();
    for (QcItem *item : gauge->items())
        if (auto *values = qobject_cast<QcValuesItem *>(item))
            others += values->textRects();
    QVERIFY(others.size() > 3);
    const auto text = [](const QRectF &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (const QRectF &other : others)
        QVERIFY2(!at.intersects(other), qPrintable(text(at) + " over " + text(other)));
    // Every yellow pixel of the picture belongs to the number.
    const QRectF drawn = at.adjusted(-1.5, -1.5, 1.5, 1.5);
    int yellowOutside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) < 90 && !drawn.contains(QPointF(x + 0.5, y + 0.5)))
                ++yellowOutside;
        }
    QCOMPARE(yellowOutside, 0);
    // Still large enough to read.
    QVERIFY(at.height() > 8);
}

QTEST_MAIN(TstDataDialog)
#include "tst_data_dialog.moc"
