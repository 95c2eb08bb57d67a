// The map window against its OpenStreetMap page, offscreen and without network: the page
// loads from the compiled-in resources, takes the route, markers and position, and a click
// in the page comes back through the web channel.

#include "configuration.h"
#include "credential_store.h"
#include "fake_credential_backend.h"
#include "fake_tracks.h"
#include "map_dialog.h"
#include "map_scripts.h"
#include "map_services.h"
#include "playlists.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "video_selection.h"
#include "window_pointers.h"

#include <QApplication>
#include <QAuthenticator>
#include <QSettings>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

class MapPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void page_loads_from_resources_and_names_korvane();
    void route_markers_and_position_reach_the_page();
    void disabled_and_short_videos_draw_nothing();
    void route_colours_follow_the_enabled_videos();
    void geotag_pins_show_without_network();
    void click_in_the_page_reaches_click_to_go();
    void follow_off_moves_the_marker_without_panning();
    void provider_without_key_shows_a_notice();
    void google_heading_is_sent_only_when_it_changes();
    void a_rebuilt_page_puts_the_marker_at_the_vehicle();
    void width_shows_the_controls_and_close_keeps_the_place();
    void proxy_credentials_go_to_the_page();
    void the_view_stays_on_the_map_page();

private:
    QVariant evaluate(const QString &script);
    bool wait_for_page();

    std::unique_ptr<SettingsSandbox> sandbox;
    std::unique_ptr<mapDialog> window;
    QWebEngineView *view = nullptr;
};

namespace {

// Segments drawn on the page: every polyline holds paths of one colour.
const char *const kSegmentCount = "routes.reduce(function (n, r) { return n + r.getLatLngs().reduce("
                                  "function (m, path) { return m + path.length - 1; }, 0); }, 0)";

} // namespace

QVariant MapPageTest::evaluate(const QString &script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 5000)
        QTest::qWait(10);
    if (!done)
        qWarning("no answer from the page to: %s", qPrintable(script));
    return result;
}

bool MapPageTest::wait_for_page()
{
    // The page is ready once Leaflet made the map and the web channel delivered the window.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15000) {
        QVariant ready;
        bool done = false;
        view->page()->runJavaScript(
            QStringLiteral("typeof map !== 'undefined' && map !== null && mapDialog !== null"),
            [&](const QVariant &v) {
                ready = v;
                done = true;
            });
        while (!done && timer.elapsed() < 15000)
            QTest::qWait(20);
        if (ready.toBool())
            return true;
        QTest::qWait(50);
    }
    return false;
}

void MapPageTest::initTestCase()
{
    sandbox = std::make_unique<SettingsSandbox>();
    QVERIFY(sandbox->isValid());
    install_fake_credential_backend();
    config = Configuration();
    firstRun = false;
    config.mapType = MapOpenStreetMap;
    config.clickToGo = true;
    config.mapMarker = 0;
    config.mapMarkerSize = 6;
    config.timeBias = 0;
    config.timeOffset = 2;
    QVERIFY(prepare_track_table(3));
    fill_track(0, 20, 48.85, 2.29, 0.001, 0.001);
    fill_track(1, 10, 48.87, 2.31, 0.0005, -0.001);
    fill_track(2, 1, 48.90, 2.35, 0.0, 0.0);
    currentBlock = 0;
    currentMBlock = 0;

    window = std::make_unique<mapDialog>();
    view = window->findChild<QWebEngineView *>(QStringLiteral("webEngineView"));
    QVERIFY(view);
    window->show();
    QVERIFY(wait_for_page());
}

void MapPageTest::cleanupTestCase()
{
    // The page goes before the application does; the window then sends into the void.
    release_map_pages();
    QVERIFY(!window->findChild<QWebEngineView *>());
    window->update_map_position(1.0, 2.0, 10.0, 0.0);
    window->show_route();
    window->load_map_page();
    window.reset();
}

void MapPageTest::page_loads_from_resources_and_names_korvane()
{
    QCOMPARE(view->url(), QUrl(QStringLiteral("qrc:/data/osm.html")));
    QCOMPARE(evaluate(QStringLiteral("L.version")).toString().isEmpty(), false);
    QVERIFY(evaluate(QStringLiteral("navigator.userAgent")).toString().contains(QLatin1String("Korvane/")));
    QCOMPARE(evaluate(QStringLiteral("korvaneMap.tileAddress")).toString(),
             QString::fromLatin1(kDefaultTileAddress));
    // No script of the page came from anywhere but the program.
    const QStringList sources =
        evaluate(QStringLiteral("Array.prototype.map.call(document.scripts, function (s) { return s.src; })"
                                ".filter(function (s) { return s !== ''; })"))
            .toStringList();
    QVERIFY(!sources.isEmpty());
    for (const QString &source : sources)
        QVERIFY2(source.startsWith(QLatin1String("qrc:")), qPrintable(source));
    // The page reaches the click callback of the window and nothing else of it.
    QCOMPARE(evaluate(QStringLiteral("typeof mapDialog.map_click_slot")).toString(), QStringLiteral("function"));
    QCOMPARE(evaluate(QStringLiteral("typeof mapDialog.about_to_quit_slot")).toString(),
             QStringLiteral("undefined"));
    QCOMPARE(evaluate(QStringLiteral("typeof mapDialog.osm_slot")).toString(), QStringLiteral("undefined"));
}

void MapPageTest::route_markers_and_position_reach_the_page()
{
    window->show_route();
    window->js_show_markers();
    window->update_map_position(48.86, 2.30, 50.0, 90.0);
    // 19 + 9 segments; the one-point video has none. One colour: one polyline of two paths.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QLatin1String(kSegmentCount)).toInt(), 28, 5000);
    QCOMPARE(evaluate(QStringLiteral("routes.length")).toInt(), 1);
    QCOMPARE(evaluate(QStringLiteral("routes[0].getLatLngs().length")).toInt(), 2);
    QCOMPARE(evaluate(QStringLiteral("routes.filter(function (r) { return map.hasLayer(r); }).length")).toInt(), 1);
    QCOMPARE(evaluate(QStringLiteral("markers.length")).toInt(), 3);
    QCOMPARE(evaluate(QStringLiteral("markers.filter(function (m) { return map.hasLayer(m); }).length")).toInt(), 3);
    // The start-marker icon is the program's own: it shows without network.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("markers[0]._icon.naturalWidth")).toInt(), 32, 5000);
    QVERIFY(evaluate(QStringLiteral("map.hasLayer(myMarker)")).toBool());
    QCOMPARE(evaluate(QStringLiteral("myMarker.getLatLng().lat")).toDouble(), 48.86);
    QCOMPARE(evaluate(QStringLiteral("myMarker.getLatLng().lng")).toDouble(), 2.30);
    // The first path: speed colour and the points of the track.
    QCOMPARE(evaluate(QStringLiteral("routes[0].getLatLngs()[0][1].lat")).toDouble(), 48.851);
    QVERIFY(evaluate(QStringLiteral("routes[0].options.color")).toString().startsWith(QLatin1Char('#')));
    // Route off: the lines leave the map, the array stays.
    window->js_clear_polylines();
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(QStringLiteral("routes.filter(function (r) { return map.hasLayer(r); }).length")).toInt(), 0, 5000);
    QCOMPARE(evaluate(QLatin1String(kSegmentCount)).toInt(), 28);
    window->js_show_polylines();

    // A geotag whose title would end the script's string stays one marker.
    window->add_poi_marker(QStringLiteral("1"), QStringLiteral("quote \" ' \\ \n line\u2028sep"), true, 48.855,
                           2.295);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("pois.length")).toInt(), 1, 5000);
    window->show_geotags();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("pois.length")).toInt(), 0, 5000);
}

void MapPageTest::disabled_and_short_videos_draw_nothing()
{
    blocks[1].enabled = false;
    window->draw_route_polylines();
    window->add_start_markers();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QLatin1String(kSegmentCount)).toInt(), 19, 5000);
    QCOMPARE(evaluate(QStringLiteral("markers.length")).toInt(), 2);
    blocks[1].enabled = true;
    window->show_route();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QLatin1String(kSegmentCount)).toInt(), 28, 5000);
}

void MapPageTest::route_colours_follow_the_enabled_videos()
{
    // The route is coloured in bands of the enabled videos' top speed: hiding the fastest
    // video must recolour it by the new top speed, not by the one before.
    config.colorLevels = 5;
    config.autoScaleRoute = true;
    mapWin = window.get();
    const auto restore = qScopeGuard([] {
        blocks[1].enabled = true;
        update_video_counter();
        mapWin = nullptr;
        config.colorLevels = Configuration().colorLevels;
        config.autoScaleRoute = Configuration().autoScaleRoute;
    });
    fill_track(0, 20, 48.85, 2.29, 0.001, 0.001, 10.0f, 4.0f); // 10 .. 86 km/h
    fill_track(1, 10, 48.87, 2.31, 0.0005, -0.001, 250.0f, 0.0f);
    compute_global_stats();
    QCOMPARE(GlobalStats.fastestSpeed, 250.0f);
    blocks[1].enabled = false;
    QSignalSpy sent(window.get(), &mapDialog::script_sent);
    update_video_counter();
    QCOMPARE(GlobalStats.fastestSpeed, 86.0f);
    QStringList scripts;
    for (const QList<QVariant> &s : sent)
        scripts << s.at(0).toString();
    const QStringList route = route_scripts(MapFamily::Leaflet, blocks, nBlocks);
    QCOMPARE(scripts.mid(0, route.size()), route);
}

void MapPageTest::geotag_pins_show_without_network()
{
    // The numbered pins come with the program, like the start marker: offline they load.
    evaluate(QStringLiteral("deletePois(); true"));
    window->add_poi_marker(QStringLiteral("7"), QStringLiteral("tip"), true, 48.86, 2.30);
    window->add_poi_marker(QStringLiteral("100"), QStringLiteral("gone"), false, 48.87, 2.31);
    const QString loaded = QStringLiteral(
        "pois.length === 2 && pois.every(function (p) { return p._icon && p._icon.complete "
        "&& p._icon.naturalWidth > 0; })");
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(loaded).toBool(), 5000);
    QVERIFY(evaluate(QStringLiteral("pois[0]._icon.src")).toString().startsWith(QStringLiteral("qrc:")));
    evaluate(QStringLiteral("deletePois(); true"));
}

void MapPageTest::click_in_the_page_reaches_click_to_go()
{
    // A click exactly on the fifth point of the second video: the play order moves there.
    currentMBlock = 0;
    evaluate(QStringLiteral("map.fire('click', {latlng: L.latLng(%1, %2)}); true")
                 .arg(blocks[1].lat[4], 0, 'g', 12)
                 .arg(blocks[1].lon[4], 0, 'g', 12));
    QTRY_COMPARE_WITH_TIMEOUT(currentMBlock, 1, 5000);

    // With Click-To-Go off the click changes nothing.
    config.clickToGo = false;
    currentMBlock = 0;
    evaluate(QStringLiteral("mapDialog.map_click_slot(%1, %2); true")
                 .arg(blocks[2].lat[0], 0, 'g', 12)
                 .arg(blocks[2].lon[0], 0, 'g', 12));
    QTest::qWait(300);
    QCOMPARE(currentMBlock, 0);
    config.clickToGo = true;
    evaluate(QStringLiteral("mapDialog.map_click_slot(%1, %2); true")
                 .arg(blocks[2].lat[0], 0, 'g', 12)
                 .arg(blocks[2].lon[0], 0, 'g', 12));
    QTRY_COMPARE_WITH_TIMEOUT(currentMBlock, 2, 5000);

    // A first video without points does not switch Click-To-Go off for the others.
    blocks[0].nPoints = 0;
    currentMBlock = 0;
    window->map_click_slot(blocks[1].lat[4], blocks[1].lon[4]);
    blocks[0].nPoints = 20;
    QCOMPARE(currentMBlock, 1);
}

void MapPageTest::follow_off_moves_the_marker_without_panning()
{
    QCheckBox *follow = window->findChild<QCheckBox *>(QStringLiteral("followCheckBox"));
    QVERIFY(follow);
    // A load asks for one recentre; the update after it pans once.
    window->update_map_position(48.87, 2.31, 40.0, 0.0);
    QSignalSpy sent(window.get(), &mapDialog::script_sent);
    follow->click();
    QVERIFY(!follow->isChecked());
    window->update_map_position(48.88, 2.32, 40.0, 0.0);
    QStringList scripts;
    for (const QList<QVariant> &s : sent)
        scripts << s.at(0).toString();
    QCOMPARE(scripts, QStringList({QStringLiteral("var latlng = new L.latLng(48.88, 2.32);"),
                                   QStringLiteral("myMarker_setLatLng();")}));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("myMarker.getLatLng().lat")).toDouble(), 48.88, 5000);
    follow->click();
}

void MapPageTest::provider_without_key_shows_a_notice()
{
    QRadioButton *google = window->findChild<QRadioButton *>(QStringLiteral("googleRadio"));
    QVERIFY(google);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    google->click();
    QCOMPARE(config.mapType, int(MapGoogle));
    QVERIFY(loaded.wait(10000));
    const auto notice = [this] {
        return evaluate(QStringLiteral("document.getElementById('keyNeeded').textContent")).toString();
    };
    QVERIFY(notice().contains(QLatin1String("Google")));
    // The way to OSM that the notice gives is the one the window offers: the choice itself
    // while it is in view, widening the window while it is hidden.
    QWidget *choices = window->findChild<QWidget *>(QStringLiteral("frame"));
    QVERIFY(choices);
    const QSize before = window->size();
    window->resize(900, 400);
    QTRY_VERIFY(choices->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!notice().contains(QLatin1String("widen")), 5000);
    QVERIFY(notice().contains(QLatin1String("choose OSM")));
    window->resize(220, 400);
    QTRY_VERIFY(!choices->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(notice().contains(QLatin1String("widen this window and choose OSM")), 5000);
    window->resize(900, 400);
    QTRY_VERIFY_WITH_TIMEOUT(!notice().contains(QLatin1String("widen")), 5000);
    window->resize(before);
    QRadioButton *osm = window->findChild<QRadioButton *>(QStringLiteral("osmRadio"));
    osm->click();
    QTRY_COMPARE_WITH_TIMEOUT(view->url(), QUrl(QStringLiteral("qrc:/data/osm.html")), 5000);
    QVERIFY(wait_for_page());
    QVERIFY(google->isChecked() == false && osm->isChecked());
}

void MapPageTest::google_heading_is_sent_only_when_it_changes()
{
    // The Google family's scripts are sent whatever the page shows (here the key notice).
    window->findChild<QRadioButton *>(QStringLiteral("googleRadio"))->click();
    QCOMPARE(config.mapType, int(MapGoogle));
    config.northUp = false;
    QSignalSpy sent(window.get(), &mapDialog::script_sent);
    const auto last = [&] { return sent.last().at(0).toString(); };
    window->update_map_position(1.0, 2.0, 50.0, 95.0);
    QVERIFY(last().contains(QLatin1String("map.setHeading(90);")));
    window->update_map_position(1.0, 2.0, 50.0, 100.0);
    QVERIFY(!last().contains(QLatin1String("setHeading")));
    // Standing still the heading is held, whatever the compass says.
    window->update_map_position(1.0, 2.0, 3.0, 270.0);
    QVERIFY(!last().contains(QLatin1String("setHeading")));
    // North up: 0 once, then nothing.
    config.northUp = true;
    window->update_map_position(1.0, 2.0, 50.0, 270.0);
    QVERIFY(last().contains(QLatin1String("map.setHeading(0);")));
    window->update_map_position(1.0, 2.0, 50.0, 270.0);
    QVERIFY(!last().contains(QLatin1String("setHeading")));
    // Over a switch to another provider and back, the heading counts as sent.
    window->findChild<QRadioButton *>(QStringLiteral("mapquestRadio"))->click();
    window->update_map_position(1.0, 2.0, 50.0, 270.0);
    window->findChild<QRadioButton *>(QStringLiteral("googleRadio"))->click();
    window->update_map_position(1.0, 2.0, 50.0, 270.0);
    QVERIFY(!last().contains(QLatin1String("setHeading")));
    QCOMPARE(window->last_latitude(), 1.0);

    // Loads superseded by the next switch never show; wait for the map page's own.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    window->findChild<QRadioButton *>(QStringLiteral("osmRadio"))->click();
    const auto osmLoaded = [&] {
        for (const QList<QVariant> &result : loaded)
            if (result.at(0).toBool())
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(osmLoaded(), 15000);
    QCOMPARE(view->url(), QUrl(QStringLiteral("qrc:/data/osm.html")));
    QVERIFY(wait_for_page());
}

void MapPageTest::a_rebuilt_page_puts_the_marker_at_the_vehicle()
{
    // The last run left the map elsewhere; this run shows the vehicle here.
    {
        const std::unique_ptr<QSettings> settings = open_settings();
        settings->setValue(QStringLiteral("mapWindow/lastLat"), 10.5);
        settings->setValue(QStringLiteral("mapWindow/lastLon"), 20.5);
    }
    window->update_map_position(48.8575, 2.2975, 0.0, 0.0);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("myMarker.getLatLng().lat")).toDouble(), 48.8575, 5000);

    // Google without a key (its notice), then OpenStreetMap again, while paused: no update
    // follows the rebuilt page.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    window->findChild<QRadioButton *>(QStringLiteral("googleRadio"))->click();
    QVERIFY(loaded.wait(10000));
    window->findChild<QRadioButton *>(QStringLiteral("osmRadio"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(view->url(), QUrl(QStringLiteral("qrc:/data/osm.html")), 5000);
    QVERIFY(wait_for_page());
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("typeof myMarker !== 'undefined' && myMarker !== null "
                                                     "&& map.hasLayer(myMarker)"))
                                 .toBool(),
                             5000);
    QCOMPARE(evaluate(QStringLiteral("myMarker.getLatLng().lat")).toDouble(), 48.8575);
    QCOMPARE(evaluate(QStringLiteral("myMarker.getLatLng().lng")).toDouble(), 2.2975);
    QCOMPARE(window->last_latitude(), 48.8575);
    QCOMPARE(window->last_longitude(), 2.2975);
}

void MapPageTest::width_shows_the_controls_and_close_keeps_the_place()
{
    QWidget *frame = window->findChild<QWidget *>(QStringLiteral("frame"));
    QVERIFY(frame);
    window->resize(900, 400);
    QTRY_VERIFY(frame->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Map"));
    // The least size told for the first places is the one with the controls shown.
    QCOMPARE(window->minimumSizeHint(), QSize(window->controls_min_width(), window->controls_min_height()));
    QCOMPARE(window->least_height_at(window->width()), window->controls_min_height());
    window->resize(220, 400);
    QTRY_VERIFY(!frame->isVisible());
    QCOMPARE(window->windowTitle(), mapWindowTitle);
    QVERIFY(window->minimumSizeHint().height() < window->controls_min_height());
    // Too narrow for its controls, the window needs only its picture's height.
    QCOMPARE(window->least_height_at(window->width()), window->minimumSizeHint().height());

    window->update_map_position(45.5, -73.25, 10.0, 0.0);
    window->close();
    QVERIFY(!window->isVisible());
    const std::unique_ptr<QSettings> settings = open_settings();
    QCOMPARE(settings->value(QStringLiteral("mapWindow/lastLat")).toDouble(), 45.5);
    QCOMPARE(settings->value(QStringLiteral("mapWindow/lastLon")).toDouble(), -73.25);
    QVERIFY(settings->contains(QStringLiteral("Map/size")));
    window->show();
}

void MapPageTest::proxy_credentials_go_to_the_page()
{
    copy_to_field(config.proxyUsername, kProxyUsernameSize, QStringLiteral("me"));
    copy_to_field(config.proxyThing, kProxyPasswordSize, QStringLiteral("sécret"));
    config.useProxy = true;
    QAuthenticator auth;
    window->proxyAuthenticationRequired(QUrl(), &auth, QStringLiteral("proxy"));
    QCOMPARE(auth.user(), QStringLiteral("me"));
    QCOMPARE(auth.password(), QStringLiteral("sécret"));

    // Proxy off: one warning, no credentials; afterwards the credentials without a warning.
    config.useProxy = false;
    int boxes = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            ++boxes;
            box->close();
        }
    });
    closer.start(50);
    QAuthenticator first;
    window->proxyAuthenticationRequired(QUrl(), &first, QStringLiteral("proxy"));
    QCOMPARE(boxes, 1);
    QVERIFY(first.user().isEmpty());
    QAuthenticator second;
    window->proxyAuthenticationRequired(QUrl(), &second, QStringLiteral("proxy"));
    QCOMPARE(boxes, 1);
    QCOMPARE(second.user(), QStringLiteral("me"));
}

void MapPageTest::the_view_stays_on_the_map_page()
{
    // A page script that tries to leave (or a redirect) is refused; the map stays.
    QVERIFY(wait_for_page());
    evaluate(QStringLiteral("window.location.href = 'https://example.invalid/'; true"));
    QTest::qWait(500);
    QCOMPARE(view->url(), QUrl(QStringLiteral("qrc:/data/osm.html")));
    QVERIFY(evaluate(QStringLiteral("map !== null && routes.length > 0")).toBool());
}

int main(int argc, char **argv)
{
    // The web view shares OpenGL contexts with the application: set before it exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    MapPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_map_page.moc"
