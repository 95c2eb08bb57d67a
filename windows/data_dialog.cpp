#include "data_dialog.h"
#include "my_dialog.h"
#include "window_sync.h"
#include <QMoveEvent>
#include "ui_data_dialog.h"

#include "configuration.h"
#include "dashboard_readouts.h"
#include "file_downloader.h"
#include "formatting.h"
#include "needle_easing.h"
#include "private_temp.h"
#include "qc_gauge_items.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "text_box_fit.h"
#include "weather_report.h"
#include "web_services.h"
#include "window_effects.h"
#include "window_forwarders.h"
#include "window_state_keys.h"

#include <QFile>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QSettings>
#include <QTableView>

namespace {

const QString kNormalWeatherStyle = QStringLiteral("color: rgb(194, 228, 255);");
// The form's places of the weather summary and its button on the weather page.
const QRect kSummaryBox(6, 126, 198, 26);
const QRect kWeatherButtonBox(50, 152, 110, 20);

// A label box of the form grown to hold its text at the desktop's font, about its middle
// line; it never shrinks.
void grow_to_text(QLabel *label)
{
    const QSize text = label->sizeHint();
    QRect box = label->geometry();
    const int height = qMax(box.height(), text.height());
    box.translate(0, -(height - box.height()) / 2);
    box.setHeight(height);
    box.setWidth(qMax(box.width(), text.width()));
    label->setGeometry(box);
}

QString unit_name(int outUnits)
{
    return speedUnitNames.value(outUnits == 1 ? 1 : 0);
}

void apply_weather_label(QLabel *label, const WeatherLabel &shown)
{
    label->setText(shown.text);
    switch (shown.colour) {
    case WeatherLabel::Keep: break;
    case WeatherLabel::Normal: label->setStyleSheet(kNormalWeatherStyle); break;
    case WeatherLabel::Red: label->setStyleSheet(QStringLiteral("color:red;")); break;
    case WeatherLabel::Green: label->setStyleSheet(QStringLiteral("color:green;")); break;
    }
}

} // namespace

dataDialog::dataDialog(QWidget *parent) : myDialog(parent), ui(new Ui_dataDialogVert)
{
    const std::unique_ptr<QSettings> settings = open_settings();
    ui->setupUi(this);
    // Not translated: each orientation keeps its own geometry under its own title.
    if (config.dashboardVertical) {
        setWindowTitle(QStringLiteral("Dashboard "));
    } else {
        layout_horizontal();
        setWindowTitle(QStringLiteral("Dashboard"));
    }
    fit_readouts();
    fit_calendar();

    gauge = new QcGaugeWidget(ui->speedometerGroup);
    build_speedometer();

    ui->stackedWidget->setCurrentIndex(0);
    clear_weather();
    setup_speedometer();

    const QDate today = QDate::currentDate();
    ui->calendarWidget->setSelectedDate(today);
    ui->calendarLabel->setText(QLocale().toString(today, QStringLiteral("MMMM yyyy")));

    weatherDateTime = QDateTime::currentDateTime();
    weatherLat = weatherLon = 0.0;

    connect(ui->getWeatherButton, &QToolButton::clicked, this, &dataDialog::get_weather_slot);
    connect(ui->leftButton, &QToolButton::clicked, this, &dataDialog::previous_widget_slot);
    connect(ui->rightButton, &QToolButton::clicked, this, &dataDialog::next_widget_slot);

    auto *scene = new QGraphicsScene(ui->carGraphicsView);
    ui->carGraphicsView->setScene(scene);
    settings->beginGroup(QString::fromLatin1(kConfigurationGroup));
    vehicleImageIndex = clamp_vehicle_image_index(settings->value(QString::fromLatin1(kVehicleImageKey), 0).toInt());
    settings->endGroup();
    vehicleItem = new QGraphicsPixmapItem(QPixmap(vehicleImages.at(vehicleImageIndex)));
    vehicleItem->setTransformationMode(Qt::SmoothTransformation);
    scene->setSceneRect(0, 0, 100, 100);
    ui->carGraphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->carGraphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->carGraphicsView->setFrameShape(QFrame::NoFrame);
    scene->addItem(vehicleItem);
    vehicleItem->hide();
    ui->carGraphicsView->show();
    fade_in_widget(ui->carGraphicsView);
    // Presses on the pictures belong to the dashboard: they cycle the vehicle images.
    ui->carGraphicsView->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->compassGraphicsView->setAttribute(Qt::WA_TransparentForMouseEvents);

    set_gps_accuracy(-1.0f);

    // Named and parented so that whoever waits for a single click can see when it is decided.
    clickTimer.setParent(this);
    clickTimer.setObjectName(QStringLiteral("singleClickTimer"));
    clickTimer.setSingleShot(true);
    clickTimer.setInterval(300);
    connect(&clickTimer, &QTimer::timeout, this, &dataDialog::single_click_slot);

    vehicleItem->setTransformOriginPoint(vehicleWidth + vehicleOffsetX, vehicleHeight + vehicleOffsetY);
    vehicleItem->setRotation(0);
}

dataDialog::~dataDialog()
{
    delete ui;
}

void dataDialog::layout_horizontal()
{
    ui->line->hide();
    ui->line_2->hide();
    // The limits first: the form's vertical maximum would otherwise cut the new width. The
    // window may be higher than its content, as high as the graph window beside it in the
    // strip under the main window: the content then stands in its middle.
    setMaximumSize(620, QWIDGETSIZE_MAX);
    setMinimumSize(219, kHorizontalHeight);
    resize(610, kHorizontalHeight);
    ui->compassGraphicsView->setGeometry(0, 0, 181, 171);
    ui->compassGraphicsView->setMinimumSize(125, 125);
    ui->compassGraphicsView->setMaximumSize(12500, 12500);
    ui->carGraphicsView->move(44, 40);
    place_horizontal_content();
}

void dataDialog::place_horizontal_content()
{
    const int top = qMax(0, (height() - kHorizontalHeight) / 2);
    ui->speedometerGroup->move(0, top);
    ui->groupBox_3->setGeometry(420, top, 181, 190);
    ui->stackedWidget->setGeometry(210, top, 210, 201);
    ui->layoutWidget->setGeometry(275, top + 170, 62, 27);
}

void dataDialog::resizeEvent(QResizeEvent *event)
{
    myDialog::resizeEvent(event);
    if (!config.dashboardVertical)
        place_horizontal_content();
}

void dataDialog::fit_readouts()
{
    // The form was drawn for smaller fonts than a Linux desktop's: the labels grow to their
    // texts and the numbers beside "Alt:" and "Sats:" move right by what those gained.
    for (QLabel *label : {ui->latDirectionLabel, ui->lonDirectionLabel, ui->altitudeLabel, ui->altitudeUnits,
                          ui->satsLabel, ui->gpsAccuracyLabel})
        grow_to_text(label);
    const int numbersX = qMax(ui->altitudeLabel->geometry().right(), ui->satsLabel->geometry().right()) + 2;
    const int shift = qMax(0, numbersX - ui->altitudeNumber->x());
    for (QWidget *w : {static_cast<QWidget *>(ui->altitudeNumber), static_cast<QWidget *>(ui->satsNumber),
                       static_cast<QWidget *>(ui->altitudeUnits)})
        w->move(w->x() + shift, w->y());
    if (!config.dashboardVertical)
        return;
    // Upright, the read-outs are the bottom of the window: it is never made shorter than they
    // need, so a size put back from the settings cannot cut them off.
    int bottom = 0;
    for (const QWidget *w : ui->groupBox_3->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        bottom = qMax(bottom, w->geometry().bottom() + 1);
    const int needed = ui->groupBox_3->y() + bottom + ui->latitudeNumber->y();
    setMinimumHeight(qMin(needed, maximumHeight()));
}

void dataDialog::fit_calendar()
{
    // The day table's rows and columns are by default no smaller than the style's header
    // sections, which here makes six weeks taller and wider than the page; the day numbers
    // in the calendar's own font are what they have to hold.
    auto *days = ui->calendarWidget->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!days)
        return;
    const QFontMetrics metrics(ui->calendarWidget->font());
    days->verticalHeader()->setMinimumSectionSize(metrics.height());
    days->horizontalHeader()->setMinimumSectionSize(metrics.horizontalAdvance(QStringLiteral("00")) + 2);
}

void dataDialog::fit_weather_page()
{
    // The button stays at the foot of the page, above the arrows, wide and tall enough for its
    // text. A summary taller than the room under the weather rows rises over them, and the rows
    // it would cover stand aside while it shows.
    QToolButton *button = ui->getWeatherButton;
    const QFontMetrics buttonMetrics = button->fontMetrics();
    const int buttonWidth = qMax(kWeatherButtonBox.width(), buttonMetrics.horizontalAdvance(button->text()) + 8);
    const int buttonHeight = qMax(kWeatherButtonBox.height(), buttonMetrics.height() + 2);
    button->setGeometry(kWeatherButtonBox.center().x() - buttonWidth / 2,
                        kWeatherButtonBox.bottom() + 1 - buttonHeight, buttonWidth, buttonHeight);

    QPlainTextEdit *summary = ui->summaryTextEdit;
    const int bottom = button->y();
    const int needed = plain_text_box_height(summary, kSummaryBox.width());
    const int top = qBound(0, bottom - needed, kSummaryBox.y());
    summary->setGeometry(kSummaryBox.x(), top, kSummaryBox.width(), bottom - top);
    for (QLabel *row : ui->weatherGroup->findChildren<QLabel *>())
        row->setVisible(row->geometry().bottom() < top);
}

void dataDialog::reset_needle()
{
    needleJump = true;
}

void dataDialog::show_vehicle()
{
    vehicleItem->show();
}

void dataDialog::set_fields_visible(bool hasAlt, bool hasHdop, bool hasSats)
{
    ui->altitudeNumber->setVisible(hasAlt);
    ui->altitudeLabel->setVisible(hasAlt);
    ui->altitudeUnits->setVisible(hasAlt);
    ui->satsNumber->setVisible(hasSats);
    ui->satsLabel->setVisible(hasSats);
    ui->gpsAccuracyLabel->setVisible(hasHdop);
    ui->meterWidget->setVisible(hasHdop);
}

// ---- the speedometer --------------------------------------------------------------------

void dataDialog::build_speedometer()
{
    create_speedometer_items(0.0f, float(config.speedoMax), unit_name(config.outUnits), 0.0f, 0.0f);
}

void dataDialog::create_speedometer_items(float minValue, float maxValue, const QString &units, float needleValue,
                                          float distanceValue)
{
    gauge->addBackground(99);
    QcBackgroundItem *ring = gauge->addBackground(92);
    ring->clearColors();
    ring->addColor(0.1f, Qt::black);
    ring->addColor(1.0f, Qt::white);
    QcBackgroundItem *face = gauge->addBackground(95);
    face->clearColors();
    face->addColor(1.0f, Qt::black);
    gauge->addArc(55);
    gauge->addColorBand(50);

    unitsLabel = gauge->addLabel(85);
    unitsLabel->setText(units);
    unitsLabel->setFontSize(0.65f);
    unitsLabel->setUnderline(true);

    distanceLabel = gauge->addLabel(35);
    distanceLabel->setText(gauge_value_text(distanceValue));
    distanceLabel->setColor(Qt::white);
    distanceLabel->setFontSize(0.5f);

    needleLabel = gauge->addLabel(60);
    needleLabel->setColor(Qt::yellow);
    needleLabel->setFontSize(2.0f);
    needleLabel->setText(gauge_value_text(needleValue));

    needle = gauge->addNeedle(60);
    needle->setLabel(needleLabel);
    needle->setColor(Qt::red);
    needle->setValueRange(minValue, maxValue);

    gauge->addBackground(7);
    gauge->addGlass(88);
    QcValuesItem *values = gauge->addValues(80);
    values->setValueRange(minValue, maxValue);
    gauge->addDegrees(65)->setValueRange(minValue, maxValue);
    // The speed's large figures stand between the distance above them, the unit below and the
    // scale's lowest numbers beside them, at one size for every speed up to the maximum.
    needleLabel->keepClearOf({distanceLabel, unitsLabel, values});
    needleLabel->setWidestText(needle_label_text(maxValue));

    const QRect group = ui->speedometerGroup->frameGeometry();
    const float s = 0.94f * float(group.height());
    gauge->setMinimumSize(int(s), int(s));
    gauge->resize(int(s), int(s));
    gauge->move((group.width() - gauge->width()) / 2, int(0.06f * s) / 2);
}

void dataDialog::remove_gauge_items()
{
    // The dashboard owns what it built: removed items are deleted at once, so that rebuilding
    // on every unit swap or load does not pile up hidden items under the gauge.
    const QList<QcItem *> built = gauge->items();
    for (QcItem *item : built) {
        gauge->removeItem(item);
        delete item;
    }
    needle = nullptr;
    distanceLabel = unitsLabel = needleLabel = nullptr;
}

void dataDialog::setup_speedometer()
{
    config.speedoMax = speedometer_maximum(config.autoSpeedo, GlobalStats.fastestSpeed, config.speedFactor,
                                           config.maxUserSpeedo, config.speedoMax);
    remove_gauge_items();
    build_speedometer();
    unitsLabel->setText(unit_name(config.outUnits));
    needle->setValueRange(0.0f, float(config.speedoMax));
    ui->altitudeUnits->setText(smallUnitNames.value(config.altUnits == 1 ? 1 : 0));
    show_weather();
}

void dataDialog::update_speed_range()
{
    if (config.autoSpeedo)
        setup_speedometer();
}

void dataDialog::update_speed_heading(const QDateTime &playbackTime, float speed, double heading)
{
    apply_needle_step(ease_needle_and_heading(needleEasing, playbackTime.toMSecsSinceEpoch(), speed, heading,
                                              config.outUnits, config.dashboardVertical ? 1 : 0, &needleJump));
}

void dataDialog::show_speed_heading(const QDateTime &playbackTime, float speed, double heading)
{
    needleJump = false;
    apply_needle_step(settle_needle_and_heading(needleEasing, playbackTime.toMSecsSinceEpoch(), speed, heading,
                                                config.outUnits, config.dashboardVertical ? 1 : 0));
}

void dataDialog::apply_needle_step(const NeedleEasingStep &step)
{
    needle->setCurrentValue(step.needleValue);
    if (!vehicleItem->isVisible())
        return;
    // Each turn is added to the item's own rotation about the image centre.
    if (step.turnToHeading)
        vehicleItem->setRotation(vehicleItem->rotation() + step.heading);
    if (step.turnBy)
        vehicleItem->setRotation(vehicleItem->rotation() + double(step.turnAngle));
}

// ---- read-outs --------------------------------------------------------------------------

void dataDialog::update_position(const QDateTime &displayedTime, bool hasAlt, bool hasHdop, bool hasSats,
                                 int satellites, double latitude, double longitude, float, double distance, double,
                                 float hdop, double altitude)
{
    QString distanceText;
    format_distance(&distanceText, distance);
    distanceLabel->setText(distanceText, true);

    const CoordinateText lat = latitude_text(latitude);
    ui->latitudeNumber->display(lat.digits);
    ui->latDirectionLabel->setText(lat.hemisphere);
    const CoordinateText lon = longitude_text(longitude);
    ui->longitudeNumber->display(lon.digits);
    ui->lonDirectionLabel->setText(lon.hemisphere);

    ui->calendarWidget->setSelectedDate(displayedTime.date());
    ui->calendarLabel->setText(QLocale().toString(displayedTime.date(), QStringLiteral("MMMM yyyy")));

    if (hasAlt)
        ui->altitudeNumber->display(altitude_display(altitude, config.altUnits));
    if (hasHdop) {
        ui->gpsAccuracyLabel->setText(tr("GPS Accuracy:"));
        set_gps_accuracy(hdop);
    }
    if (hasSats)
        ui->satsNumber->display(satellites);

    weatherDateTime = displayedTime;
    weatherLat = latitude;
    weatherLon = longitude;
}

void dataDialog::set_gps_accuracy(float hdop)
{
    const QString image = gps_accuracy_image(hdop, config.hdop0, config.hdop1, config.hdop2, config.hdop3);
    ui->meterWidget->setStyleSheet(QStringLiteral("QWidget {image: url(%1);}").arg(image));
}

void dataDialog::set_vehicle_image()
{
    vehicleImageIndex = next_vehicle_image_index(vehicleImageIndex);
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QString::fromLatin1(kConfigurationGroup));
    settings->setValue(QString::fromLatin1(kVehicleImageKey), vehicleImageIndex);
    settings->endGroup();
    settings->sync();
    vehicleItem->setPixmap(QPixmap(vehicleImages.at(vehicleImageIndex)));
    fade_in_widget(ui->carGraphicsView);
}

// ---- pages, mouse and keys --------------------------------------------------------------

void dataDialog::previous_widget_slot()
{
    const int count = ui->stackedWidget->count();
    ui->stackedWidget->setCurrentIndex((ui->stackedWidget->currentIndex() + count - 1) % count);
}

void dataDialog::next_widget_slot()
{
    const int count = ui->stackedWidget->count();
    ui->stackedWidget->setCurrentIndex((ui->stackedWidget->currentIndex() + 1) % count);
}

bool dataDialog::in_speedometer_area(const QPoint &pos) const
{
    const QRect group = ui->speedometerGroup->frameGeometry();
    return config.dashboardVertical ? pos.y() < group.height() : pos.x() < group.width();
}

bool dataDialog::in_compass_area(const QPoint &pos) const
{
    QRect area = ui->stackedWidget->frameGeometry();
    area.setHeight(ui->compassGraphicsView->height());
    return area.contains(pos);
}

void dataDialog::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->localPos().toPoint();
    if (ui->stackedWidget->currentIndex() == 0 && in_compass_area(pos))
        set_vehicle_image();
}

void dataDialog::mouseReleaseEvent(QMouseEvent *event)
{
    if (doubleClickRelease) {
        doubleClickRelease = false;
        return;
    }
    clickPos = event->localPos().toPoint();
    clickTimer.start();
}

void dataDialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    clickTimer.stop();
    doubleClickRelease = true;
    if (in_speedometer_area(event->localPos().toPoint()))
        open_preferences_tab(QStringLiteral("Advanced"));
}

void dataDialog::single_click_slot()
{
    if (in_speedometer_area(clickPos))
        swap_units();
}

void dataDialog::swap_units_slot()
{
    swap_units();
}

void dataDialog::swap_units()
{
    if (config.outUnits == 0)
        config.outUnits = 1;
    else if (config.outUnits == 1)
        config.outUnits = 0;
    select_speed_factor();
    refresh_current_video_views();
    save_settings();
    apply_graph_ranges();
    refresh_jump_to_list();
    // The gauge and the graphs were drawn anew in the new unit: the moment they showed comes
    // back at once, also while paused.
    refresh_main_window();
}

void dataDialog::keyPressEvent(QKeyEvent *event)
{
    dialog_key_pressed(event);
}

// ---- weather ----------------------------------------------------------------------------

void dataDialog::clear_weather()
{
    for (QLabel *label : {ui->tempLabel, ui->rainLabel, ui->visLabel, ui->windLabel, ui->cloudLabel})
        label->setText(QStringLiteral("--- "));
    weatherTemp = weatherPrecip = weatherWind = weatherCloud = weatherVisibility = kWeatherCleared;
    weatherConditions.clear();
}

void dataDialog::show_weather()
{
    WeatherValues values;
    values.temp = weatherTemp;
    values.precip = weatherPrecip;
    values.wind = weatherWind;
    values.cloud = weatherCloud;
    values.visibility = weatherVisibility;
    values.conditions = weatherConditions;
    const WeatherDisplay shown = weather_display(values, config.outUnits, config.tempUnits);
    ui->summaryTextEdit->setPlainText(shown.summary);
    apply_weather_label(ui->tempLabel, shown.temp);
    apply_weather_label(ui->rainLabel, shown.rain);
    apply_weather_label(ui->visLabel, shown.visibility);
    apply_weather_label(ui->cloudLabel, shown.cloud);
    apply_weather_label(ui->windLabel, shown.wind);
    fit_weather_page();
}

void dataDialog::get_weather_slot()
{
    if (weatherRequestCount >= kWeatherRequestLimit) {
        ui->getWeatherButton->setText(QStringLiteral("Limit Exceeded"));
        fit_weather_page();
        return;
    }
    const QString key = read_service_key(QString::fromLatin1(kWeatherKeyEntry));
    if (key.isEmpty()) {
        ui->summaryTextEdit->setPlainText(tr("A weather service key is needed: enter one in Preferences, Advanced."));
        fit_weather_page();
        return;
    }
    const QString json = private_temp_file(QStringLiteral("weather.json"));
    if (QFile::exists(json) && !QFile::remove(json)) {
        show_warning(tr("Could not delete json file."));
        return;
    }
    const QDateTime when = weatherDateTime.addSecs(qint64(config.clockBias) - config.timeOffset).toUTC();
    const QUrl url = weather_request_url(weather_service_address(), weatherLat, weatherLon, when, key);
    downloader = new FileDownloader(url, this);
    connect(downloader, &FileDownloader::downloaded, this, &dataDialog::load_file_slot);
}

void dataDialog::load_file_slot()
{
    // Each reply is read from the request that sent it, so two requests in flight are
    // each taken once.
    auto *reply = qobject_cast<FileDownloader *>(sender());
    take_weather_reply(reply ? reply : downloader);
}

void dataDialog::take_weather_reply(FileDownloader *reply)
{
    if (!reply)
        return;
    const QByteArray bytes = reply->downloaded_bytes();
    // A request that has answered is done with; pressing again makes a new one.
    if (reply == downloader)
        downloader = nullptr;
    reply->deleteLater();
    WeatherValues values;
    if (!parse_weather_reply(bytes, &values))
        return;
    clear_weather();
    weatherTemp = values.temp;
    weatherPrecip = values.precip;
    weatherWind = values.wind;
    weatherCloud = values.cloud;
    weatherVisibility = values.visibility;
    weatherConditions = values.conditions;
    ++weatherRequestCount;
    show_weather();
}

void dataDialog::moveEvent(QMoveEvent *event)
{
    myDialog::moveEvent(event);
    if (!syncMoveGuard)
        move_synced_windows(event, 1);
}
