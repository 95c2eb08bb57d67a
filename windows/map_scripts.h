#pragma once
// The JavaScript texts that drive the map pages. The map window never draws: it hands these
// scripts to the page one at a time, in order, and reads nothing back. Two families: Google
// (provider 0) and Leaflet (the MapQuest and OpenStreetMap pages). Everything here is text
// building without widgets, so that the exact scripts can be checked as tables.

#include <QString>
#include <QStringList>

struct MovieBlock;

enum class MapFamily { Google, Leaflet };

// Provider 0 (MapGoogle) drives Google Maps objects; every other provider a Leaflet page.
MapFamily map_family(int mapType);

// A coordinate as a JavaScript number: %.12g ("37.3318", "-122.02955", "1e-05").
QString js_coordinate(double degrees);
// Text as the contents of a JavaScript string literal in single or double quotes: backslash,
// both quotes, line breaks (also U+2028, U+2029) and every other control character escaped,
// and "</" broken up, so that no title or file name can end the literal or the script.
QString js_string_contents(const QString &text);

// The fixed calls of the page contract.
extern const char *const kDeletePolylinesScript; // "deletePolylines();"
extern const char *const kShowPolylinesScript;   // "showPolylines();"
extern const char *const kClearPolylinesScript;  // "clearPolylines();"
extern const char *const kDeleteMarkersScript;   // "deleteMarkers();"
extern const char *const kShowMarkersScript;     // "showMarkers();"
extern const char *const kClearMarkersScript;    // "clearMarkers();"
extern const char *const kDeletePoisScript;      // "deletePois();"
extern const char *const kAddMarkerScript;       // "addMarker(waypoint);"

// Position-marker colours by mapMarker 0..6 (6: the provider's own marker), quoted literals.
extern const char *const googleMarkerColors[7];
extern const char *const leafletMarkerColors[7];

// The four map-style scripts of a provider in style-combo order; provider 2 (OpenStreetMap)
// has none and gets an empty list.
QStringList map_style_scripts(int mapType);

// The route's paths of one colour literal ("'#FF0000'"): "addRoute([" + the paths, each
// "[[lat, lon], [lat, lon], ...]", joined by ", " + "], " + colour + ");".
QString route_script(const QString &pathsText, const QString &colorLiteral);
// The start-marker position, to be followed by kAddMarkerScript.
QString start_marker_script(MapFamily family, double lat, double lon);
// Creates the position marker (coloured circle of mapMarker 0..5 with radius markerSize,
// otherwise the provider's marker) and pans there.
QString position_marker_script(MapFamily family, double lat, double lon, int mapMarker, int markerSize);
QString position_marker_removal_script(MapFamily family);
// A position update: Google one script (heading only when headingText is not empty, the pan
// when asked), Leaflet up to three (position, pan when asked, marker move).
QStringList position_update_scripts(MapFamily family, double lat, double lon, const QString &headingText, bool pan);
// A numbered geotag pin from the icon service at iconAddress, blue when the geotag's video is
// available, grey otherwise.
QString geotag_marker_script(MapFamily family, const QString &label, const QString &tooltip, bool available,
                             double lat, double lon, const QString &iconAddress);

// A point the route may use: finite and not the "no fix" position 0, 0.
bool is_route_point(double lat, double lon);
// The whole route of the enabled videos with at least two points: kDeletePolylinesScript, one
// route_script per colour used, then kShowPolylinesScript. Each segment is coloured by the
// speed of its first point; consecutive segments of one colour in a video make one path. A
// segment with an end at 0, 0 (no fix) is left out and breaks the path.
QStringList route_scripts(MapFamily family, const MovieBlock *table, int count);
// kDeleteMarkersScript, then a start marker and kAddMarkerScript per enabled video at its first
// point with a fix (none for a video without one), then show or clear by the Markers box.
QStringList start_marker_scripts(MapFamily family, const MovieBlock *table, int count, bool showMarkers);

// The eight heading sectors: 0, 45, 90, 135, 180, -135, -90, -45 (anything else: 0).
int heading_sector(double heading);
// What the map turns to: the sector of the heading when moving faster than 3 display units,
// otherwise the sector adopted last. Kept once per run.
struct HeadingHold {
    double held = 0.0;
    QString lastText = QStringLiteral("0");
};
// Updates the hold and returns the heading text ("0" with north up).
QString next_heading_text(HeadingHold &hold, double heading, double speed, bool northUp);

// "<host>/maps/search/?api=1&query=<lat>,<lon>"
QString map_search_url(const QString &host, double lat, double lon);

// The short notice shown in place of a provider's map while its key is missing, and the page
// that holds it (its paragraph "keyNeeded"). It sends the user to widen the window for the
// OSM choice only while that choice is hidden.
QString key_needed_text(const QString &providerName, bool choiceVisible);
QString key_needed_page(const QString &providerName, bool choiceVisible);
// The page settings script that the map pages read (object korvaneMap): tile and icon
// addresses, and the one key the provider's page needs.
QString page_settings_script(int mapType, const QString &tileAddress, const QString &placemarkAddress,
                             const QString &key);
