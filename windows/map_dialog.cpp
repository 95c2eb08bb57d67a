/*
 * Runs the map window: a web view shows a Google, MapQuest or OpenStreetMap page, and the window
 * drives it by sending it JavaScript. load_map_page picks the page from config.mapType. Because a
 * fresh page holds nothing of ours, finishLoading then draws the route, markers, style and
 * geotags. From there update_map_position moves the marker during playback, and clicks come back
 * over the web channel to map_click_slot, which turns them into a playback position. Provider,
 * style, north-up and click-to-go live in the shared config; the route, marker and follow choices
 * and the last position go straight to the settings. The view can be deleted before the window, so
 * code that uses it tests it first.
 */
#include "map_dialog.h"

#include "my_dialog.h"
#include "time_offset.h"
#include "window_sync.h"
#include <QMoveEvent>
#include "ui_map_dialog.h"

#include "compiled_resources.h"
#include "configuration.h"
#include "map_click.h"
#include "map_geotags.h"
#include "map_page.h"
#include "map_scripts.h"
#include "map_services.h"
#include "network_proxy.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "video_selection.h"
#include "window_forwarders.h"
#include "window_state_keys.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QMessageBox>
#include <QResizeEvent>
#include <QSettings>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <cmath>

namespace {

// One per run, not per window.
bool proxyWarningShown = false;
bool firstResizeSkipped = false;
// Carried from one position update to the next. Its lastText is the heading text of the previous
// update, which lets update_map_position leave out a heading that has not changed.
HeadingHold heading;

// The web view draws through OpenGL contexts shared with the application's; the attribute
// counts only when set before the application object exists, hence at static initialisation.
const bool sharedContextsSet = (QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts), true);

// The handle by which load_map_page finds the settings script of the previous load and removes it
// before inserting the new one.
const char *const kPageSettingsScriptName = "korvaneMapSettings";

// The web views of the map windows alive.
QList<QPointer<QWebEngineView>> &live_map_views()
{
    // The entries are guarded pointers: a view destroyed together with its window leaves a null
    // behind, so nothing has to be taken out of the list when a window goes.
    static QList<QPointer<QWebEngineView>> views;
    return views;
}

// Tile servers ask that requests name the program.
void name_korvane_in_user_agent(QWebEngineProfile *profile)
{
    // The test keeps the name from being put in front twice when a profile that already carries it
    // comes by again, as when two pages share one profile.
    const QString agent = profile->httpUserAgent();
    if (!agent.contains(QLatin1String("Korvane/")))
        profile->setHttpUserAgent(QStringLiteral("Korvane/") + QLatin1String(programVersion) + QLatin1Char(' ')
                                  + agent);
}

} // namespace

// Deletes the views but not their windows. A window that outlives its view sees a null pointer,
// and run_script, run_scripts and load_map_page then leave the page alone.
void release_map_pages()
{
    // Deleting a null entry does nothing, so views that are already gone need no test here.
    for (const QPointer<QWebEngineView> &view : live_map_views())
        delete view.data();
    live_map_views().clear();
}

mapDialog::mapDialog(QWidget *parent) : myDialog(parent), ui(new Ui_mapDialog)
{
    register_compiled_resources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("mapDialog"));
    setWindowTitle(mapWindowTitle);

    // The page's requests go through the configured proxy.
    apply_network_proxy();
    // The page is a child of the view and the channel below a child of the page, so deleting the
    // view takes all three.
    auto *page = new MapPage(ui->webEngineView);
    name_korvane_in_user_agent(page->profile());
    ui->webEngineView->setPage(page);
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this, &mapDialog::proxyAuthenticationRequired);

    view = ui->webEngineView;
    live_map_views().append(view);
    // The page must be gone before the application: the web engine crashes at exit otherwise.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &mapDialog::about_to_quit_slot);

    channel = new QWebChannel(page);
    page->setWebChannel(channel);
    // The page gets this small object under the name mapDialog, not the dialog itself, so its
    // scripts do not see the dialog's own slots and properties. A click on the map arrives as its
    // clicked signal.
    auto *published = new MapChannelObject(this);
    connect(published, &MapChannelObject::clicked, this, &mapDialog::map_click_slot);
    channelObject = published;
    channel->registerObject(QStringLiteral("mapDialog"), channelObject);

    // Loading is asynchronous: loadFinished comes later from the event loop, so the connections
    // made after this call are in time for it.
    load_map_page();

    connect(ui->webEngineView, &QWebEngineView::loadFinished, this, &mapDialog::finishLoading);
    connect(ui->webEngineView, &QWebEngineView::loadFinished, this, &mapDialog::add_js_object_slot);
    connect(ui->googleRadio, &QRadioButton::clicked, this, &mapDialog::google_slot);
    connect(ui->mapquestRadio, &QRadioButton::clicked, this, &mapDialog::mapquest_slot);
    connect(ui->osmRadio, &QRadioButton::clicked, this, &mapDialog::osm_slot);
    connect(ui->routeCheckBox, &QCheckBox::clicked, this, &mapDialog::toggle_route_slot);
    connect(ui->markersCheckBox, &QCheckBox::clicked, this, &mapDialog::toggle_markers_slot);
    connect(ui->followCheckBox, &QCheckBox::clicked, this, &mapDialog::toggle_follow_slot);
    connect(ui->clickToGoCheckBox, &QCheckBox::clicked, this, &mapDialog::click_to_go_slot);
    connect(ui->northUpCheckBox, &QCheckBox::clicked, this, &mapDialog::north_up_slot);
    connect(ui->exportToBrowserToolButton, &QToolButton::clicked, this, &mapDialog::export_to_google_map_slot);
    ui->gridLayout_2->setVerticalSpacing(0);
    ui->gridLayout_2->setHorizontalSpacing(0);

    {
        const std::unique_ptr<QSettings> settings = open_settings();
        settings->beginGroup(mapGroupName);
        // The check boxes are connected through clicked, which setChecked does not emit, so
        // restoring them here runs no slot and writes nothing back.
        ui->routeCheckBox->setChecked(settings->value(QLatin1String(kMapShowRouteKey), true).toBool());
        ui->markersCheckBox->setChecked(settings->value(QLatin1String(kMapShowMarkersKey), false).toBool());
        follow = settings->value(QLatin1String(kMapFollowKey), true).toBool();
        ui->followCheckBox->setChecked(follow);
        settings->endGroup();
    }

    ui->mapStyleCombo->clear();
    ui->mapStyleCombo->addItems(mapStyleNames());
    if (config.mapType == MapMapQuest)
        ui->mapStyleCombo->setItemText(3, QStringLiteral("Light"));
    if (config.mapType == MapOpenStreetMap)
        ui->mapStyleCombo->setEnabled(false);
    // Connected only now, so that filling the combo sends no style.
    connect(ui->mapStyleCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &mapDialog::map_style_combo_slot);

    {
        const std::unique_ptr<QSettings> settings = open_settings();
        resize(settings->value(group_key(mapGroupName, kSizeKey), QSize(624, 395)).toSize());
    }

    lastLat = 0.0;
    lastLon = 0.0;
    // The minimum size is measured twice, here with the control frame and again after it is
    // hidden. Taken after the hide, both heights would be the bare one and least_height_at could
    // no longer tell the two layouts apart.
    controlsMinWidth = minimumSizeHint().width();
    controlsMinHeight = minimumSizeHint().height();
    // The first resize decides whether the controls come back.
    ui->frame->hide();
    bareMinHeight = minimumSizeHint().height();
}

int mapDialog::least_height_at(int clientWidth) const
{
    // The controls show where they fit (show_controls_for_width).
    return clientWidth > controlsMinWidth ? controlsMinHeight : bareMinHeight;
}

mapDialog::~mapDialog()
{
    // Done while the published object still exists: it is a child of the dialog and is destroyed
    // only after this body, in the base class.
    if (channel)
        channel->deregisterObject(channelObject);
    // Frees only the form's set of pointers; the widgets themselves are children of the dialog and
    // go with it.
    delete ui;
}

QStringList mapDialog::mapStyleNames()
{
    return {QStringLiteral("Roadmap"), QStringLiteral("Hybrid"), QStringLiteral("Satellite"),
            QStringLiteral("Terrain")};
}

void mapDialog::run_script(const QString &script)
{
    // Emitted before the view is tested, so listeners hear of each script even when there is no
    // page left to run it.
    emit script_sent(script);
    if (view)
        view->page()->runJavaScript(script);
}

void mapDialog::run_scripts(const QStringList &scripts)
{
    // One call to the page for the whole batch: a route's scripts and a marker pair per video
    // would otherwise each wait their turn across the process boundary. Each script keeps its
    // own failure to itself, as it would if sent alone.
    QString batch;
    for (const QString &script : scripts) {
        emit script_sent(script);
        // Each script runs inside the braces of its own try block, so a let or const it declares
        // is lost at the closing brace; whatever a later script needs must be a var or a global.
        // The line break before that brace keeps a script that ends in a line comment from
        // swallowing it.
        batch += QStringLiteral("try {\n") + script + QStringLiteral("\n} catch (e) {}\n");
    }
    if (view && !scripts.isEmpty())
        view->page()->runJavaScript(batch);
}

// Loads the page for config.mapType, so the type must be set before the call; a value that is
// neither Google nor OpenStreetMap gets MapQuest. The call returns before the page is there, and
// the drawing is left to finishLoading.
void mapDialog::load_map_page()
{
    if (!view)
        return;
    QString address;
    QString provider;
    QString key;
    switch (config.mapType) {
    case MapGoogle:
        address = QStringLiteral("qrc:/data/googleMapMac.html");
        provider = QStringLiteral("Google");
        key = google_maps_key();
        styleSnippets = map_style_scripts(MapGoogle);
        // The constructor calls this before it fills the combo, so the fourth entry may not exist
        // yet; the constructor sets the MapQuest name itself after filling. On a later switch of
        // provider the entry is renamed here.
        if (ui->mapStyleCombo->count() > 3)
            ui->mapStyleCombo->setItemText(3, QStringLiteral("Terrain"));
        ui->northUpCheckBox->setEnabled(true);
        break;
    case MapOpenStreetMap:
        address = QStringLiteral("qrc:/data/osm.html");
        ui->northUpCheckBox->setEnabled(false);
        break;
    default:
        address = QStringLiteral("qrc:/data/mapquest.html");
        provider = QStringLiteral("MapQuest");
        key = mapquest_key();
        styleSnippets = map_style_scripts(MapMapQuest);
        if (ui->mapStyleCombo->count() > 3)
            ui->mapStyleCombo->setItemText(3, QStringLiteral("Light"));
        ui->northUpCheckBox->setEnabled(false);
        break;
    }

    // The page reads its addresses and key from this object, set before any of its scripts run.
    QWebEnginePage *page = view->page();
    QWebEngineScriptCollection &scripts = page->scripts();
    // Scripts stay in the page's collection from one load to the next. Without the removal, each
    // change of provider would leave another settings script behind, with the old provider's
    // values.
    for (const QWebEngineScript &old : scripts.findScripts(QLatin1String(kPageSettingsScriptName)))
        scripts.remove(old);
    QWebEngineScript settingsScript;
    settingsScript.setName(QLatin1String(kPageSettingsScriptName));
    settingsScript.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The main world is the one the page's own scripts run in; an object set in an isolated world
    // would be invisible to them.
    settingsScript.setWorldId(QWebEngineScript::MainWorld);
    settingsScript.setRunsOnSubFrames(false);
    settingsScript.setSourceCode(page_settings_script(config.mapType, map_service_address(MapServiceAddress::Tiles),
                                                      map_service_address(MapServiceAddress::PlacemarkIcons), key));
    scripts.insert(settingsScript);

    // OpenStreetMap leaves provider empty, so its empty key does not count as missing and its page
    // loads. With MapQuest and an empty key this becomes "MapQuest", and the notice page is shown
    // in place of the map.
    keyNeededProvider = key.isEmpty() ? provider : QString();
    if (!keyNeededProvider.isEmpty())
        page->setHtml(key_needed_page(provider, ui->frame->isVisibleTo(this)), QUrl(QStringLiteral("about:blank")));
    else
        page->load(QUrl(address));

    ui->clickToGoCheckBox->setChecked(config.clickToGo);
    ui->northUpCheckBox->setChecked(config.northUp);
    ui->followCheckBox->setChecked(follow);
    ui->googleRadio->setChecked(config.mapType == MapGoogle);
    ui->mapquestRadio->setChecked(config.mapType == MapMapQuest);
    ui->osmRadio->setChecked(config.mapType == MapOpenStreetMap);
    // Makes the next position update pan the map even when follow is off, since the new page does
    // not know where the vehicle is.
    recentrePending = true;
}

// Only starts the change: route, markers, style and geotags return when the new page has loaded.
// The radio buttons are connected through clicked, so load_map_page can set them without coming
// back here.
void mapDialog::switch_provider(int mapType)
{
    config.mapType = mapType;
    load_map_page();
    ui->northUpCheckBox->setEnabled(mapType == MapGoogle);
    ui->mapStyleCombo->setEnabled(mapType != MapOpenStreetMap);
    save_settings();
}

void mapDialog::google_slot()
{
    switch_provider(MapGoogle);
}

void mapDialog::mapquest_slot()
{
    switch_provider(MapMapQuest);
}

void mapDialog::osm_slot()
{
    switch_provider(MapOpenStreetMap);
}

// Rebuilds on a new page everything the window shows. It runs after each load, also after a failed
// one and after the page that asks for a key, because the result is ignored.
void mapDialog::finishLoading(bool)
{
    // A page rebuilt after a position was shown (another provider) puts the marker back there,
    // at the vehicle; only the first page of the run starts where the last run left off.
    double lat = lastLat;
    double lon = lastLon;
    if (!positionShown) {
        const std::unique_ptr<QSettings> settings = open_settings();
        settings->beginGroup(QLatin1String(kMapLastPositionGroup));
        lat = settings->value(QLatin1String(kMapLastLatKey), 37.3318).toDouble();
        lon = settings->value(QLatin1String(kMapLastLonKey), -122.02955).toDouble();
        settings->endGroup();
    }
    ui->mapStyleCombo->setCurrentIndex(config.mapStyle);
    draw_route_polylines();
    // The toggle slots are called after the drawing so that the new page follows the check boxes;
    // they also write the unchanged choice back to the settings.
    toggle_route_slot();
    add_start_markers();
    toggle_markers_slot();
    create_position_marker(lat, lon);
    // Called directly because setCurrentIndex above emits nothing when the index stays the same:
    // after a change of provider with style 1 already selected, the new page would otherwise never
    // get its style.
    map_style_combo_slot(config.mapStyle);
    // Kept even before the first playback position, so that a rebuilt marker, the browser export
    // and closeEvent work with the place on show.
    lastLat = lat;
    lastLon = lon;
    show_geotags();
    // The playback position may have moved while the window was hidden: the current moment is
    // shown again.
    refresh_main_window();
}

void mapDialog::add_js_object_slot() { }

void mapDialog::draw_route_polylines()
{
    run_scripts(route_scripts(map_family(config.mapType), blocks, nBlocks));
}

void mapDialog::add_start_markers()
{
    run_scripts(start_marker_scripts(map_family(config.mapType), blocks, nBlocks, ui->markersCheckBox->isChecked()));
}

void mapDialog::create_position_marker(double latitude, double longitude)
{
    run_script(position_marker_script(map_family(config.mapType), latitude, longitude, config.mapMarker,
                                      config.mapMarkerSize));
}

// Lets a changed marker image or size take effect, as create_position_marker reads both from
// config. The old marker is removed first, or the page would be given a second one.
void mapDialog::recreate_position_marker()
{
    run_script(position_marker_removal_script(map_family(config.mapType)));
    create_position_marker(lastLat, lastLon);
}

void mapDialog::update_map_position(double latitude, double longitude, double speed, double bearing)
{
    // A position that is no number would break the page's marker; keep the last one shown.
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return;
    const QString headingText = next_heading_text(heading, bearing, speed, config.northUp);
    const MapFamily family = map_family(config.mapType);
    // A pending recentre counts once: with follow off, the first update after a new route or page
    // pans the map and the following ones move only the marker.
    const bool pan = recentrePending || follow;
    const bool headingChanged = headingText != heading.lastText;
    // An unchanged heading is passed as an empty string.
    run_scripts(position_update_scripts(family, latitude, longitude, headingChanged ? headingText : QString(), pan));
    recentrePending = false;
    positionShown = true;
    lastLat = latitude;
    lastLon = longitude;
    // Stored only after the comparison above; stored earlier, a new heading would look unchanged
    // and never be sent.
    heading.lastText = headingText;
}

void mapDialog::show_geotags()
{
    // The old pins go first, so that calling this again replaces them. Labels are the position in
    // the list counted from 1, so they shift when a pin before them goes.
    js_delete_pois();
    const QVector<GeotagPin> pins = geotag_pins();
    for (int k = 0; k < pins.size(); ++k)
        add_poi_marker(QString::number(k + 1), pins[k].title, pins[k].available, pins[k].lat, pins[k].lon);
}

void mapDialog::add_poi_marker(const QString &label, const QString &tooltip, bool available, double latitude,
                               double longitude)
{
    run_script(geotag_marker_script(map_family(config.mapType), label, tooltip, available, latitude, longitude,
                                    map_service_address(MapServiceAddress::MarkerIcons)));
}

void mapDialog::request_recenter()
{
    recentrePending = true;
}

// Draws the tracks of the current video table and then applies the check boxes. Unlike the toggle
// slots it does not write the settings, since the user has changed no choice.
void mapDialog::show_route()
{
    draw_route_polylines();
    add_start_markers();
    request_recenter();
    if (ui->routeCheckBox->isChecked())
        js_show_polylines();
    else
        js_clear_polylines();
    if (ui->markersCheckBox->isChecked())
        js_show_markers();
    else
        js_clear_markers();
}

void mapDialog::js_show_polylines()
{
    run_script(QLatin1String(kShowPolylinesScript));
}
void mapDialog::js_clear_polylines()
{
    run_script(QLatin1String(kClearPolylinesScript));
}
void mapDialog::js_show_markers()
{
    run_script(QLatin1String(kShowMarkersScript));
}
void mapDialog::js_clear_markers()
{
    run_script(QLatin1String(kClearMarkersScript));
}
void mapDialog::js_delete_pois()
{
    run_script(QLatin1String(kDeletePoisScript));
}

void mapDialog::toggle_route_slot()
{
    const bool shown = ui->routeCheckBox->isChecked();
    if (shown)
        js_show_polylines();
    else
        js_clear_polylines();
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->setValue(group_key(mapGroupName, kMapShowRouteKey), shown);
}

void mapDialog::toggle_markers_slot()
{
    const bool shown = ui->markersCheckBox->isChecked();
    if (shown)
        js_show_markers();
    else
        js_clear_markers();
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->setValue(group_key(mapGroupName, kMapShowMarkersKey), shown);
}

void mapDialog::toggle_follow_slot()
{
    follow = ui->followCheckBox->isChecked();
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->setValue(group_key(mapGroupName, kMapFollowKey), follow);
}

void mapDialog::map_style_combo_slot(int index)
{
    // The list of styles can be shorter than the combo, and it is empty until a provider with
    // styles has been loaded. An index without a script sends nothing to the page but is still
    // saved as the chosen style.
    if (index >= 0 && index < 4 && index < styleSnippets.size())
        run_script(styleSnippets.at(index));
    config.mapStyle = index;
    save_settings();
}

// Finds the track point nearest to the click, works out the player position that shows it, and
// sends the player there. Nothing happens when click-to-go is off or no enabled video has a usable
// point.
void mapDialog::map_click_slot(double latClick, double lonClick)
{
    // No guard on the first video: the search skips videos without points, and a load whose
    // first video has none still has a track to click on.
    if (!config.clickToGo)
        return;
    const NearestTrackPoint nearest = nearest_track_point(blocks, nBlocks, latClick, lonClick);
    if (!nearest.found)
        return;
    // Converts the index in the video table to the place in the play order; a video that is not in
    // that order gives a negative number and cannot be played.
    const int order = mBlock_index_of(nearest.block);
    if (order < 0)
        return;
    const int movieTimeOffset = movie_time_offset();
    // For a point 120 s after the video's first, a time-lapse factor of 2, a file offset of 0 and
    // a time offset of 3, this is 120 / 2 + 0 - 3 = 57 s, or 57000 ms. A negative result becomes
    // 0.
    const qint64 position = click_to_go_position_ms(blocks[nearest.block], nearest.point, movieTimeOffset,
                                                    config.timeOffset);
    // Two kinds of index are in use: currentMBlock takes the place in the play order,
    // goto_video_position the index in the table.
    currentMBlock = order;
    goto_video_position(nearest.block, position);
}

void mapDialog::click_to_go_slot()
{
    config.clickToGo = ui->clickToGoCheckBox->isChecked();
    save_settings();
}

void mapDialog::north_up_slot()
{
    // Nothing is sent to the page here; the next position update reads the flag when it makes the
    // heading text.
    config.northUp = ui->northUpCheckBox->isChecked();
    save_settings();
}

void mapDialog::export_to_google_map_slot()
{
    open_url(map_search_url(map_service_address(MapServiceAddress::MapSearch), lastLat, lastLon));
}

void mapDialog::about_to_quit_slot()
{
    // Takes the page and its channel along. The pointer becomes null, so a script sent after this
    // is still signalled but not run.
    delete view.data();
}

void mapDialog::proxyAuthenticationRequired(const QUrl &, QAuthenticator *auth, const QString &)
{
    if (!config.useProxy && !proxyWarningShown) {
        QMessageBox::warning(this, appTitle,
                             tr("The Map is requesting your proxy credentials but you have the proxy settings "
                                "disabled. Please go to the Korvane Settings and enter valid proxy username and "
                                "password. This message will not be displayed again."));
        proxyWarningShown = true;
        return;
    }
    auth->setUser(QString::fromUtf8(config.proxyUsername));
    auth->setPassword(QString::fromUtf8(config.proxyThing));
}

void mapDialog::resizeEvent(QResizeEvent *event)
{
    myDialog::resizeEvent(event);
    // On the first run one resize passes without deciding, and the frame stays hidden as the
    // constructor left it until showEvent or a later resize.
    if (is_first_run() && !firstResizeSkipped) {
        firstResizeSkipped = true;
        return;
    }
    show_controls_for_width();
}

void mapDialog::showEvent(QShowEvent *event)
{
    myDialog::showEvent(event);
    // The first run skips the first resize, the one of its first place; shown there, the
    // window still shows its controls when that place is wide enough for them.
    if (is_first_run() && firstResizeSkipped)
        show_controls_for_width();
}

void mapDialog::show_controls_for_width()
{
    // Strictly wider, as in least_height_at: with a controlsMinWidth of 500, a width of 500 hides
    // the controls and 501 shows them. The two tests must stay alike, or the least height would
    // belong to the other layout.
    const bool wide = width() > controlsMinWidth;
    // Read before setVisible changes it. isVisibleTo tells whether the frame would show with the
    // window; isVisible would be false for as long as the window itself is hidden.
    const bool changed = wide != ui->frame->isVisibleTo(this);
    ui->frame->setVisible(wide);
    setWindowTitle(wide ? mapGroupName : mapWindowTitle);
    if (changed)
        update_key_needed_text();
}

// Changes the notice in place, because its wording depends on whether the controls are visible.
// The script tests for the element, so it does no harm when the notice page has not finished
// loading.
void mapDialog::update_key_needed_text()
{
    if (keyNeededProvider.isEmpty())
        return;
    run_script(QStringLiteral("var notice = document.getElementById('keyNeeded'); if (notice) notice.textContent = \"")
               + js_string_contents(key_needed_text(keyNeededProvider, ui->frame->isVisibleTo(this)))
               + QStringLiteral("\";"));
}

void mapDialog::closeEvent(QCloseEvent *)
{
    const std::unique_ptr<QSettings> settings = open_settings();
    // finishLoading reads this position back in the next run, until playback gives a new one.
    settings->setValue(group_key(kMapLastPositionGroup, kMapLastLatKey), lastLat);
    settings->setValue(group_key(kMapLastPositionGroup, kMapLastLonKey), lastLon);
    settings->setValue(group_key(mapGroupName, kSizeKey), size());
    settings->setValue(group_key(mapGroupName, kPosKey), pos());
    settings->sync();
    hide();
}

void mapDialog::moveEvent(QMoveEvent *event)
{
    myDialog::moveEvent(event);
    // A move made while the guard is set is not passed on, so windows that are moved together do
    // not set each other moving again.
    if (!syncMoveGuard)
        move_synced_windows(event, 2);
}
