/*
 * Writes a KML document in two stages: make_kml_header produces everything up to an open Tracks
 * folder, and write_kml_text adds one track per selected video and closes what the header opened.
 * Before that, a view is worked out from the first and last videos that have a usable point,
 * giving the opening camera position and time span. Styles and geotags are tied together by
 * generated ids, so a definition and its references must change together. Speeds are converted
 * with the configured factor and labelled with the configured unit.
 */
#include "kml_text.h"

#include "configuration.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "text_out.h"
#include "track_points.h"

#include <cmath>

namespace {

// Icon servers: Google Earth's track icons, Google Maps' KML palette and Google's chart
// service for numbered pins.
const char *const kTrackIconServer = "https://earth.google.com";
const char *const kWaypointIconServer = "https://maps.google.com";
const char *const kPinServer = "https://chart.googleapis.com";

const char *const kTrackIconPath = "/images/kml-icons/track-directional/track-none.png";
const char *const kMultiTrackIconPath = "/images/kml-icons/track-directional/track-0.png";
const char *const kWaypointIconPath = "/mapfiles/kml/pal4/icon61.png";

// Adds the repeated KML style blocks to the indented line writer. The levels are fixed for styles
// that sit directly inside Document.
class KmlLines : public IndentedLines
{
public:
    KmlLines(TextOut &text, const char *unit) : IndentedLines(text, unit) { }
    // A null scale leaves the element out, so the viewer's default size applies. The href is
    // written as it stands and must already be escaped for XML.
    void icon_style(const char *scale, const QByteArray &href)
    {
        line(3, "<IconStyle>");
        if (scale)
            line(4, QByteArray("<scale>") + scale + "</scale>");
        line(4, "<Icon>");
        line(5, "<href>" + href + "</href>");
        line(4, "</Icon>");
        line(3, "</IconStyle>");
    }
    // KML orders a colour as alpha, blue, green, red: "bb3333ff" is a partly transparent red, not
    // a blue.
    void line_style(const char *color, int width)
    {
        line(3, "<LineStyle>");
        line(4, QByteArray("<color>") + color + "</color>");
        line(4, "<width>" + QByteArray::number(width) + "</width>");
        line(3, "</LineStyle>");
    }
    // The id must match the one given to the two styles: "track" points to track_n and track_h,
    // while placemarks refer to plain "track" and let the viewer switch between them.
    void style_map(const char *id)
    {
        line(2, QByteArray("<StyleMap id=\"") + id + "\">");
        line(3, "<Pair>");
        line(4, "<key>normal</key>");
        line(4, QByteArray("<styleUrl>#") + id + "_n</styleUrl>");
        line(3, "</Pair>");
        line(3, "<Pair>");
        line(4, "<key>highlight</key>");
        line(4, QByteArray("<styleUrl>#") + id + "_h</styleUrl>");
        line(3, "</Pair>");
        line(2, "</StyleMap>");
    }
    // The normal and the highlighted style of one kind of mark and the map between them.
    // extra(highlighted) writes what follows the icon. The track's first comment heads the
    // view instead, so the caller may have written the normal one already.
    template <typename Extra>
    void style_pair(const char *id, const char *normalScale, const QByteArray &icon, Extra extra,
                    bool normalCommentWritten = false)
    {
        if (!normalCommentWritten)
            line(2, QByteArray("<!-- Normal ") + id + " style -->");
        line(2, QByteArray("<Style id=\"") + id + "_n\">");
        icon_style(normalScale, icon);
        extra(false);
        line(2, "</Style>");
        line(2, QByteArray("<!-- Highlighted ") + id + " style -->");
        line(2, QByteArray("<Style id=\"") + id + "_h\">");
        icon_style("1.2", icon);
        extra(true);
        line(2, "</Style>");
        style_map(id);
    }
};

QByteArray address(const char *server, const char *path)
{
    return QByteArray(server) + path;
}

// The ampersand is already written as an entity because the address goes into the href unescaped.
// The number k becomes the pin's label; the pin is yellow when the geotag's video is loaded and
// grey when it is not.
QByteArray pin_address(int k, bool available)
{
    return QByteArray(kPinServer) + "/chart?chst=d_map_pin_letter&amp;chld=" + QByteArray::number(k)
           + (available ? "|FFFF00|000000" : "|BBBBBB|000000");
}

// The first point of video b that a track can hold (valid position and known time).
int first_track_point(int b)
{
    const MovieBlock &m = blocks[b];
    for (int i = 0; i < point_count(b); ++i)
        if (valid_point(m, i) && known_time(m.time[i]))
            return i;
    return -1;
}

// Mirrors first_track_point from the end with the same test, so for one video either both find a
// point or both give -1. A video with a single usable point yields the same index from both.
int last_track_point(int b)
{
    const MovieBlock &m = blocks[b];
    for (int i = point_count(b) - 1; i >= 0; --i)
        if (valid_point(m, i) && known_time(m.time[i]))
            return i;
    return -1;
}

// A block of -1 means that no video qualified. The position needs only the first video's point,
// the span needs both ends; whatever is not found leaves its flag as KmlView sets it by default.
KmlView view_between(int firstBlock, int lastBlock)
{
    KmlView view;
    const int i = firstBlock >= 0 ? first_track_point(firstBlock) : -1;
    const int j = lastBlock >= 0 ? last_track_point(lastBlock) : -1;
    if (i >= 0) {
        view.hasPosition = true;
        view.lat = float(blocks[firstBlock].lat[i]);
        view.lon = float(blocks[firstBlock].lon[i]);
    }
    if (i >= 0 && j >= 0) {
        view.hasSpan = true;
        view.begin = blocks[firstBlock].time[i];
        view.end = blocks[lastBlock].time[j];
    }
    return view;
}

// The first and the last video of the range that have a track point, written or not.
KmlView view_of_range(const TrackSelection &selection)
{
    // Works on a copy, so the caller's selection keeps its mode while the limits are taken as if
    // all videos were chosen.
    TrackSelection all = selection;
    all.mode = allVideos;
    int first = -1, last = -1;
    for (int b = selection_begin(all); b < selection_end(all); ++b)
        if (first_track_point(b) >= 0) {
            if (first < 0)
                first = b;
            last = b;
        }
    return view_between(first, last);
}

// Differs from view_of_range in the videos it considers: if videos 0 to 2 have points but only
// video 1 is written, the view starts and ends with video 1 instead of spanning all three.
KmlView view_of_written(const TrackSelection &selection)
{
    int first = -1, last = -1;
    for (int b = selection_begin(selection); b < selection_end(selection); ++b)
        if (selection_writes(selection, b) && first_track_point(b) >= 0) {
            if (first < 0)
                first = b;
            last = b;
        }
    return view_between(first, last);
}

} // namespace

QString format_utc(int32_t time)
{
    // The cast reads the stored bits as unsigned, so times past the signed limit stay correct:
    // -2147483648 becomes 2147483648, which is 2038-01-19T03:14:08Z.
    TextOut text;
    text.utc(uint32_t(time));
    return QString::fromLatin1(text.take());
}

// The result is not a complete document: kml, Document and Folder are still open when it returns,
// and the caller must close them after its placemarks.
QByteArray make_kml_header(const KmlView &view, const QVector<ExportGeotag> &geotags, const char *indentUnit)
{
    TextOut text;
    KmlLines k(text, indentUnit);
    k.out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    k.out.put("<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
              "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n");
    k.line(1, "<Document>");
    k.line(2, "<name>" + xml_text(appTitle) + " Route</name>");
    k.line(2, "<!-- Normal track style -->");
    // Without a position there is no LookAt and the viewer picks its own camera. The time span is
    // nested inside it, so it can appear only together with a position.
    if (view.hasPosition) {
        k.line(2, "<LookAt>");
        if (view.hasSpan) {
            k.line(3, "<gx:TimeSpan>");
            k.indent(4);
            k.out.put("<begin>");
            k.out.utc(view.begin);
            k.out.put("</begin>\n");
            k.indent(4);
            k.out.put("<end>");
            k.out.utc(view.end);
            k.out.put("</end>\n");
            k.line(3, "</gx:TimeSpan>");
        }
        k.indent(3);
        k.out.put("<longitude>");
        k.out.fixed(view.lon, 6);
        k.out.put("</longitude>\n");
        k.indent(3);
        k.out.put("<latitude>");
        k.out.fixed(view.lat, 6);
        k.out.put("</latitude>\n");
        // A fixed camera distance in metres, whatever the length of the track.
        k.line(3, "<range>1300.000000</range>");
        k.line(2, "</LookAt>");
    }
    const QByteArray trackIcon = address(kTrackIconServer, kTrackIconPath);
    const QByteArray multiTrackIcon = address(kTrackIconServer, kMultiTrackIconPath);
    const QByteArray waypointIcon = address(kWaypointIconServer, kWaypointIconPath);

    // The final true suppresses the normal comment, which was already written above the view.
    k.style_pair(
        "track", ".5", trackIcon,
        [&k](bool highlighted) {
            if (highlighted)
                return;
            k.line(3, "<LabelStyle>");
            k.line(4, "<scale>0</scale>");
            k.line(3, "</LabelStyle>");
        },
        true);
    // Only the line width tells the two states apart, 6 normally and 8 when highlighted.
    k.style_pair("multiTrack", nullptr, multiTrackIcon,
                 [&k](bool highlighted) { k.line_style("bb3333ff", highlighted ? 8 : 6); });
    k.style_pair("waypoint", nullptr, waypointIcon, [](bool) {});
    k.line(2, "<Style id=\"lineStyle\">");
    k.line_style("99ffac59", 6);
    k.line(2, "</Style>");

    // Each geotag gets its own style because its pin shows its number. Counting starts at 1, so
    // geotagStyle3 belongs to the list's index 2, and the placemark loop below must number in the
    // same way.
    for (int n = 1; n <= geotags.size(); ++n) {
        k.line(2, "<Style id=\"geotagStyle" + QByteArray::number(n) + "\">");
        k.icon_style("1.2", pin_address(n, geotags.at(n - 1).available));
        k.line(2, "</Style>");
    }

    // The unit belongs to the field's display name: KML's array values are plain numbers.
    k.line(2, "<Schema id=\"schema\">");
    k.line(3, "<gx:SimpleArrayField name=\"speed\" type=\"float\">");
    // The unit named here and the factor applied to the values both come from config, so the two
    // settings must describe the same unit.
    k.line(4, "<displayName>Speed (" + xml_text(speedUnitNames.value(config.outUnits)) + ")</displayName>");
    k.line(3, "</gx:SimpleArrayField>");
    k.line(2, "</Schema>");

    for (int n = 1; n <= geotags.size(); ++n) {
        const ExportGeotag &g = geotags.at(n - 1);
        k.line(2, "<Placemark id=\"geotag" + QByteArray::number(n) + "\">");
        k.line(3, "<name>" + xml_text(g.title) + "</name>");
        k.line(3, "<styleUrl>#geotagStyle" + QByteArray::number(n) + "</styleUrl>");
        // A geotag without a possible position still gets its placemark and title, just no point
        // on the map.
        if (is_possible_position(g.lat, g.lon)) {
            k.line(3, "<Point>");
            k.indent(4);
            k.out.put("<coordinates>");
            k.out.fixed(g.lon, 6);
            k.out.put(',');
            k.out.fixed(g.lat, 6);
            // Coordinates here are separated by commas, longitude first, with the altitude fixed
            // at 0.
            k.out.put(",0</coordinates>\n");
            k.line(3, "</Point>");
        }
        k.line(2, "</Placemark>");
    }
    k.line(2, "<Folder>");
    k.line(3, "<name>Tracks</name>");
    return k.out.take();
}

void write_kml_text(TextOut &out, const TrackSelection &selection, const QVector<ExportGeotag> &geotags,
                    const char *indentUnit, bool viewFromWritten)
{
    KmlLines k(out, indentUnit);
    // The header is built in memory and then copied to the output, which is why the reservation
    // below adds to the size already reached.
    k.out.put(make_kml_header(viewFromWritten ? view_of_written(selection) : view_of_range(selection), geotags,
                              indentUnit));
    k.out.reserve(k.out.size() + 1024 + written_point_count(selection) * 160);
    const double speedFactor = config.speedFactor;
    for (int b = selection_begin(selection); b < selection_end(selection) && !out.full(); ++b) {
        if (!selection_writes(selection, b))
            continue;
        const MovieBlock &m = blocks[b];
        const int n = point_count(b);
        // A track point needs a position and a time; the others cannot be placed.
        auto usable = [&m](int i) { return valid_point(m, i) && known_time(m.time[i]); };
        // The track's three lists (times, places, speeds) each go over the usable points.
        auto each_usable = [&](auto write) {
            for (int i = 0; i < n && !out.full(); ++i)
                if (usable(i))
                    write(i);
        };
        k.line(3, "<Placemark>");
        k.line(4, "<name>Vehicle (" + xml_text(m.movieFile.fileName()) + ")</name>");
        k.line(4, "<styleUrl>#multiTrack</styleUrl>");
        k.line(4, "<gx:Track>");
        // All times are written before the first place, so the points are walked again for each
        // list instead of once for all.
        each_usable([&](int i) {
            k.indent(5);
            k.out.put("<when>");
            k.out.utc(m.time[i]);
            k.out.put("</when>\n");
        });
        each_usable([&](int i) {
            k.indent(5);
            k.out.put("<gx:coord>");
            k.out.fixed(m.lon[i], 6);
            k.out.put(' ');
            k.out.fixed(m.lat[i], 6);
            k.out.put(' ');
            // A missing or non-finite altitude becomes 0 rather than being skipped, since the
            // coordinate expects three values. Unlike the geotag coordinates, these are separated
            // by spaces.
            const double alt = m.hasAlt && std::isfinite(m.alt[i]) ? m.alt[i] : 0.0;
            k.out.fixed(alt, 6);
            k.out.put("</gx:coord>\n");
        });
        k.line(5, "<ExtendedData>");
        k.line(6, "<SchemaData schemaUrl=\"#schema\">");
        k.line(7, "<gx:SimpleArrayData name=\"speed\">");
        each_usable([&](int i) {
            k.indent(8);
            k.out.put("<gx:value>");
            const double speed = m.speed[i] * speedFactor;
            // A speed that is not finite is written as 0.00, because leaving it out would shift
            // the later speeds onto the wrong points.
            k.out.fixed(std::isfinite(speed) ? speed : 0.0, 2);
            k.out.put("</gx:value>\n");
        });
        k.line(7, "</gx:SimpleArrayData>");
        k.line(6, "</SchemaData>");
        k.line(5, "</ExtendedData>");
        k.line(4, "</gx:Track>");
        k.line(3, "</Placemark>");
    }
    // These three endings match the Folder, Document and kml elements left open by
    // make_kml_header.
    k.line(2, "</Folder>");
    k.line(1, "</Document>");
    k.out.put("</kml>\n");
}

// Holds the whole document in memory; write_kml_text can send the same text to an output bound to
// a file.
QByteArray make_kml(const TrackSelection &selection, const QVector<ExportGeotag> &geotags, const char *indentUnit,
                    bool viewFromWritten)
{
    TextOut out;
    write_kml_text(out, selection, geotags, indentUnit, viewFromWritten);
    return out.take();
}
