// The scripts that drive the map pages, as exact texts: each family's snippets, the number
// and text escaping, the heading sectors and the route built from the shared table.

#include "configuration.h"
#include "fake_tracks.h"
#include "formatting.h"
#include "map_scripts.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Compares whole scripts character by character, so a changed space or a changed order of calls
// fails too. The tests share the global config and block table. The config is set once in
// initTestCase and not before each test, so a test that changes the colour levels puts them back
// to 1; the tests that read the table prepare it themselves.
class MapScriptsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void coordinates_data();
    void coordinates();
    void escaping_data();
    void escaping();
    void fixed_and_style_scripts();
    void route_and_start_marker_scripts_data();
    void route_and_start_marker_scripts();
    void position_marker_data();
    void position_marker();
    void position_update_data();
    void position_update();
    void geotag_marker_data();
    void geotag_marker();
    void heading_sector_table_data();
    void heading_sector_table();
    void held_heading_and_north_up();
    void route_from_the_table();
    void route_paths_by_speed_colour();
    void start_markers_from_the_table();
    void no_start_marker_without_a_fix();
    void no_fix_within_the_finest_unit();
    void page_texts();
};

void MapScriptsTest::initTestCase()
{
    config = Configuration();
    // One level keeps speed out of the result, so the expected routes need a single colour.
    config.colorLevels = 1; // every segment "'#FF0000'"
    QVERIFY(prepare_track_table(4));
}

// Numbers are written with up to 12 significant digits and without trailing zeros:
// 48.123456789012345 rounds to 48.1234567890, written 48.123456789. The exponent form 1e-05 is a
// valid JavaScript number, while "nan" would be read as an unknown name and break the script, so 0
// takes its place.
void MapScriptsTest::coordinates_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("latitude") << 37.3318 << "37.3318";
    QTest::newRow("longitude") << -122.02955 << "-122.02955";
    QTest::newRow("tiny: exponent") << 0.00001 << "1e-05";
    QTest::newRow("twelve digits") << 48.123456789012345 << "48.123456789";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("NaN is no JavaScript") << std::numeric_limits<double>::quiet_NaN() << "0";
}

void MapScriptsTest::coordinates()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(js_coordinate(value), text);
}

// The result must fit between quotes of either kind, so both are escaped. Backslashes in the input
// are doubled but those added by the escaping are not: say "hi" gains one backslash before each
// quote.
void MapScriptsTest::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "Untitled Event"
                           << "Untitled Event";
    QTest::newRow("double quote") << "say \"hi\""
                                  << "say \\\"hi\\\"";
    QTest::newRow("single quote") << "Joe's"
                                  << "Joe\\'s";
    QTest::newRow("backslash") << "C:\\clips"
                               << "C:\\\\clips";
    QTest::newRow("line feed") << "a\nb"
                               << "a\\nb";
    QTest::newRow("carriage return") << "a\rb"
                                     << "a\\rb";
    QTest::newRow("tab") << "a\tb"
                         << "a\\tb";
    // JavaScript before ES2019 treats U+2028 and U+2029 as line ends, which are not allowed inside
    // a string literal. The expected text is the six characters of the escape and not the
    // separator itself.
    QTest::newRow("line separator") << QString::fromUtf8("a\u2028b") << "a\\u2028b";
    QTest::newRow("paragraph separator") << QString::fromUtf8("a\u2029b") << "a\\u2029b";
    QTest::newRow("other control") << QString(QChar(0x01)) << "\\u0001";
    // An HTML parser ends the script at this tag even within a JavaScript string. To JavaScript \/
    // is the same as /, so the value does not change. The next row shows that a slash without <
    // before it stays as it is.
    QTest::newRow("end of script tag") << "</script>"
                                       << "<\\/script>";
    QTest::newRow("slash alone") << "a/b"
                                 << "a/b";
    QTest::newRow("non-latin kept") << QString::fromUtf8("Zürich 東京") << QString::fromUtf8("Zürich 東京");
}

void MapScriptsTest::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(js_string_contents(text), escaped);
}

// The fixed calls are checked as literal text here and come back inside the expected lists of the
// route and start marker tests below.
void MapScriptsTest::fixed_and_style_scripts()
{
    QCOMPARE(QString(kDeletePolylinesScript), QStringLiteral("deletePolylines();"));
    QCOMPARE(QString(kShowPolylinesScript), QStringLiteral("showPolylines();"));
    QCOMPARE(QString(kClearPolylinesScript), QStringLiteral("clearPolylines();"));
    QCOMPARE(QString(kDeleteMarkersScript), QStringLiteral("deleteMarkers();"));
    QCOMPARE(QString(kShowMarkersScript), QStringLiteral("showMarkers();"));
    QCOMPARE(QString(kClearMarkersScript), QStringLiteral("clearMarkers();"));
    QCOMPARE(QString(kDeletePoisScript), QStringLiteral("deletePois();"));
    QCOMPARE(QString(kAddMarkerScript), QStringLiteral("addMarker(waypoint);"));
    // The order of the list matters as much as its texts: both providers give road, hybrid and
    // satellite first, then terrain for one and the light map for the other. OpenStreetMap has no
    // styles to choose from and gives an empty list.
    QCOMPARE(map_style_scripts(MapGoogle), QStringList({"map.setMapTypeId(google.maps.MapTypeId.ROADMAP);",
                                                        "map.setMapTypeId(google.maps.MapTypeId.HYBRID);",
                                                        "map.setMapTypeId(google.maps.MapTypeId.SATELLITE);",
                                                        "map.setMapTypeId(google.maps.MapTypeId.TERRAIN);"}));
    QCOMPARE(map_style_scripts(MapMapQuest),
             QStringList({"roadMap();", "hybridMap();", "satelliteMap();", "lightMap();"}));
    QVERIFY(map_style_scripts(MapOpenStreetMap).isEmpty());
    QCOMPARE(map_family(MapGoogle), MapFamily::Google);
    QCOMPARE(map_family(MapMapQuest), MapFamily::Leaflet);
    QCOMPARE(map_family(MapOpenStreetMap), MapFamily::Leaflet);
    // A plain number instead of a named provider: of the ids tried here, MapGoogle alone gives the
    // Google family.
    QCOMPARE(map_family(7), MapFamily::Leaflet);
}

// The family goes through the table as an int and is cast back in the test. The two rows differ
// only in the class that builds the point.
void MapScriptsTest::route_and_start_marker_scripts_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("start");
    QTest::newRow("google") << int(MapFamily::Google)
                            << "var waypoint = new google.maps.LatLng(37.3318, -122.02955);";
    QTest::newRow("leaflet") << int(MapFamily::Leaflet) << "var waypoint = new L.latLng(37.3318, -122.02955);";
}

void MapScriptsTest::route_and_start_marker_scripts()
{
    QFETCH(int, family);
    QFETCH(QString, start);
    const auto f = MapFamily(family);
    // route_script takes no family, as the call is the same for both. It puts one more pair of
    // brackets around the given paths and inserts the colour as it is, so the colour must bring
    // its own JavaScript quotes.
    QCOMPARE(
        route_script("[[37.3318, -122.02955], [1e-05, 2.5]], [[1, 2], [3, 4], [5, 6]]", "'#FF005A'"),
        QStringLiteral("addRoute([[[37.3318, -122.02955], [1e-05, 2.5]], [[1, 2], [3, 4], [5, 6]]], '#FF005A');"));
    QCOMPARE(start_marker_script(f, 37.3318, -122.02955), start);
}

// The marker index picks the fill colour and the size sets the radius and the outline: size 3
// gives an outline of 1, size 4 one of 2. Index 6 means the default marker of the map library, and
// an index outside the list, such as 42, is treated the same way instead of reading past its end.
void MapScriptsTest::position_marker_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("script");
    QTest::newRow("google red, size 3: outline 1")
        << int(MapFamily::Google) << 0 << 3
        << "var image1 = {  path: google.maps.SymbolPath.CIRCLE,   scale: 3,   fillColor: '#FF0000', "
           "  fillOpacity: 0.9,   strokeColor: 'black',   strokeWeight: 1};"
           "var latlng = new google.maps.LatLng(1.5, -2.25);"
           "var marker = new google.maps.Marker({position: latlng, map: map, icon: image1});"
           "marker.setPosition(latlng);map.panTo(latlng);";
    // The image1 text is still written, with an empty colour; what selects the default marker is
    // that the icon option is missing from the Marker call.
    QTest::newRow("google default marker: no icon option")
        << int(MapFamily::Google) << 6 << 4
        << "var image1 = {  path: google.maps.SymbolPath.CIRCLE,   scale: 4,   fillColor: '', "
           "  fillOpacity: 0.9,   strokeColor: 'black',   strokeWeight: 2};"
           "var latlng = new google.maps.LatLng(1.5, -2.25);"
           "var marker = new google.maps.Marker({position: latlng, map: map});"
           "marker.setPosition(latlng);map.panTo(latlng);";
    QTest::newRow("leaflet cyan, size 4: outline 2")
        << int(MapFamily::Leaflet) << 5 << 4
        << "var latlng = new L.latLng(1.5, -2.25);"
           "var myMarker = new L.circleMarker(latlng, {   color: 'black',   radius: 4,   stroke: true, "
           "  weight:  2,   fillColor: '#0ff',   fillOpacity: 0.95 }).addTo(map);"
           "myMarker.setLatLng(latlng);map.panTo(latlng);";
    QTest::newRow("leaflet default marker")
        << int(MapFamily::Leaflet) << 6 << 6
        << "var latlng = new L.latLng(1.5, -2.25);var myMarker = new L.marker(latlng).addTo(map);"
           "myMarker.setLatLng(latlng);map.panTo(latlng);";
    QTest::newRow("colour index out of the list: default marker, no crash")
        << int(MapFamily::Leaflet) << 42 << 6
        << "var latlng = new L.latLng(1.5, -2.25);var myMarker = new L.marker(latlng).addTo(map);"
           "myMarker.setLatLng(latlng);map.panTo(latlng);";
}

void MapScriptsTest::position_marker()
{
    QFETCH(int, family);
    QFETCH(int, marker);
    QFETCH(int, size);
    QFETCH(QString, script);
    // 1.5 and -2.25 are exact in binary, so their texts have no rounding in them.
    QCOMPARE(position_marker_script(MapFamily(family), 1.5, -2.25, marker, size), script);
}

// Google gets one script with the parts joined, Leaflet a list of separate scripts. In both,
// latlng is assigned first because the calls after it work with that variable; map_panTo and
// myMarker_setLatLng take no argument. An empty heading leaves out the setHeading call.
void MapScriptsTest::position_update_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("pan");
    QTest::addColumn<QStringList>("scripts");
    QTest::newRow("google: all parts")
        << int(MapFamily::Google) << "-135" << true
        << QStringList{"var latlng = new google.maps.LatLng(10.5, 20.25);marker.setPosition(latlng);"
                       "map.setHeading(-135);map.panTo(latlng);"};
    QTest::newRow("google: heading unchanged, no pan")
        << int(MapFamily::Google) << "" << false
        << QStringList{"var latlng = new google.maps.LatLng(10.5, 20.25);marker.setPosition(latlng);"};
    QTest::newRow("leaflet: with pan, heading ignored")
        << int(MapFamily::Leaflet) << "90" << true
        << QStringList{"var latlng = new L.latLng(10.5, 20.25);", "map_panTo();", "myMarker_setLatLng();"};
    QTest::newRow("leaflet: no pan") << int(MapFamily::Leaflet) << "" << false
                                     << QStringList{"var latlng = new L.latLng(10.5, 20.25);",
                                                    "myMarker_setLatLng();"};
    // Family -1 is no map family but a mark for the test method: this row checks the removal
    // scripts of both families.
    QTest::newRow("removal scripts") << -1 << "" << false
                                     << QStringList{"marker.setMap(null);", "map.removeLayer(myMarker);"};
}

void MapScriptsTest::position_update()
{
    QFETCH(int, family);
    QFETCH(QString, heading);
    QFETCH(bool, pan);
    QFETCH(QStringList, scripts);
    // Handled before the cast below, since -1 must not be passed on as a MapFamily.
    if (family < 0) {
        QCOMPARE(QStringList({position_marker_removal_script(MapFamily::Google),
                              position_marker_removal_script(MapFamily::Leaflet)}),
                 scripts);
        return;
    }
    QCOMPARE(position_update_scripts(MapFamily(family), 10.5, 20.25, heading, pan), scripts);
}

// Availability chooses the colour pair within the icon address: 2299FF-0000FF if available,
// 999999-000000 if not. The label is part of that address in both families, while the tooltip is
// written for Google alone.
void MapScriptsTest::geotag_marker_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("script");
    QTest::newRow("google, available")
        << int(MapFamily::Google) << "3"
        << "Bridge" << true
        << "var location1 = new google.maps.LatLng(1.5, 2.5);\n"
           "var label = \"3\";\n"
           "var tooltip = \"Bridge\";\n"
           "var image = 'https://icons.example/icon/v2/marker-2299FF-0000FF-3.png';\n"
           "var marker1 = new google.maps.Marker({\nposition: location1,\nmap: map,\nicon: image\n});\n"
           "pois.push(marker1);\nmarker1.setMap(map);\n";
    // The title holds a quote, a backslash, a line feed and U+2028, which could each end or change
    // the double-quoted string if written as they are. The expected text has them escaped in the
    // way the escaping test lists.
    QTest::newRow("google, title that would end the string")
        << int(MapFamily::Google) << "12" << QString::fromUtf8("a\"b\\c\nd\u2028e") << false
        << "var location1 = new google.maps.LatLng(1.5, 2.5);\n"
           "var label = \"12\";\n"
           "var tooltip = \"a\\\"b\\\\c\\nd\\u2028e\";\n"
           "var image = 'https://icons.example/icon/v2/marker-999999-000000-12.png';\n"
           "var marker1 = new google.maps.Marker({\nposition: location1,\nmap: map,\nicon: image\n});\n"
           "pois.push(marker1);\nmarker1.setMap(map);\n";
    QTest::newRow("leaflet, grey") << int(MapFamily::Leaflet) << "7"
                                   << "ignored" << false
                                   << "var location1 = new L.latLng(1.5, 2.5);\n"
                                      "var icon = L.icon({\n"
                                      " iconUrl:    'https://icons.example/icon/v2/marker-999999-000000-7.png',\n"
                                      " iconAnchor: [10, 33],\n"
                                      "});\n"
                                      "var marker1 = new L.marker(location1, {icon: icon}).addTo(map);\n"
                                      "pois.push(marker1);\n";
    // The address stands between single quotes, so a plain ' in the label would end the string. As
    // part of an address it is percent-encoded, %27, and not escaped with a backslash.
    QTest::newRow("leaflet, label with quote goes into the address encoded")
        << int(MapFamily::Leaflet) << "x'y"
        << "" << true
        << "var location1 = new L.latLng(1.5, 2.5);\n"
           "var icon = L.icon({\n"
           " iconUrl:    'https://icons.example/icon/v2/marker-2299FF-0000FF-x%27y.png',\n"
           " iconAnchor: [10, 33],\n"
           "});\n"
           "var marker1 = new L.marker(location1, {icon: icon}).addTo(map);\n"
           "pois.push(marker1);\n";
}

void MapScriptsTest::geotag_marker()
{
    QFETCH(int, family);
    QFETCH(QString, label);
    QFETCH(QString, tooltip);
    QFETCH(bool, available);
    QFETCH(QString, script);
    // The icon server is given without a slash at its end; the function adds the path starting
    // with one.
    QCOMPARE(geotag_marker_script(MapFamily(family), label, tooltip, available, 1.5, 2.5, "https://icons.example"),
             script);
}

// Eight sectors of 45 degrees, centred on the compass points, with the upper border belonging to
// the lower sector: 22.5 is still 0 and 22.6 is 45. West of 180 the result is negative, so 270
// gives -90.
void MapScriptsTest::heading_sector_table_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<int>("sector");
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("22.5 still north") << 22.5 << 0;
    QTest::newRow("22.6") << 22.6 << 45;
    QTest::newRow("67.5") << 67.5 << 45;
    QTest::newRow("90") << 90.0 << 90;
    QTest::newRow("112.6") << 112.6 << 135;
    QTest::newRow("180") << 180.0 << 180;
    QTest::newRow("-180 as 180") << -180.0 << 180;
    QTest::newRow("202.6") << 202.6 << -135;
    QTest::newRow("270") << 270.0 << -90;
    QTest::newRow("300") << 300.0 << -45;
    QTest::newRow("337.5") << 337.5 << -45;
    QTest::newRow("337.6") << 337.6 << 0;
    QTest::newRow("360") << 360.0 << 0;
    QTest::newRow("-10 as 350") << -10.0 << 0;
    QTest::newRow("-90 as 270") << -90.0 << -90;
    // 360 is added once and not repeatedly: -400 becomes -40, which falls to north. A full wrap
    // would give 320 and so -45.
    QTest::newRow("-400 still negative") << -400.0 << 0;
    // NaN fails any comparison with the sector borders; the expected result is north and not an
    // undefined value.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void MapScriptsTest::heading_sector_table()
{
    QFETCH(double, heading);
    QFETCH(int, sector);
    QCOMPARE(heading_sector(heading), sector);
}

// The calls build on each other through hold. A new sector is stored when the speed is above 3,
// otherwise the stored text is returned. The order of the calls is therefore part of the test.
void MapScriptsTest::held_heading_and_north_up()
{
    HeadingHold hold;
    QCOMPARE(hold.lastText, QStringLiteral("0"));
    QCOMPARE(next_heading_text(hold, 90.0, 50.0, false), QStringLiteral("90"));
    // Standing (3.0 is not above 3): the map keeps its heading.
    QCOMPARE(next_heading_text(hold, 200.0, 3.0, false), QStringLiteral("90"));
    QCOMPARE(next_heading_text(hold, 200.0, 0.0, false), QStringLiteral("90"));
    // 3.1 is just above the limit, so the hold takes the new heading: 210 lies between 202.5 and
    // 247.5, the sector of -135.
    QCOMPARE(next_heading_text(hold, 210.0, 3.1, false), QStringLiteral("-135"));
    // North up shows 0 but the hold still follows the vehicle.
    QCOMPARE(next_heading_text(hold, 300.0, 30.0, true), QStringLiteral("0"));
    // Speed 0 returns what is held. That it is -45 and not 0 proves that the call before stored
    // the sector of 300 although it showed north.
    QCOMPARE(next_heading_text(hold, 300.0, 0.0, false), QStringLiteral("-45"));
}

// fill_track takes the block, the point count, the first latitude and longitude and the step
// between points. A path needs at least two neighbouring usable points, and unusable ones split a
// video into several runs.
void MapScriptsTest::route_from_the_table()
{
    QVERIFY(prepare_track_table(4));
    fill_track(0, 3, 10.0, 20.0, 0.5, 0.5); // 2 segments
    fill_track(1, 1, 11.0, 21.0, 0.0, 0.0); // one point: no segment
    fill_track(2, 4, 12.0, 22.0, 0.5, 0.5); // point 1 at 0,0: only the segment 2-3 is drawn
    // Point 0 of this video is now cut off from the others. A single point makes no segment, so
    // the path starts at point 2, 13, 23.
    blocks[2].lat[1] = 0.0;
    blocks[2].lon[1] = 0.0;
    fill_track(3, 5, 13.0, 23.0, 0.5, 0.5); // disabled
    blocks[3].enabled = false;

    // One colour: one script holding a path per unbroken run.
    const QStringList scripts = route_scripts(MapFamily::Leaflet, blocks, nBlocks);
    // The runs of videos 0 and 2 share one addRoute call because they have the same colour, but
    // stay separate paths, so no line joins the two videos. The old lines are deleted first and
    // the new ones shown last.
    QCOMPARE(scripts,
             QStringList({"deletePolylines();",
                          "addRoute([[[10, 20], [10.5, 20.5], [11, 21]], [[13, 23], [13.5, 23.5]]], '#FF0000');",
                          "showPolylines();"}));

    // A level count without a colour table still gives a working colour.
    config.colorLevels = 3;
    QVERIFY(route_scripts(MapFamily::Google, blocks, nBlocks).at(1).endsWith("], '#FF0000');"));
    // Put back here because no step between the tests resets the config, and the expected texts of
    // later tests count on one colour.
    config.colorLevels = 1;
    // A point count beyond the arrays is not followed.
    fill_track(0, kMaxPoints, 10.0, 20.0, 0.0001, 0.0001);
    // Set after the fill, which gets a count that fits the arrays. The table then claims 10 points
    // more than there is room for.
    blocks[0].nPoints = kMaxPoints + 10;
    const QStringList full = route_scripts(MapFamily::Google, blocks, 1);
    QCOMPARE(full.size(), 3);
    // One bracket per point, one for the single path and one for the list of paths. A larger count
    // would mean that points beyond the arrays were read.
    QCOMPARE(full.at(1).count(QLatin1Char('[')), kMaxPoints + 2);
}

void MapScriptsTest::route_paths_by_speed_colour()
{
    // Five bands up to 100 km/h: the colour changes where the speed crosses a band, and a
    // colour met again later adds a path to its own script.
    config.colorLevels = 5;
    // With a fixed top speed the bands do not depend on the speeds in the table.
    config.autoScaleRoute = false;
    config.vmaxFixed = 100.0f;
    QVERIFY(prepare_track_table(2));
    fill_track(0, 6, 1.0, 1.0, 1.0, 0.0);
    // A segment takes the colour of the speed at its first point: 0-1 and 1-2 are slow, 2-3 and
    // 3-4 middle, 4-5 slow again. Points 2 and 4, where the colour changes, belong to both paths,
    // so the drawn line has no gap.
    const float speeds[6] = {10, 10, 50, 50, 10, 10};
    for (int i = 0; i < 6; ++i)
        blocks[0].speed[i] = speeds[i];
    fill_track(1, 2, 1.0, 2.0, 0.0, 1.0);
    // Only the first speed is set, as the last point of a video starts no segment. The segment
    // goes to the middle colour and is added to the script that video 0 began.
    blocks[1].speed[0] = 50;
    // The expected colours are asked of speed_band_color instead of being written out, while five
    // levels are still set. Both start from the same text, so the check that they differ fails if
    // the function leaves them alone.
    QString slow = routeColor1, middle = routeColor1;
    speed_band_color(&slow, 10.0f);
    speed_band_color(&middle, 50.0f);
    QVERIFY(slow != middle);
    const QStringList scripts = route_scripts(MapFamily::Leaflet, blocks, nBlocks);
    // Put back before the comparison: a failing QCOMPARE returns from the method at once, and the
    // five levels would stay for the tests after it.
    config.colorLevels = 1;
    config.autoScaleRoute = Configuration().autoScaleRoute;
    QCOMPARE(scripts,
             QStringList(
                 {"deletePolylines();", "addRoute([[[1, 1], [2, 1], [3, 1]], [[5, 1], [6, 1]]], " + slow + ");",
                  "addRoute([[[3, 1], [4, 1], [5, 1]], [[1, 2], [1, 3]]], " + middle + ");", "showPolylines();"}));
}

// The marker stands on the first point of a video, and each one takes two scripts, the assignment
// of waypoint and the call that uses it. Video 1 has no points and gets none.
void MapScriptsTest::start_markers_from_the_table()
{
    QVERIFY(prepare_track_table(3));
    fill_track(0, 2, 10.0, 20.0, 0.5, 0.5);
    fill_track(2, 1, 12.0, 22.0, 0.0, 0.0);
    blocks[1].nPoints = 0;
    QCOMPARE(
        start_marker_scripts(MapFamily::Google, blocks, nBlocks, true),
        QStringList({"deleteMarkers();", "var waypoint = new google.maps.LatLng(10, 20);", "addMarker(waypoint);",
                     "var waypoint = new google.maps.LatLng(12, 22);", "addMarker(waypoint);", "showMarkers();"}));
    blocks[2].enabled = false;
    // With false as last argument the markers are still added, but the list ends with clearMarkers
    // instead of showMarkers. The disabled video 2 is left out.
    QCOMPARE(start_marker_scripts(MapFamily::Leaflet, blocks, nBlocks, false),
             QStringList({"deleteMarkers();", "var waypoint = new L.latLng(10, 20);", "addMarker(waypoint);",
                          "clearMarkers();"}));
}

void MapScriptsTest::no_start_marker_without_a_fix()
{
    // Video 0 never had a fix (every point at 0, 0); video 1 gets its fix at its third point,
    // after a point that is no number; video 2 starts with a fix.
    QVERIFY(prepare_track_table(3));
    fill_track(0, 5, 0.0, 0.0, 0.0, 0.0);
    // Point i lies at 10 + 0.5 i, 20 + 0.5 i. With points 0 and 1 made unusable below, the marker
    // moves on to point 2, which is 11, 21.
    fill_track(1, 5, 10.0, 20.0, 0.5, 0.5);
    blocks[1].lat[0] = 0.0;
    blocks[1].lon[0] = 0.0;
    // One coordinate that is no number is enough to rule the point out; its longitude stays at
    // 20.5.
    blocks[1].lat[1] = qQNaN();
    fill_track(2, 2, 12.0, 22.0, 0.0, 0.0);
    QCOMPARE(start_marker_scripts(MapFamily::Leaflet, blocks, nBlocks, true),
             QStringList({"deleteMarkers();", "var waypoint = new L.latLng(11, 21);", "addMarker(waypoint);",
                          "var waypoint = new L.latLng(12, 22);", "addMarker(waypoint);", "showMarkers();"}));
}

// A camera storing 1e-7 degree units writes one unit off 0, 0 without a fix as well; the
// repairs after a load take such a point for "no fix", and so does the map.
void MapScriptsTest::no_fix_within_the_finest_unit()
{
    QVERIFY(prepare_track_table(1));
    fill_track(0, 3, 10.0, 20.0, 0.5, 0.5);
    // One unit above 0 and one below: the limit counts for both signs and includes the unit
    // itself.
    blocks[0].lat[0] = 1e-7;
    blocks[0].lon[0] = -1e-7;
    QCOMPARE(start_marker_scripts(MapFamily::Leaflet, blocks, nBlocks, true),
             QStringList({"deleteMarkers();", "var waypoint = new L.latLng(10.5, 20.5);", "addMarker(waypoint);",
                          "showMarkers();"}));
    // The route leaves out the same point, so line and marker both begin at 10.5, 20.5.
    QCOMPARE(route_scripts(MapFamily::Leaflet, blocks, nBlocks),
             QStringList(
                 {"deletePolylines();", "addRoute([[[10.5, 20.5], [11, 21]]], '#FF0000');", "showPolylines();"}));
}

void MapScriptsTest::page_texts()
{
    QCOMPARE(map_search_url("https://www.google.com", 37.3318, -122.02955),
             QStringLiteral("https://www.google.com/maps/search/?api=1&query=37.3318,-122.02955"));
    // The provider name goes into HTML, so < and > must arrive as entities. The second argument
    // changes the advice: with false the page also says to widen the window before choosing OSM,
    // with true it just says to choose OSM.
    const QString page = key_needed_page("<Google>", false);
    QVERIFY(page.contains("&lt;Google&gt;"));
    QVERIFY(!page.contains("<Google>"));
    QVERIFY(page.contains("widen this window and choose OSM"));
    QVERIFY(!key_needed_page("Google", true).contains("widen"));
    QVERIFY(key_needed_page("Google", true).contains("choose OSM"));
    // The provider number is written as a string, "2". The placeholders in braces and the slashes
    // of the tile address stay as they are, the icon path is added to the third argument, and the
    // quote and the line feed in the key are escaped so that they cannot end the string.
    const QString settings = page_settings_script(2, "https://t/{z}/{x}/{y}.png", "https://m", "k\"ey\n");
    QCOMPARE(settings, QStringLiteral("var korvaneMap = {provider: \"2\", tileAddress: "
                                      "\"https://t/{z}/{x}/{y}.png\", placemarkIcon: "
                                      "\"https://m/mapfiles/kml/shapes/placemark_circle.png\", "
                                      "key: \"k\\\"ey\\n\"};"));
}

// No window or web view is opened, as the scripts are compared as text and not run; a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(MapScriptsTest)
#include "tst_map_scripts.moc"
