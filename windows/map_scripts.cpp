/*
 * Builds the JavaScript that drives the map page, as text: nothing here runs a script, and the
 * only state carried between calls is the HeadingHold that the caller owns. The map family decides
 * whether a builder writes Google Maps or Leaflet calls for the same action. Scripts pass values
 * to one another through page variables such as waypoint, latlng, marker and myMarker, so a list
 * has to run in its order, and a position marker must be created before it is moved or removed.
 */
#include "map_scripts.h"

#include "formatting.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "usable_position.h"

#include <QCoreApplication>
#include <QUrl>
#include <charconv>
#include <cmath>

const char *const kDeletePolylinesScript = "deletePolylines();";
const char *const kShowPolylinesScript = "showPolylines();";
const char *const kClearPolylinesScript = "clearPolylines();";
const char *const kDeleteMarkersScript = "deleteMarkers();";
const char *const kShowMarkersScript = "showMarkers();";
const char *const kClearMarkersScript = "clearMarkers();";
const char *const kDeletePoisScript = "deletePois();";
// Reads the page variable waypoint, so it has to follow the script of start_marker_script that
// sets it.
const char *const kAddMarkerScript = "addMarker(waypoint);";

// The entries carry their own JavaScript quotes and are pasted in unchanged. Both tables keep the
// same colour order, so one index means the same colour in either family; index 6 stands for the
// provider's own marker.
const char *const googleMarkerColors[7] = {"'#FF0000'", "'#00FF00'", "'#0000FF'", "'#FFFF00'",
                                           "'#FF00FF'", "'#00FFFF'", "''"};
const char *const leafletMarkerColors[7] = {"'#f00'", "'#0f0'", "'#00f'", "'#ff0'", "'#f0f'", "'#0ff'", "''"};

namespace {

// "%1, %2" of every position template: latitude, then longitude.
QString lat_lon(double lat, double lon)
{
    return js_coordinate(lat) + QStringLiteral(", ") + js_coordinate(lon);
}

QString lat_lng_constructor(MapFamily family)
{
    // The parenthesis stays open: the caller appends the coordinates and closes it.
    return family == MapFamily::Google ? QStringLiteral("new google.maps.LatLng(") : QStringLiteral("new L.latLng(");
}

} // namespace

MapFamily map_family(int mapType)
{
    // Every type but MapGoogle counts as Leaflet, a newly added one included.
    return mapType == MapGoogle ? MapFamily::Google : MapFamily::Leaflet;
}

QString js_coordinate(double degrees)
{
    // Not a JavaScript number otherwise ("nan", "inf"); callers leave such points out.
    if (!std::isfinite(degrees))
        return QStringLiteral("0");
    // QString::number ignores the locale, so the decimal separator is a point, as JavaScript
    // needs. Twelve significant digits turn 48.123456789012 into 48.123456789.
    return QString::number(degrees, 'g', 12);
}

// Returns only the contents, without surrounding quotes. Both kinds of quote are escaped, so the
// result fits a literal in either.
QString js_string_contents(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        // The two Unicode line separators end a string literal in older JavaScript engines, just
        // as a line feed does.
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        case '/':
            // "</script>" must not appear even where the text ends up inside a page.
            out += (i > 0 && text.at(i - 1) == QLatin1Char('<')) ? QLatin1String("\\/") : QLatin1String("/");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// One script per map style. OpenStreetMap has none and yields an empty list, so check the size
// before indexing.
QStringList map_style_scripts(int mapType)
{
    if (mapType == MapGoogle)
        return {QStringLiteral("map.setMapTypeId(google.maps.MapTypeId.ROADMAP);"),
                QStringLiteral("map.setMapTypeId(google.maps.MapTypeId.HYBRID);"),
                QStringLiteral("map.setMapTypeId(google.maps.MapTypeId.SATELLITE);"),
                QStringLiteral("map.setMapTypeId(google.maps.MapTypeId.TERRAIN);")};
    if (mapType == MapOpenStreetMap)
        return {};
    return {QStringLiteral("roadMap();"), QStringLiteral("hybridMap();"), QStringLiteral("satelliteMap();"),
            QStringLiteral("lightMap();")};
}

// Both arguments are pasted in unescaped: the paths must already be JavaScript arrays and the
// colour must bring its quotes. "[[1, 2], [3, 4]]" with "'#f00'" gives addRoute([[[1, 2], [3,
// 4]]], '#f00');
QString route_script(const QString &pathsText, const QString &colorLiteral)
{
    return QStringLiteral("addRoute([") + pathsText + QStringLiteral("], ") + colorLiteral + QStringLiteral(");");
}

// Only sets waypoint; the marker appears once kAddMarkerScript runs, which must happen before the
// next call's script overwrites the variable.
QString start_marker_script(MapFamily family, double lat, double lon)
{
    return QStringLiteral("var waypoint = ") + lat_lng_constructor(family) + lat_lon(lat, lon)
           + QStringLiteral(");");
}

// Creates the marker and pans the map to it. The variable is named marker for Google and myMarker
// for Leaflet; the removal and update scripts rely on these names, so change them together.
QString position_marker_script(MapFamily family, double lat, double lon, int mapMarker, int markerSize)
{
    // Any value outside the colour list means the provider's own marker.
    const int colour = (mapMarker >= 0 && mapMarker < 6) ? mapMarker : 6;
    const QString size = QString::number(markerSize);
    const QString outline = markerSize < 4 ? QStringLiteral("1") : QStringLiteral("2");
    const QString position = lat_lon(lat, lon);
    if (family == MapFamily::Google) {
        // image1 is declared for every colour, but the icon option that uses it is left out for
        // index 6, which makes Google draw its default pin.
        return QStringLiteral("var image1 = {") + QStringLiteral("  path: google.maps.SymbolPath.CIRCLE, ")
               + QStringLiteral("  scale: ") + size + QStringLiteral(", ") + QStringLiteral("  fillColor: ")
               + QLatin1String(googleMarkerColors[colour]) + QStringLiteral(", ")
               + QStringLiteral("  fillOpacity: 0.9, ") + QStringLiteral("  strokeColor: 'black', ")
               + QStringLiteral("  strokeWeight: ") + outline + QStringLiteral("};")
               + QStringLiteral("var latlng = new google.maps.LatLng(") + position + QStringLiteral(");")
               + QStringLiteral("var marker = new google.maps.Marker({")
               + QStringLiteral("position: latlng, map: map")
               + (colour < 6 ? QStringLiteral(", icon: image1") : QString()) + QStringLiteral("});")
               + QStringLiteral("marker.setPosition(latlng);") + QStringLiteral("map.panTo(latlng);");
    }
    QString script = QStringLiteral("var latlng = new L.latLng(") + position + QStringLiteral(");");
    if (colour < 6)
        script += QStringLiteral("var myMarker = new L.circleMarker(latlng, { ")
                  + QStringLiteral("  color: 'black', ") + QStringLiteral("  radius: ") + size
                  + QStringLiteral(", ") + QStringLiteral("  stroke: true, ") + QStringLiteral("  weight:  ")
                  + outline + QStringLiteral(", ") + QStringLiteral("  fillColor: ")
                  + QLatin1String(leafletMarkerColors[colour]) + QStringLiteral(", ")
                  + QStringLiteral("  fillOpacity: 0.95 ") + QStringLiteral("}).addTo(map);");
    else
        script += QStringLiteral("var myMarker = new L.marker(latlng).addTo(map);");
    return script + QStringLiteral("myMarker.setLatLng(latlng);") + QStringLiteral("map.panTo(latlng);");
}

// Refers to the variable that position_marker_script declares, so that script must have run
// earlier in the same page.
QString position_marker_removal_script(MapFamily family)
{
    return family == MapFamily::Google ? QStringLiteral("marker.setMap(null);")
                                       : QStringLiteral("map.removeLayer(myMarker);");
}

// Moves the existing marker, and pans only on request. The heading matters to the Google map
// alone; the Leaflet branch ignores it.
QStringList position_update_scripts(MapFamily family, double lat, double lon, const QString &headingText, bool pan)
{
    if (family == MapFamily::Google) {
        QString script = QStringLiteral("var latlng = new google.maps.LatLng(") + lat_lon(lat, lon)
                         + QStringLiteral(");") + QStringLiteral("marker.setPosition(latlng);");
        // An empty heading leaves the map's rotation as it is.
        if (!headingText.isEmpty())
            script += QStringLiteral("map.setHeading(") + headingText + QStringLiteral(");");
        if (pan)
            script += QStringLiteral("map.panTo(latlng);");
        return {script};
    }
    // The page functions that follow take no arguments, so latlng has to be set by this first
    // script.
    QStringList scripts{QStringLiteral("var latlng = new L.latLng(") + lat_lon(lat, lon) + QStringLiteral(");")};
    if (pan)
        scripts << QStringLiteral("map_panTo();");
    scripts << QStringLiteral("myMarker_setLatLng();");
    return scripts;
}

// With the label "5" and an available video, the icon address ends in marker-2299FF-0000FF-5.png.
// The icon address comes without a trailing slash. Each call reuses the variable marker1, so
// pushing the marker on pois is what keeps it reachable after the next geotag.
QString geotag_marker_script(MapFamily family, const QString &label, const QString &tooltip, bool available,
                             double lat, double lon, const QString &iconAddress)
{
    // The label becomes part of an address: percent-encoded there, then quoted for the script.
    const QString icon = iconAddress
                         + (available ? QStringLiteral("/icon/v2/marker-2299FF-0000FF-")
                                      : QStringLiteral("/icon/v2/marker-999999-000000-"))
                         + QString::fromLatin1(QUrl::toPercentEncoding(label)) + QStringLiteral(".png");
    const QString quotedIcon = js_string_contents(icon);
    if (family == MapFamily::Google) {
        return QStringLiteral("var location1 = new google.maps.LatLng(") + lat_lon(lat, lon)
               + QStringLiteral(");\n") + QStringLiteral("var label = \"") + js_string_contents(label)
               + QStringLiteral("\";\n") + QStringLiteral("var tooltip = \"") + js_string_contents(tooltip)
               + QStringLiteral("\";\n") + QStringLiteral("var image = '") + quotedIcon + QStringLiteral("';\n")
               + QStringLiteral("var marker1 = new google.maps.Marker({\n")
               + QStringLiteral("position: location1,\n") + QStringLiteral("map: map,\n")
               + QStringLiteral("icon: image\n") + QStringLiteral("});\n")
               + QStringLiteral("pois.push(marker1);\n") + QStringLiteral("marker1.setMap(map);\n");
    }
    // iconAnchor is the pixel of the image, from its top left corner, that sits on the geotag's
    // position.
    return QStringLiteral("var location1 = new L.latLng(") + lat_lon(lat, lon) + QStringLiteral(");\n")
           + QStringLiteral("var icon = L.icon({\n") + QStringLiteral(" iconUrl:    '") + quotedIcon
           + QStringLiteral("',\n") + QStringLiteral(" iconAnchor: [10, 33],\n") + QStringLiteral("});\n")
           + QStringLiteral("var marker1 = new L.marker(location1, {icon: icon}).addTo(map);\n")
           + QStringLiteral("pois.push(marker1);\n");
}

// False for NaN, infinity and the 0, 0 pair that means no fix. One coordinate at zero is valid: a
// point on the equator counts.
bool is_route_point(double lat, double lon)
{
    return std::isfinite(lat) && std::isfinite(lon) && !both_coordinates_zero(lat, lon);
}

namespace {

// "[lat, lon]" appended as JavaScript text, with js_coordinate's digits. A route has tens of
// thousands of points: formatting each into bytes in place keeps building the route's scripts
// well below the time the page takes to draw them.
void append_route_point(QByteArray *out, double lat, double lon)
{
    // Two numbers of at most 19 characters each plus four for brackets and separator fit with room
    // to spare, so to_chars cannot run out of space. The text gets no terminator; its length comes
    // from p. Callers pass finite values only.
    char text[64];
    char *p = text;
    char *const end = text + sizeof text;
    *p++ = '[';
    p = std::to_chars(p, end, lat, std::chars_format::general, 12).ptr;
    *p++ = ',';
    *p++ = ' ';
    p = std::to_chars(p, end, lon, std::chars_format::general, 12).ptr;
    *p++ = ']';
    out->append(text, int(p - text));
}

} // namespace

// For points A to E whose segments are red, red, blue, red, the red text becomes "[A, B, C], [D,
// E]" and the blue one "[C, D]", giving one addRoute script per colour. The family is unused
// because the route scripts are the same for both.
QStringList route_scripts(MapFamily, const MovieBlock *table, int count)
{
    // The paths of each colour, in the order the colours first appear. A path is an unbroken
    // run of segments of one colour: a route of tens of thousands of segments becomes a few
    // page objects and a few scripts instead of one of each per segment.
    QStringList colours;
    // Parallel to colours: paths[k] holds the text for colours[k], so both must grow together.
    QVector<QByteArray> paths;
    for (int b = 0; b < count; ++b) {
        const MovieBlock &block = table[b];
        // The clamp keeps the indices below kMaxPoints even if the count is larger. Fewer than two
        // points make no segment.
        const int n = qMin(block.nPoints, kMaxPoints);
        if (!block.enabled || n < 2)
            continue;
        // While this is not -1, paths[open] ends in a path without its closing bracket. Whatever
        // changes it must write that bracket first.
        int open = -1; // colour whose path is still being extended
        for (int i = 0; i + 1 < n; ++i) {
            // A segment to or from "no fix" would cross the world to 0, 0.
            if (!is_route_point(block.lat[i], block.lon[i]) || !is_route_point(block.lat[i + 1], block.lon[i + 1])) {
                // Ends the path at the gap; the next good segment starts a new one, even in the
                // same colour.
                if (open >= 0)
                    paths[open] += ']';
                open = -1;
                continue;
            }
            // An unknown level count leaves the colour as it is: start from one that works.
            QString colour = routeColor1;
            // A segment takes its colour from the speed at its first point.
            speed_band_color(&colour, block.speed[i]);
            // The path goes on only while the colour stays the same; otherwise it is closed and
            // another one opened.
            int k = open >= 0 && colours.at(open) == colour ? open : -1;
            if (k < 0) {
                if (open >= 0)
                    paths[open] += ']';
                k = colours.indexOf(colour);
                if (k < 0) {
                    colours << colour;
                    paths << QByteArray();
                    k = colours.size() - 1;
                } else {
                    paths[k] += ", ";
                }
                paths[k] += '[';
                // A new path repeats the point where the previous one ended, so the line has no
                // gap at a colour change.
                append_route_point(&paths[k], block.lat[i], block.lon[i]);
                open = k;
            }
            paths[k] += ", ";
            append_route_point(&paths[k], block.lat[i + 1], block.lon[i + 1]);
        }
        // Closing here keeps the last point of one video from being joined to the first of the
        // next.
        if (open >= 0)
            paths[open] += ']';
    }
    // The old route goes first. With no drawable segment the list is just delete and show, which
    // leaves the map without a route.
    QStringList scripts{QLatin1String(kDeletePolylinesScript)};
    for (int k = 0; k < colours.size(); ++k)
        scripts << route_script(QString::fromLatin1(paths[k]), colours[k]);
    scripts << QLatin1String(kShowPolylinesScript);
    return scripts;
}

// Unlike the route, a video with a single point still gets its marker. The markers are added
// whatever showMarkers says; only the last script depends on it.
QStringList start_marker_scripts(MapFamily family, const MovieBlock *table, int count, bool showMarkers)
{
    QStringList scripts{QLatin1String(kDeleteMarkersScript)};
    for (int b = 0; b < count; ++b) {
        const MovieBlock &block = table[b];
        if (!block.enabled)
            continue;
        // The marker stands where the video's track begins: its first point with a fix. A
        // video that never had one gets no marker (one at 0, 0 would lie in the ocean).
        const int n = qMin(block.nPoints, kMaxPoints);
        // Stops at the first usable point: with 0, 0 twice and then 47.1, 8.5, the marker stands
        // at 47.1, 8.5.
        for (int i = 0; i < n; ++i) {
            if (!is_route_point(block.lat[i], block.lon[i]))
                continue;
            scripts << start_marker_script(family, block.lat[i], block.lon[i]) << QLatin1String(kAddMarkerScript);
            break;
        }
    }
    scripts << QLatin1String(showMarkers ? kShowMarkersScript : kClearMarkersScript);
    return scripts;
}

// Rounds a heading to the nearest of eight directions, west of north as negative angles. An upper
// bound belongs to the lower sector: 22.5 gives 0, 225 gives -135.
int heading_sector(double heading)
{
    // Adds a single turn: -10 becomes 350 and gives 0, while -400 stays negative and falls through
    // to 0.
    const double h = heading < 0 ? heading + 360.0 : heading;
    // Comparisons with a NaN are false: it falls through to 0 like any value out of range.
    if (h >= 0 && h <= 22.5)
        return 0;
    if (h > 22.5 && h <= 67.5)
        return 45;
    if (h > 67.5 && h <= 112.5)
        return 90;
    if (h > 112.5 && h <= 157.5)
        return 135;
    if (h > 157.5 && h <= 202.5)
        return 180;
    if (h > 202.5 && h <= 247.5)
        return -135;
    if (h > 247.5 && h <= 292.5)
        return -90;
    if (h > 292.5 && h <= 337.5)
        return -45;
    return 0;
}

// At a speed of 3.0 or less the last sector is kept, so the map does not spin while the vehicle
// stands. Heading 100 at speed 50 gives "90", and heading 250 at speed 2 after that still gives
// "90".
QString next_heading_text(HeadingHold &hold, double heading, double speed, bool northUp)
{
    if (speed > 3.0)
        hold.held = heading_sector(heading);
    // North-up overrides the result but not the held sector, which was updated above, so switching
    // it off turns the map straight to the current direction. Three digits are enough for the
    // longest value, -135.
    return QString::number(northUp ? 0.0 : hold.held, 'g', 3);
}

// The host comes without a trailing slash. For 47.5 and 8.25 the address ends in query=47.5,8.25.
QString map_search_url(const QString &host, double lat, double lon)
{
    return host + QStringLiteral("/maps/search/?api=1&query=") + QString::number(lat, 'g', 12) + QLatin1Char(',')
           + QString::number(lon, 'g', 12);
}

// When the provider choice is out of view, the text also tells the user to widen the window, since
// OSM could not be picked otherwise. The result is plain text; key_needed_page escapes it for
// HTML.
QString key_needed_text(const QString &providerName, bool choiceVisible)
{
    const QString text = choiceVisible
                             ? QCoreApplication::translate(
                                 "mapDialog", "The %1 map needs a key of your own. Enter it in Preferences "
                                              "(Advanced tab), or choose OSM.")
                             : QCoreApplication::translate(
                                 "mapDialog", "The %1 map needs a key of your own. Enter it in Preferences "
                                              "(Advanced tab), or widen this window and choose OSM.");
    return text.arg(providerName);
}

QString key_needed_page(const QString &providerName, bool choiceVisible)
{
    // Escaping comes after the provider's name is filled in, so it covers both the name and the
    // translated sentence.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                          "<body style=\"margin:0;font-family:sans-serif;background:#eceff1;\">"
                          "<p id=\"keyNeeded\" style=\"margin:24px;font-size:14px;color:#37474f;\">")
           + key_needed_text(providerName, choiceVisible).toHtmlEscaped() + QStringLiteral("</p></body></html>");
}

QString page_settings_script(int mapType, const QString &tileAddress, const QString &placemarkAddress,
                             const QString &key)
{
    // Names are fixed literals and go in as they are; values are escaped and quoted. Even the map
    // type reaches the page as a string, so a type of 1 reads provider: "1".
    const auto field = [](const char *name, const QString &value) {
        return QLatin1String(name) + QStringLiteral(": \"") + js_string_contents(value) + QLatin1Char('"');
    };
    return QStringLiteral("var korvaneMap = {") + field("provider", QString::number(mapType))
           + QStringLiteral(", ") + field("tileAddress", tileAddress) + QStringLiteral(", ")
           + field("placemarkIcon", placemarkAddress + QStringLiteral("/mapfiles/kml/shapes/placemark_circle.png"))
           + QStringLiteral(", ") + field("key", key) + QStringLiteral("};");
}
