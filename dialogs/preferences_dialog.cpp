/*
 * Copies the configuration into the widgets of a tabbed dialog and back again, applying changes
 * while the user makes them. The constructor fills the widgets from the global config before it
 * connects them, then arranges the tabs and sizes the window. After that a typical slot puts its
 * widgets in order and calls apply_preferences, which reads the form back into config, carries out
 * what follows from a change (shifted times, new units, graph ranges) and saves the settings. Some
 * slots write a config member directly and leave the saving to the next such call. Service
 * addresses and keys take a separate path, fill_services to apply_services. Closing the window
 * runs both paths once more.
 */
#include "preferences_dialog.h"
#include "ui_preferences_dialog.h"

#include "cache_folder.h"
#include "configuration.h"
#include "credential_store.h"
#include "export_services.h"
#include "mainwindow.h"
#include "preference_values.h"
#include "proxy_dialog.h"
#include "reveal_in_finder.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "time_offset.h"
#include "web_services.h"
#include "window_forwarders.h"
#include "window_pointers.h"
#include "window_state_keys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QSettings>
#include <QTabBar>
#include <QWindow>

#include <iterator>

// Object name of the page shown last, kept outside the dialog so that the next dialog can open on
// it. tab_changed_slot writes it and the constructor reads it. An object name is the same in every
// interface language, which a tab title is not.
QString lastPreferencesPage;

namespace {

// Room kept for a window frame (title bar and borders) before the frame is known.
constexpr int kFrameAllowance = 40;

// The graph kinds that have a page, in page order.
constexpr int kPagedGraphKinds[] = {GraphSpeed,    GraphDistance, GraphBearing,
                                    GraphAltitude, GraphHdop,     GraphSatellites};

// Runs parallel to kLevelItems: the position of an item in the combo box is also the position of
// its picture here, so an entry added to one table needs its partner in the other.
const char *const kLevelImages[] = {":/images/levels-1.png", ":/images/levels-5.png", ":/images/levels-10.png",
                                    ":/images/levels-14.png"};
// The texts are also the values: levels_combo_changed_slot turns the chosen text into
// config.colorLevels, and filling the dialog looks the stored number up among them.
const char *const kLevelItems[] = {"1", "5", "10", "14"};

// The graph window's names of the kinds, in its own translation context.
const char *const kGraphNames[kGraphKindCount] = {"Speed",    "Distance", "Bearing",  "G-Forces",
                                                  "Altitude", "HDOP",     "Sat Count"};

// The service keys of the Advanced tab, in the order of shownKeys.
const char *const *const kKeyEntries[] = {&kGoogleMapsKeyEntry, &kMapQuestKeyEntry, &kWeatherKeyEntry,
                                          &kAddressLookupKeyEntry};

// Finds the English title by the page's object name, whatever the tab shows. A page that is not in
// the table gives a null string.
QString untranslated_tab_title(const QWidget *page)
{
    // The page names have to equal the object names in the form; a page renamed there would no
    // longer be found by its English title.
    static const struct {
        const char *page;
        const char *title;
    } titles[] = {{"generalTab", "General"},           {"mapTab", "Map"},
                  {"advancedTab", "Advanced"},         {"speedTab", "Speed Graph"},
                  {"distanceTab", "Distance Graph"},   {"bearingTab", "Bearing Graph"},
                  {"altitudeTab", "Altitude Graph"},   {"hdopTab", "HDOP Graph"},
                  {"satsInViewTab", "Sat Count Graph"}};
    for (const auto &t : titles)
        if (page->objectName() == QLatin1String(t.page))
            return QString::fromLatin1(t.title);
    return QString();
}

} // namespace

// The order of the steps matters: remember the wanted page, fill the widgets, connect them,
// arrange the tabs, return to the wanted page, and size the window last, when its contents are
// settled.
preferencesDialog::preferencesDialog(QWidget *parent) : myDialog(parent), ui(new Ui_preferencesDialog)
{
    ui->setupUi(this);
    // The tab titles are smaller than the pages' texts; a font on the tab widget itself
    // would reach every page.
    QFont tabFont = ui->tabWidget->tabBar()->font();
    tabFont.setPointSize(10);
    ui->tabWidget->tabBar()->setFont(tabFont);
    // The slots put their notices and questions through these two callables instead of opening
    // message boxes themselves, so what they do can be replaced in one place.
    prompts.inform = [this](const QString &text) {
        QMessageBox::information(this, appTitle, text, QMessageBox::Ok);
    };
    // Any answer other than Yes, such as dismissing the box, counts as no.
    prompts.askYesNo = [this](const QString &text) {
        return QMessageBox::information(this, appTitle, text, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };

    // The page to come back to, before building the tabs moves the current one.
    const QString wantedPage = lastPreferencesPage;
    // Has to come before the connections below. Spin boxes and combo boxes also signal when code
    // sets them, and their slots call apply_preferences, which would read fields not yet filled
    // and save the result over the configuration.
    fill_preferences_widgets();

    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &preferencesDialog::tab_changed_slot);
    connect(ui->twelveHourRadioButton, &QRadioButton::clicked, this,
            &preferencesDialog::twelveHour_button_clicked_slot);
    connect(ui->twentyFourHourRadioButton, &QRadioButton::clicked, this,
            &preferencesDialog::twentyFourHour_button_clicked_slot);
    // textEdited reports typing only, not setText, so code can write into a field without starting
    // another round of apply_preferences.
    connect(ui->timeBias, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->resetTimeBiasButton, &QPushButton::clicked, this,
            &preferencesDialog::reset_time_bias_button_clicked_slot);
    connect(ui->autoSpeedoRadioButton, &QRadioButton::clicked, this,
            &preferencesDialog::auto_speedo_button_clicked_slot);
    connect(ui->manualSpeedoRadioButton, &QRadioButton::clicked, this,
            &preferencesDialog::manual_speedo_button_clicked_slot);
    connect(ui->maxUserSpeedo, &QLineEdit::textEdited, this, &preferencesDialog::update_max_speed_slot);
    connect(ui->clockBias, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->tripGapTime, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->skip, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->instantReplay, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->outKmRadioButton, &QRadioButton::clicked, this, &preferencesDialog::outKm_button_clicked_slot);
    connect(ui->outMilesRadioButton, &QRadioButton::clicked, this, &preferencesDialog::outMiles_button_clicked_slot);
    connect(ui->metersRadioButton, &QRadioButton::clicked, this, &preferencesDialog::meters_button_clicked_slot);
    connect(ui->feetRadioButton, &QRadioButton::clicked, this, &preferencesDialog::feet_button_clicked_slot);
    connect(ui->degCRadioButton, &QRadioButton::clicked, this, &preferencesDialog::degC_button_clicked_slot);
    connect(ui->degFRadioButton, &QRadioButton::clicked, this, &preferencesDialog::degF_button_clicked_slot);
    connect(ui->byDateRadioButton, &QRadioButton::clicked, this, &preferencesDialog::by_date_slot);
    connect(ui->byNameRadioButton, &QRadioButton::clicked, this, &preferencesDialog::by_name_slot);
    connect(ui->jpgRadioButton, &QRadioButton::clicked, this, &preferencesDialog::jpg_button_clicked_slot);
    connect(ui->pngRadioButton, &QRadioButton::clicked, this, &preferencesDialog::png_button_clicked_slot);
    connect(ui->darkModeOnRadioButton, &QRadioButton::clicked, this,
            &preferencesDialog::dark_mode_button_clicked_slot);
    connect(ui->darkModeOffRadioButton, &QRadioButton::clicked, this,
            &preferencesDialog::dark_mode_button_clicked_slot);
    connect(ui->aspectMaintainRadioButton, &QRadioButton::clicked, this, &preferencesDialog::aspect_maintain_slot);
    connect(ui->aspectFillRadioButton, &QRadioButton::clicked, this, &preferencesDialog::aspect_fill_slot);
    connect(ui->minAlt, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->maxAlt, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    // valueChanged and currentIndexChanged have overloads, hence the QOverload. Unlike textEdited
    // they also fire for changes made by code, which is why the boxes had to be filled before this
    // point.
    connect(ui->altSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &preferencesDialog::alt_ticks_slot);
    connect(ui->minDistance, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->maxDistance, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->distanceSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &preferencesDialog::distance_ticks_slot);
    connect(ui->minBearing, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->maxBearing, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->bearingSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &preferencesDialog::bearing_ticks_slot);
    connect(ui->minDashCamSpeed, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->maxDashCamSpeed, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->speedDashcamSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &preferencesDialog::speedDashcam_ticks_slot);
    connect(ui->minHdop, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->maxHdop, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->hdopSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &preferencesDialog::hdop_ticks_slot);
    connect(ui->minSats, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->maxSats, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->satsSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &preferencesDialog::sats_ticks_slot);
    connect(ui->proxyButton, &QPushButton::clicked, this, &preferencesDialog::proxy_slot);
    connect(ui->ignoreGpsCheckBox, &QCheckBox::clicked, this, &preferencesDialog::ignore_gps_slot);
    connect(ui->clickToGoGraphsCheckBox, &QCheckBox::clicked, this, &preferencesDialog::click_to_go_graphs_slot);
    connect(ui->invertZoomCheckBox, &QCheckBox::clicked, this, &preferencesDialog::invert_mouse_zoom_slot);
    connect(ui->windowsStayOnTopCheckBox, &QCheckBox::clicked, this, &preferencesDialog::windows_stay_on_top_slot);
    connect(ui->hideWindowsCheckBox, &QCheckBox::clicked, this, &preferencesDialog::update_preferences_slot);
    connect(ui->geotagAddressCheckBox, &QCheckBox::clicked, this, &preferencesDialog::geotag_address_slot);
    connect(ui->cacheEnabledCheckBox, &QCheckBox::clicked, this, &preferencesDialog::cache_enabled_slot);
    connect(ui->clearCacheButton, &QPushButton::clicked, this, &preferencesDialog::cache_clear_slot);
    connect(ui->revealCacheButton, &QPushButton::clicked, this, &preferencesDialog::cache_reveal_slot);
    connect(ui->checkForUpdatesCheckBox, &QCheckBox::clicked, this,
            &preferencesDialog::check_for_new_version_on_startup_slot);
    connect(ui->autoScaleRouteRadio, &QRadioButton::clicked, this,
            &preferencesDialog::auto_scale_route_clicked_slot);
    connect(ui->fixedScaleRouteRadio, &QRadioButton::clicked, this,
            &preferencesDialog::fixed_scale_route_clicked_slot);
    connect(ui->maxSpeed, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    // This slot takes the text because the text is the number to store; the three combo boxes
    // below take the index, from which their value follows.
    connect(ui->levelsComboBox, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &preferencesDialog::levels_combo_changed_slot);
    connect(ui->markersComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &preferencesDialog::markers_combo_changed_slot);
    connect(ui->markerSizeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &preferencesDialog::markers_size_combo_changed_slot);
    connect(ui->languageComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &preferencesDialog::language_combo_changed_slot);
    connect(ui->autoloadCheckBox, &QCheckBox::clicked, this, &preferencesDialog::autoload_slot);
    connect(ui->autoloadDir, &QLineEdit::textEdited, this, &preferencesDialog::update_preferences_slot);
    connect(ui->useCurrentDirButton, &QPushButton::clicked, this, &preferencesDialog::use_current_dir_slot);
    // Keys and addresses reach their stores when a field is left, not at every keystroke.
    for (QLineEdit *field :
         {ui->tileAddress, ui->googleMapsKey, ui->mapQuestKey, ui->weatherAddress, ui->weatherKey,
          ui->addressLookupAddress, ui->addressLookupKey, ui->updateFeedAddress, ui->productPageAddress})
        connect(field, &QLineEdit::editingFinished, this, &preferencesDialog::apply_services);

    // These start as false, so a graph whose data is not reported as present loses its tab.
    bool hasGforce = false, hasAlt = false, hasHdop = false, hasSats = false;
    get_data_presence_flags(&hasGforce, &hasAlt, &hasHdop, &hasSats);
    add_graph_tabs(hasAlt, hasHdop, hasSats);
    // An empty name, as on the first opening, would make findChild return just any child widget,
    // hence the test for it.
    if (QWidget *page = ui->tabWidget->findChild<QWidget *>(wantedPage); page && !wantedPage.isEmpty()) {
        // A page whose tab was taken out is still a child of the tab widget, so it can be found
        // here and yet have no index. The dialog then stays on the current page.
        const int index = ui->tabWidget->indexOf(page);
        if (index >= 0)
            ui->tabWidget->setCurrentIndex(index);
    }
    // setCurrentIndex does not signal when the index stays the same, so the page is recorded here
    // directly. This also replaces whatever the moving of the tabs left in lastPreferencesPage.
    tab_changed_slot(ui->tabWidget->currentIndex());

    // The General and Advanced pages scroll when the screen is too low for them, but never
    // sideways: each keeps its full width.
    for (QScrollArea *area : {ui->generalScrollArea, ui->advancedScrollArea}) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The width is made up of the page's minimum, the vertical scroll bar that may appear
        // beside it, and the area's frame on both sides. With the horizontal bar off, anything
        // narrower would cut the page with no way to reach the rest.
        area->setMinimumWidth(area->widget()->minimumSizeHint().width()
                              + area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth());
    }

    // Brings back the stored position and size; the size then gives way to the one worked out from
    // the contents, while the position stays.
    read_window_settings();
    resize(content_size());
}

QSize preferencesDialog::content_size() const
{
    // The dialog is sized to its first page, General, counted whole (a scroll area asks for
    // only part of its page, and a tab widget for only part of its tab bar); a taller page
    // scrolls. It takes at most three quarters of the screen's free height.
    const QScrollArea *general = ui->generalScrollArea;
    // The height the General page needs beyond what its scroll area asks for. A page 700 high with
    // a frame of 1 needs 702; if the area asks for 400, the dialog grows by 302. A negative result
    // is dropped below.
    const int generalTaller = general->widget()->sizeHint().height() + 2 * general->frameWidth()
                              - general->sizeHint().height();
    const QMargins margins = layout()->contentsMargins();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // The tab bar's full width plus the layout margins and frame around it, so that the tabs fit
    // without scroll arrows where the screen has the room.
    const int tabsWide = ui->tabWidget->tabBar()->sizeHint().width() + margins.left() + margins.right() + 2 * frame;
    QSize wanted = sizeHint();
    wanted.rwidth() = qMax(wanted.width(), tabsWide);
    wanted.rheight() += qMax(0, generalTaller);
    // Room for the window's frame, which is not known before the first show.
    const QScreen *screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    // Without a screen there is nothing to limit the size by, so the wish is returned as it is.
    if (!screen)
        return wanted;
    const QSize frameRoom = frameGeometry().size() - geometry().size();
    // QSize::isEmpty is true when either side is zero, so a frame that has a title bar but no side
    // borders gets the allowance as well.
    const QSize frameSize = frameRoom.isEmpty() ? QSize(kFrameAllowance, kFrameAllowance) : frameRoom;
    const QSize free = screen->availableGeometry().size();
    // On a free area of 1440 by 875 with the allowance of 40, the room is 1400 wide and 656 - 40 =
    // 616 high; the division drops the fraction.
    const QSize room(free.width() - frameSize.width(), free.height() * 3 / 4 - frameSize.height());
    // The minimum is applied last and so wins over the room: on a very small screen the dialog may
    // exceed its share rather than squash its widgets.
    return wanted.boundedTo(room).expandedTo(minimumSizeHint());
}

// Measures again at each show, since the window may now have a known frame and a screen of its
// own. The size can only grow here, so a larger size chosen by the user is kept.
void preferencesDialog::showEvent(QShowEvent *event)
{
    myDialog::showEvent(event);
    resize(size().expandedTo(content_size()));
}

preferencesDialog::~preferencesDialog()
{
    // The form object holds pointers only; the widgets are children of the dialog and are deleted
    // along with it by Qt.
    delete ui;
}

// Gives null for a kind that has no page. The loops that use the result without a test run over
// kPagedGraphKinds alone, so a kind added there needs a case in this method and in the two that
// follow.
QLineEdit *preferencesDialog::graph_min_field(int kind) const
{
    switch (kind) {
    case GraphSpeed: return ui->minDashCamSpeed;
    case GraphDistance: return ui->minDistance;
    case GraphBearing: return ui->minBearing;
    case GraphAltitude: return ui->minAlt;
    case GraphHdop: return ui->minHdop;
    case GraphSatellites: return ui->minSats;
    default: return nullptr;
    }
}

// Pairs with graph_min_field: both must name fields of the same page for a kind, or the bounds of
// two graphs would be mixed on reading back.
QLineEdit *preferencesDialog::graph_max_field(int kind) const
{
    switch (kind) {
    case GraphSpeed: return ui->maxDashCamSpeed;
    case GraphDistance: return ui->maxDistance;
    case GraphBearing: return ui->maxBearing;
    case GraphAltitude: return ui->maxAlt;
    case GraphHdop: return ui->maxHdop;
    case GraphSatellites: return ui->maxSats;
    default: return nullptr;
    }
}

// The tick count is a plain whole number from a spin box, so it needs neither a validator nor a
// reading function; the box keeps it within its own range.
QSpinBox *preferencesDialog::graph_ticks_box(int kind) const
{
    switch (kind) {
    case GraphSpeed: return ui->speedDashcamSpinBox;
    case GraphDistance: return ui->distanceSpinBox;
    case GraphBearing: return ui->bearingSpinBox;
    case GraphAltitude: return ui->altSpinBox;
    case GraphHdop: return ui->hdopSpinBox;
    case GraphSatellites: return ui->satsSpinBox;
    default: return nullptr;
    }
}

// Changes the labels alone and leaves the numbers beside them as they are. Speed and distance
// follow config.outUnits, altitude has its own unit, and bearing is in degrees whatever is chosen.
// A unit number outside a table gives an empty label, not a failed access.
void preferencesDialog::set_unit_labels()
{
    const QString speedUnit = speedUnitNames.value(config.outUnits);
    const QString distUnit = distUnitNames.value(config.outUnits);
    const QString altUnit = smallUnitNames.value(config.altUnits);
    ui->minDashCamSpeedUnit->setText(speedUnit);
    ui->maxDashCamSpeedUnit->setText(speedUnit);
    ui->minAltUnit->setText(altUnit);
    ui->maxAltUnit->setText(altUnit);
    ui->minDistanceUnit->setText(distUnit);
    ui->maxDistanceUnit->setText(distUnit);
    ui->minBearingUnit->setText(QStringLiteral("deg"));
    ui->maxBearingUnit->setText(QStringLiteral("deg"));
}

// The fixed route speed, its unit and the fastest speed, all in the speed unit in force.
void preferencesDialog::show_route_speed()
{
    ui->maxSpeed->setText(vmax_text(config.vmaxFixed, config.speedFactor));
    // Remembered so that apply_preferences can tell an edited text from one that was only shown.
    // With a factor of 0.6214, a stored 100 km/h shows as 62, and reading 62 back would give about
    // 99.8; comparing the texts avoids that loss.
    shownVmaxText = ui->maxSpeed->text();
    ui->maxSpeedUnit->setText(speedUnitNames.value(config.outUnits));
    // A fastest speed of zero shows the caption without a number. Otherwise the stored speed is
    // converted with the same factor as the fixed one, so the two choices can be compared.
    if (GlobalStats.fastestSpeed > 0.0f)
        ui->autoScaleRouteRadio->setText(
            tr("Fastest Speed (") + QString::number(double(GlobalStats.fastestSpeed) * config.speedFactor, 'f', 0)
            + QLatin1Char(' ') + speedUnitNames.value(config.outUnits) + QLatin1Char(')'));
    else
        ui->autoScaleRouteRadio->setText(tr("Fastest Speed"));
}

// The index is that of the levels combo box. With no item selected it is -1, and the empty style
// sheet then takes the picture away.
void preferencesDialog::show_scale_image(int index)
{
    if (index >= 0 && index < int(std::size(kLevelImages)))
        ui->scaleLabel->setStyleSheet(
            QStringLiteral("QLabel {image: url(%1);}").arg(QLatin1String(kLevelImages[index])));
    else
        ui->scaleLabel->setStyleSheet(QString());
}

// Puts config into the widgets, in one go and without any slot connected yet. Each validator gets
// its field as parent, so it is deleted with the field. Hidden widgets are filled too, because
// apply_preferences reads several of them back.
void preferencesDialog::fill_preferences_widgets()
{
    // The three unit settings share one coding: 1 stands for the metric choice (km, metres,
    // Celsius) and 0 for the other. apply_preferences writes them back the same way.
    ui->outKmRadioButton->setChecked(config.outUnits == 1);
    ui->outMilesRadioButton->setChecked(config.outUnits == 0);
    ui->metersRadioButton->setChecked(config.altUnits == 1);
    ui->feetRadioButton->setChecked(config.altUnits == 0);
    ui->degCRadioButton->setChecked(config.tempUnits == 1);
    ui->degFRadioButton->setChecked(config.tempUnits == 0);
    ui->byDateRadioButton->setChecked(config.dateSort);
    ui->byNameRadioButton->setChecked(!config.dateSort);
    ui->aspectMaintainRadioButton->setChecked(config.aspectMaintain);
    ui->aspectFillRadioButton->setChecked(!config.aspectMaintain);
    // Any value other than 1 shows as PNG and is stored as 0 when the form is next applied.
    ui->jpgRadioButton->setChecked(config.imageType == 1);
    ui->pngRadioButton->setChecked(config.imageType != 1);
    ui->darkModeOnRadioButton->setChecked(config.darkModeWin);
    ui->darkModeOffRadioButton->setChecked(!config.darkModeWin);
    ui->twelveHourRadioButton->setChecked(config.timeFormat == 0);
    ui->twentyFourHourRadioButton->setChecked(config.timeFormat == 1);
    ui->ignoreGpsCheckBox->setChecked(config.ignoreGps);
    ui->clickToGoGraphsCheckBox->setChecked(config.clickToGoGraph);
    ui->invertZoomCheckBox->setChecked(config.invertMouseZoomDir);
    ui->checkForUpdatesCheckBox->setChecked(config.newVersionCheck);
    ui->geotagAddressCheckBox->setChecked(config.geotagAddress);
    ui->cacheEnabledCheckBox->setChecked(config.useCache);
    // The time format row is filled but not shown. apply_preferences does not read these buttons;
    // only their own slots write config.timeFormat.
    ui->timeFormat->hide();
    ui->twelveHourRadioButton->hide();
    ui->twentyFourHourRadioButton->hide();

    ui->autoScaleRouteRadio->setChecked(config.autoScaleRoute);
    ui->fixedScaleRouteRadio->setChecked(!config.autoScaleRoute);
    ui->maxSpeed->setValidator(new QIntValidator(ui->maxSpeed));

    for (int i = 0; i < int(std::size(kLevelItems)); ++i)
        ui->levelsComboBox->addItem(QLatin1String(kLevelItems[i]));
    // Looks for the stored number as text: 10 finds index 2 and the picture for ten levels. A
    // number that is not offered gives -1, which leaves the combo box without a selection and the
    // label without a picture.
    const int levelIndex = ui->levelsComboBox->findText(QString::number(config.colorLevels));
    ui->levelsComboBox->setCurrentIndex(levelIndex);
    show_scale_image(levelIndex);

    ui->markersComboBox->setCurrentIndex(config.mapMarker);
    // The list begins at size 3, so size 5 is index 2. markers_size_combo_changed_slot adds the 3
    // again; the two must change together.
    ui->markerSizeComboBox->setCurrentIndex(config.mapMarkerSize - 3);

    set_unit_labels();

    // Real fields take any decimal number, integer fields any whole number; the limits are
    // applied when the values are read back.
    ui->clockBias->setValidator(new QDoubleValidator(ui->clockBias));
    ui->clockBias->setText(clock_bias_text(config.clockBias));
    ui->skip->setValidator(new QDoubleValidator(ui->skip));
    ui->skip->setText(float_field_text(config.skip));
    ui->instantReplay->setValidator(new QDoubleValidator(ui->instantReplay));
    ui->instantReplay->setText(float_field_text(config.instantReplay));
    ui->tripGapTime->setValidator(new QIntValidator(ui->tripGapTime));
    ui->tripGapTime->setText(whole_number_text(config.tripGapTime));
    ui->timeBias->setValidator(new QIntValidator(ui->timeBias));
    ui->timeBias->setText(whole_number_text(config.timeBias));

    // The list shows translated names in the order of languageNames, while config keeps the
    // untranslated one. The index is what links them.
    for (int i = 0; i < languageNames.size(); ++i)
        ui->languageComboBox->addItem(
            QCoreApplication::translate("preferencesDialog", languageNames[i].toUtf8().constData()));
    // A stored language that is not in the list is replaced in config by the first entry, so that
    // the combo box and config agree from the start.
    int languageIndex = languageNames.indexOf(config.language);
    if (languageIndex < 0) {
        config.language = languageNames.first();
        languageIndex = 0;
    }
    ui->languageComboBox->setCurrentIndex(languageIndex);
    // Kept for language_combo_changed_slot, which compares against it to decide whether to ask for
    // a restart.
    languageAtOpen = config.language;
    show_system_language();

    // Satellite bounds are whole numbers and get the integer validator; the other kinds take
    // decimals. The validators set no range: the limits are those in graph_bound_from_text.
    for (const int kind : kPagedGraphKinds) {
        QLineEdit *minField = graph_min_field(kind);
        QLineEdit *maxField = graph_max_field(kind);
        for (QLineEdit *field : {minField, maxField}) {
            if (kind == GraphSatellites)
                field->setValidator(new QIntValidator(field));
            else
                field->setValidator(new QDoubleValidator(field));
        }
        minField->setText(graph_bound_text(kind, config.graphMin[kind]));
        maxField->setText(graph_bound_text(kind, config.graphMax[kind]));
        graph_ticks_box(kind)->setValue(config.graphTicks[kind]);
    }

    ui->scaleLabel->setText(QString());
    show_route_speed();

    ui->autoloadCheckBox->setChecked(config.autoload);
    ui->autoloadDir->setText(config.autoloadDir);

    ui->autoSpeedoRadioButton->setChecked(config.autoSpeedo);
    ui->manualSpeedoRadioButton->setChecked(!config.autoSpeedo);
    ui->maxUserSpeedo->setValidator(new QIntValidator(ui->maxUserSpeedo));
    ui->maxUserSpeedo->setText(whole_number_text(config.maxUserSpeedo));
    // States the same limits that max_user_speedo_from_text applies on reading back.
    ui->speedRangeLabel->setText(QStringLiteral("10-300"));

    ui->windowsStayOnTopCheckBox->setChecked(config.windowsStayOnTop);
    ui->hideWindowsCheckBox->setChecked(config.windowsHideInBkgd);

    ui->utcOffset->setValidator(new QDoubleValidator(ui->utcOffset));
    // The text must read back to exactly the stored float, or the next apply_preferences could see
    // a changed offset and shift the loaded times. An offset of 5.75 is therefore shown in full,
    // as 5.8 would be another value.
    ui->utcOffset->setText(float_field_text(config.utcOffset));
    ui->localTimeOffset->setValidator(new QDoubleValidator(ui->localTimeOffset));
    ui->localTimeOffset->setText(float_field_text(config.localTimeOffset));

    // Hidden, yet still read by apply_preferences; the check mark set above carries the stored
    // choice through unchanged.
    ui->hideWindowsCheckBox->hide();
    fill_services();
}

// Shows the stored addresses and keys. The addresses come straight from the settings, so that a
// default in use is not mistaken for an entry of the user's and stored as one by apply_services.
void preferencesDialog::fill_services()
{
    // An address that was not stored comes back as an empty string, which lets the placeholder
    // show through.
    const auto stored_address = [](const char *key) {
        const std::unique_ptr<QSettings> settings = open_settings();
        settings->beginGroup(QString::fromLatin1(kServicesGroup));
        return settings->value(QString::fromLatin1(key)).toString();
    };
    // An address shows what is stored; the default shows greyed while none is.
    ui->tileAddress->setText(stored_address(kTileAddressKey));
    ui->tileAddress->setPlaceholderText(QString::fromLatin1(kDefaultTileAddress));
    ui->weatherAddress->setText(stored_address(kWeatherAddressKey));
    ui->weatherAddress->setPlaceholderText(QString::fromLatin1(kDefaultWeatherAddress));
    ui->addressLookupAddress->setText(stored_address(kAddressLookupAddressKey));
    ui->addressLookupAddress->setPlaceholderText(QString::fromLatin1(kDefaultAddressLookupAddress));
    ui->updateFeedAddress->setText(stored_address(kUpdateFeedAddressKey));
    ui->productPageAddress->setText(stored_address(kProductPageKey));

    // Must stay in the order of kKeyEntries and of the same array in apply_services, because
    // shownKeys is matched to both by position.
    QLineEdit *keyFields[] = {ui->googleMapsKey, ui->mapQuestKey, ui->weatherKey, ui->addressLookupKey};
    for (int i = 0; i < 4; ++i) {
        // The table holds the addresses of the entry names, hence the star. What was read is
        // remembered, so that only a changed key is written later.
        shownKeys[i] = read_service_key(QString::fromLatin1(*kKeyEntries[i]));
        keyFields[i]->setText(shownKeys[i]);
    }
}

// Runs when any of the service fields is left and again on closing, and goes through all of them
// each time. The addresses are handed over every time, the keys only when they differ from
// shownKeys.
void preferencesDialog::apply_services()
{
    set_service_address(kTileAddressKey, ui->tileAddress->text());
    set_service_address(kWeatherAddressKey, ui->weatherAddress->text());
    set_service_address(kAddressLookupAddressKey, ui->addressLookupAddress->text());
    set_service_address(kUpdateFeedAddressKey, ui->updateFeedAddress->text());
    set_product_web_page(ui->productPageAddress->text());
    const QLineEdit *keyFields[] = {ui->googleMapsKey, ui->mapQuestKey, ui->weatherKey, ui->addressLookupKey};
    for (int i = 0; i < 4; ++i) {
        // Blanks around a pasted key are dropped before the comparison, so adding only a space
        // does not count as a change.
        const QString key = keyFields[i]->text().trimmed();
        // shownKeys follows only after a successful store. A key that could not be stored still
        // differs from it, so the next call tries again.
        if (key != shownKeys[i] && store_service_key(QString::fromLatin1(*kKeyEntries[i]), key))
            shownKeys[i] = key;
    }
}

// Titles the graph pages and puts them in order, then takes out those without data. removeTab does
// not delete a page, so its fields still exist and apply_preferences goes on reading them; the
// bounds of an absent graph are kept.
void preferencesDialog::add_graph_tabs(bool hasAlt, bool hasHdop, bool hasSats)
{
    // Adding a page the tab widget holds moves it to the end: General, Map, Advanced, graphs.
    QWidget *pages[] = {ui->speedTab,    ui->distanceTab, ui->bearingTab,
                        ui->altitudeTab, ui->hdopTab,     ui->satsInViewTab};
    // pages and kPagedGraphKinds must list the graphs in the same order: i = 3 pairs altitudeTab
    // with GraphAltitude and gives "Altitude Graph". The name comes from the graph window's
    // translations, so both windows use the same word.
    for (int i = 0; i < 6; ++i) {
        const int kind = kPagedGraphKinds[i];
        ui->tabWidget->addTab(pages[i], QCoreApplication::translate("graphDialog", kGraphNames[kind])
                                            + QStringLiteral(" Graph"));
    }
    // Found by page, not by position, so the order of the removals does not matter.
    if (!hasSats)
        ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->satsInViewTab));
    if (!hasHdop)
        ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->hdopTab));
    if (!hasAlt)
        ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->altitudeTab));
    // The dark mode choice is hidden but keeps its state, from which apply_preferences writes
    // config.darkModeWin.
    ui->darkModeLabel->hide();
    ui->darkModeOnRadioButton->hide();
    ui->darkModeOffRadioButton->hide();
}

// Names the system's language beside the list while the first entry is chosen. It reads
// config.language, not the combo box, so config has to be set before the call.
void preferencesDialog::show_system_language()
{
    if (config.language == languageNames.first()) {
        ui->languageChoice->setText(system_language_name(QLocale::system()));
        ui->languageChoice->show();
    } else {
        ui->languageChoice->hide();
    }
}

// Goes through the tabs that are present, so asking for a graph without data changes nothing.
// "Speed Graph" finds speedTab even when its tab shows a translated title.
void preferencesDialog::select_tab(const QString &title)
{
    // The caller names the tab in English; a translated interface shows another title, so
    // the page is found by what it is before its shown title is compared.
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        if (untranslated_tab_title(ui->tabWidget->widget(i)) == title) {
            ui->tabWidget->setCurrentIndex(i);
            return;
        }
    }
    // Second try, for a caller that passes the title as shown. If this finds nothing either, the
    // current page stays.
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        if (ui->tabWidget->tabText(i) == title) {
            ui->tabWidget->setCurrentIndex(i);
            return;
        }
    }
}

// Reads the form into config, acts on what changed and saves. It runs at each keystroke in many
// fields, so it meets half-typed values and must cope with them. Limited values are not written
// back into the fields, which would disturb the typing: on the way to 150 in the maximum speed
// field, "1" counts as 10, "15" as 15 and "150" as 150.
void preferencesDialog::apply_preferences()
{
    for (const int kind : kPagedGraphKinds) {
        config.graphMin[kind] = graph_bound_from_text(kind, graph_min_field(kind)->text());
        config.graphMax[kind] = graph_bound_from_text(kind, graph_max_field(kind)->text());
        config.graphTicks[kind] = graph_ticks_box(kind)->value();
    }

    config.clockBias = clock_bias_seconds(ui->clockBias->text());

    // The trip list is refreshed only when the limited value differs, not at each run. An empty
    // field reads as 0, which is below 2 and so becomes 1.
    const int tripGap = trip_gap_from_text(ui->tripGapTime->text());
    if (tripGap != config.tripGapTime) {
        config.tripGapTime = tripGap;
        refresh_trip_list();
    }

    const float utcOffset = float_from_text(ui->utcOffset->text());
    // The old offset is taken back from the loaded times before the new one is added: going from 1
    // to 2 shifts by -1 and then by 2, in all one hour. The first shift needs config.utcOffset
    // while it still holds the old value.
    if (utc_offset_changed(config.utcOffset, utcOffset)) {
        shift_all_gps_times(-config.utcOffset);
        config.utcOffset = utcOffset;
        shift_all_gps_times(utcOffset);
    }

    config.maxUserSpeedo = max_user_speedo_from_text(ui->maxUserSpeedo->text());
    config.localTimeOffset = float_from_text(ui->localTimeOffset->text());
    config.skip = skip_from_text(ui->skip->text());
    config.instantReplay = instant_replay_from_text(ui->instantReplay->text());
    config.timeBias = whole_number_from_text(ui->timeBias->text());
    // Takes no arguments, so it is called once the new offsets are in config.
    update_movie_time_offset();

    config.ignoreGps = ui->ignoreGpsCheckBox->isChecked();
    config.clickToGoGraph = ui->clickToGoGraphsCheckBox->isChecked();
    config.invertMouseZoomDir = ui->invertZoomCheckBox->isChecked();
    config.imageType = ui->jpgRadioButton->isChecked() ? 1 : 0;
    config.darkModeWin = ui->darkModeOnRadioButton->isChecked();
    config.newVersionCheck = ui->checkForUpdatesCheckBox->isChecked();
    config.windowsStayOnTop = ui->windowsStayOnTopCheckBox->isChecked();
    config.windowsHideInBkgd = ui->hideWindowsCheckBox->isChecked();
    config.geotagAddress = ui->geotagAddressCheckBox->isChecked();
    config.useCache = ui->cacheEnabledCheckBox->isChecked();
    // Kept to find out further down whether the speed unit changed, after config has already taken
    // the new one.
    const int oldSpeedUnits = config.outUnits;
    config.outUnits = ui->outKmRadioButton->isChecked() ? 1 : 0;
    config.dateSort = ui->byDateRadioButton->isChecked();
    config.aspectMaintain = ui->aspectMaintainRadioButton->isChecked();
    config.altUnits = ui->metersRadioButton->isChecked() ? 1 : 0;
    config.tempUnits = ui->degCRadioButton->isChecked() ? 1 : 0;
    config.autoScaleRoute = ui->autoScaleRouteRadio->isChecked();

    // The field is in the unit that was in force when it was shown; only a text the user
    // changed is read back, so that rounding to whole units never creeps into the value.
    if (ui->maxSpeed->text() != shownVmaxText) {
        // Must stay ahead of select_speed_factor: the typed number is in the old unit, and
        // config.speedFactor still belongs to that unit here.
        config.vmaxFixed = vmax_from_text(ui->maxSpeed->text(), config.speedFactor);
        shownVmaxText = ui->maxSpeed->text();
    }

    // With no language selected the index is -1, and config keeps the language it has.
    const int languageIndex = ui->languageComboBox->currentIndex();
    if (languageIndex >= 0 && languageIndex < languageNames.size())
        config.language = languageNames[languageIndex];
    config.autoload = ui->autoloadCheckBox->isChecked();
    config.autoloadDir = ui->autoloadDir->text();
    config.autoSpeedo = ui->autoSpeedoRadioButton->isChecked();

    // A maximum below the minimum sets the minimum to 0, in config only. With a minimum of 50,
    // typing "1" as the start of 120 gives 0 for the moment; the field still says 50, so the run
    // that reads "120" brings 50 back.
    for (int kind = 0; kind < kGraphKindCount; ++kind)
        if (config.graphMax[kind] < config.graphMin[kind])
            config.graphMin[kind] = 0.0;

    // The exact comparison is enough, as the question is only whether a different factor was
    // selected. Writing the converted speed does not emit textEdited, so this method is not
    // entered again.
    const double oldFactor = config.speedFactor;
    select_speed_factor();
    set_unit_labels();
    // A new speed unit shows the fixed route speed converted, so that the next reading of
    // the field is in the unit it names.
    if (config.speedFactor != oldFactor)
        show_route_speed();

    refresh_current_video_views();
    fit_video_aspect();
    // The main window may not exist, hence the test.
    if (mainWin)
        mainWin->set_aspect_ratio_mode();
    // Comes after the bounds were read and put in order, so the graphs do not get a maximum below
    // a positive minimum.
    apply_graph_ranges();
    // The Jump To list names Vmax in the speed unit.
    if (config.outUnits != oldSpeedUnits)
        refresh_jump_to_list();
    // Saved after the last change to config, including the selected speed factor. Members that
    // other slots wrote directly are in config by now as well.
    save_settings();
    // The dashboard's gauge and the graphs were drawn anew, without the moment they showed, and
    // while paused no tick comes to show it again (in a new unit too): shown now.
    refresh_main_window();
}

// Takes over what no slot has applied yet, such as the UTC and local time offsets, the sort order
// or a folder filled in by its button. The service fields are handled too, in case one still has
// the focus.
void preferencesDialog::closeEvent(QCloseEvent *event)
{
    apply_preferences();
    apply_services();
    event->accept();
}

// Without stored values the dialog starts at 400 by 400, placed at 200, 200.
void preferencesDialog::read_window_settings()
{
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QLatin1String(kPreferencesWindowGroup));
    resize(settings->value(QLatin1String(kSizeKey), QSize(400, 400)).toSize());
    move(settings->value(QLatin1String(kPosKey), QPoint(200, 200)).toPoint());
}

// ---- slots

void preferencesDialog::reset_time_bias_button_clicked_slot()
{
    // The field has to be set as well: apply_preferences takes the bias from its text and would
    // put the old number back. setText does not start the field's slot, so the call and the redraw
    // are made here.
    config.timeBias = 0;
    ui->timeBias->setText(QStringLiteral("0"));
    apply_preferences();
    map_redraw_route();
}

void preferencesDialog::tab_changed_slot(int tab)
{
    // The index is -1 when no tab is current; widget then gives null and the last page stays
    // remembered.
    if (const QWidget *page = ui->tabWidget->widget(tab))
        lastPreferencesPage = page->objectName();
}

// A click has already checked the button. Setting both again keeps the pair right when the slot is
// called directly, and it comes first because apply_preferences takes the unit from the buttons.
// The other paired slots work alike.
void preferencesDialog::outKm_button_clicked_slot()
{
    ui->outKmRadioButton->setChecked(true);
    ui->outMilesRadioButton->setChecked(false);
    apply_preferences();
}

void preferencesDialog::outMiles_button_clicked_slot()
{
    ui->outMilesRadioButton->setChecked(true);
    ui->outKmRadioButton->setChecked(false);
    apply_preferences();
}

// The altitude unit is separate from the speed and distance unit, so this leaves the route speed
// as it is.
void preferencesDialog::meters_button_clicked_slot()
{
    ui->metersRadioButton->setChecked(true);
    ui->feetRadioButton->setChecked(false);
    apply_preferences();
}

void preferencesDialog::feet_button_clicked_slot()
{
    ui->feetRadioButton->setChecked(true);
    ui->metersRadioButton->setChecked(false);
    apply_preferences();
}

void preferencesDialog::degC_button_clicked_slot()
{
    ui->degCRadioButton->setChecked(true);
    ui->degFRadioButton->setChecked(false);
    apply_preferences();
}

void preferencesDialog::degF_button_clicked_slot()
{
    ui->degFRadioButton->setChecked(true);
    ui->degCRadioButton->setChecked(false);
    apply_preferences();
}

// Only the buttons change here; config.dateSort takes the choice at the next apply_preferences.
void preferencesDialog::by_date_slot()
{
    ui->byDateRadioButton->setChecked(true);
    ui->byNameRadioButton->setChecked(false);
}

void preferencesDialog::by_name_slot()
{
    ui->byNameRadioButton->setChecked(true);
    ui->byDateRadioButton->setChecked(false);
}

// The export button is updated at once with the coding of config.imageType, 1 for JPG and 0 for
// PNG. config itself follows when the form is next applied.
void preferencesDialog::jpg_button_clicked_slot()
{
    ui->jpgRadioButton->setChecked(true);
    ui->pngRadioButton->setChecked(false);
    update_export_image_button(1);
}

void preferencesDialog::png_button_clicked_slot()
{
    ui->pngRadioButton->setChecked(true);
    ui->jpgRadioButton->setChecked(false);
    update_export_image_button(0);
}

// Serves both buttons, so it looks at their state to see which was chosen. The notice comes first,
// and the choice is applied and saved once it is dismissed.
void preferencesDialog::dark_mode_button_clicked_slot()
{
    if (ui->darkModeOnRadioButton->isChecked())
        ui->darkModeOffRadioButton->setChecked(false);
    else if (ui->darkModeOffRadioButton->isChecked())
        ui->darkModeOnRadioButton->setChecked(false);
    prompts.inform(tr("Please restart Korvane to see the change."));
    apply_preferences();
}

void preferencesDialog::aspect_maintain_slot()
{
    ui->aspectMaintainRadioButton->setChecked(true);
    ui->aspectFillRadioButton->setChecked(false);
    apply_preferences();
}

void preferencesDialog::aspect_fill_slot()
{
    ui->aspectFillRadioButton->setChecked(true);
    ui->aspectMaintainRadioButton->setChecked(false);
    apply_preferences();
}

// Writes config directly because apply_preferences leaves the time format alone; the value is
// saved with the next save of the settings.
void preferencesDialog::twelveHour_button_clicked_slot()
{
    config.timeFormat = 0;
}

void preferencesDialog::twentyFourHour_button_clicked_slot()
{
    config.timeFormat = 1;
}

// The common slot of the text fields. The route is redrawn after config has the new values, since
// the fields behind this slot include ones that affect the map.
void preferencesDialog::update_preferences_slot()
{
    apply_preferences();
    map_redraw_route();
}

void preferencesDialog::update_max_speed_slot(const QString &)
{
    // Typing a maximum means wanting the manual scale. The buttons are set before
    // apply_preferences, which takes config.autoSpeedo from them; otherwise the typed value would
    // be stored with the automatic scale still on.
    ui->manualSpeedoRadioButton->setChecked(true);
    ui->autoSpeedoRadioButton->setChecked(false);
    apply_preferences();
    map_redraw_route();
}

// The spin box already holds the new value when it signals, so apply_preferences reads the same
// number again and then updates the graphs. The other tick slots follow this pattern.
void preferencesDialog::distance_ticks_slot(int value)
{
    config.graphTicks[GraphDistance] = value;
    apply_preferences();
}

void preferencesDialog::bearing_ticks_slot(int value)
{
    config.graphTicks[GraphBearing] = value;
    apply_preferences();
}

void preferencesDialog::speedDashcam_ticks_slot(int value)
{
    config.graphTicks[GraphSpeed] = value;
    apply_preferences();
}

void preferencesDialog::alt_ticks_slot(int value)
{
    config.graphTicks[GraphAltitude] = value;
    apply_preferences();
}

void preferencesDialog::hdop_ticks_slot(int value)
{
    config.graphTicks[GraphHdop] = value;
    apply_preferences();
}

void preferencesDialog::sats_ticks_slot(int value)
{
    config.graphTicks[GraphSatellites] = value;
    apply_preferences();
}

void preferencesDialog::proxy_slot()
{
    // Owned by this dialog: it goes when Preferences goes.
    auto *proxy = new proxyDialog(this);
    proxy->exec();
}

void preferencesDialog::ignore_gps_slot()
{
    config.ignoreGps = ui->ignoreGpsCheckBox->isChecked();
    // The argument is the opposite of the check box: ignoring GPS switches the status off.
    set_gps_status(!config.ignoreGps);
}

void preferencesDialog::click_to_go_graphs_slot()
{
    // Takes effect through config straight away, without the work of apply_preferences. The
    // settings are written at its next run, which reads the same box.
    config.clickToGoGraph = ui->clickToGoGraphsCheckBox->isChecked();
}

void preferencesDialog::invert_mouse_zoom_slot()
{
    config.invertMouseZoomDir = ui->invertZoomCheckBox->isChecked();
}

void preferencesDialog::check_for_new_version_on_startup_slot()
{
    config.newVersionCheck = ui->checkForUpdatesCheckBox->isChecked();
}

// Sets the buttons before applying, as config.autoScaleRoute is read from this one, and redraws
// the route last, when the new scale is in config.
void preferencesDialog::auto_scale_route_clicked_slot()
{
    ui->autoScaleRouteRadio->setChecked(true);
    ui->fixedScaleRouteRadio->setChecked(false);
    apply_preferences();
    map_redraw_route();
}

void preferencesDialog::fixed_scale_route_clicked_slot()
{
    ui->fixedScaleRouteRadio->setChecked(true);
    ui->autoScaleRouteRadio->setChecked(false);
    apply_preferences();
    map_redraw_route();
}

void preferencesDialog::levels_combo_changed_slot(const QString &text)
{
    // apply_preferences does not read this combo box or the two marker ones, so these slots are
    // what carries their choice into config.
    config.colorLevels = text.toInt();
    show_scale_image(ui->levelsComboBox->currentIndex());
    map_redraw_route();
}

void preferencesDialog::markers_combo_changed_slot(int index)
{
    config.mapMarker = index;
    map_recreate_marker();
}

void preferencesDialog::markers_size_combo_changed_slot(int index)
{
    // Reverses the subtraction made when the list was filled: index 2 is size 5.
    config.mapMarkerSize = index + 3;
    map_recreate_marker();
}

void preferencesDialog::language_combo_changed_slot(int index)
{
    // Refuses the -1 of an emptied selection and any index beyond the list, either of which would
    // read outside languageNames.
    if (index < 0 || index >= languageNames.size())
        return;
    config.language = languageNames[index];
    show_system_language();
    apply_preferences();
    // The notice compares with the last choice, which then moves on. Changing to another language
    // and back again is therefore announced both times.
    if (config.language != languageAtOpen)
        prompts.inform(tr("Please restart Korvane after changing the language."));
    languageAtOpen = config.language;
}

void preferencesDialog::autoload_slot()
{
    config.autoload = ui->autoloadCheckBox->isChecked();
}

void preferencesDialog::use_current_dir_slot()
{
    // The directory is read from the top level of the settings, outside any group, and is empty if
    // none was stored. Neither setText nor setChecked starts the slots connected here, so config
    // takes both at the next apply_preferences.
    ui->autoloadDir->setText(open_settings()->value(QLatin1String(kMovieDirectoryKey), QString()).toString());
    ui->autoloadCheckBox->setChecked(true);
}

void preferencesDialog::windows_stay_on_top_slot()
{
    // Gives the notice only; the check mark goes into config when the form is next applied.
    prompts.inform(tr("Please restart Korvane to see the change."));
}

void preferencesDialog::geotag_address_slot()
{
    config.geotagAddress = ui->geotagAddressCheckBox->isChecked();
}

void preferencesDialog::cache_enabled_slot()
{
    config.useCache = ui->cacheEnabledCheckBox->isChecked();
}

void preferencesDialog::cache_reveal_slot()
{
    reveal_in_finder(gps_cache_dir());
}

void preferencesDialog::cache_clear_slot()
{
    const QString question = QStringLiteral("Are you sure you want to delete all the files in the cache folder (")
                             + gps_cache_dir() + QStringLiteral(")?");
    // The question names the folder, and nothing is deleted without a Yes.
    if (prompts.askYesNo(question))
        clear_cache();
}

// Returns to the automatic scale. The typed maximum stays in its field and in config, ready for
// manual_speedo_button_clicked_slot to bring it back into use.
void preferencesDialog::auto_speedo_button_clicked_slot()
{
    ui->autoSpeedoRadioButton->setChecked(true);
    ui->manualSpeedoRadioButton->setChecked(false);
    apply_preferences();
}

void preferencesDialog::manual_speedo_button_clicked_slot()
{
    ui->manualSpeedoRadioButton->setChecked(true);
    ui->autoSpeedoRadioButton->setChecked(false);
    apply_preferences();
}
