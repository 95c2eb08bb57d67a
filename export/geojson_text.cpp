/*
 * Writes the JSON by hand, piece by piece, straight from the shared video table and the geotag
 * records handed in. The two feature helpers stop before their own closing brace, because only
 * write_geojson_text knows whether a comma must follow it. Videos come first, then geotags, and
 * make_geojson runs the same writer into memory.
 */
#include "geojson_text.h"

#include "shared_tables.h"
#include "text_out.h"
#include "track_points.h"

#include <QLocale>

#include <cmath>

namespace {

// GeoJSON puts longitude before latitude. A null alt gives a position of two numbers instead of
// three.
void position(TextOut &out, double lon, double lat, const double *alt)
{
    out.put('[');
    out.fixed(lon, 6);
    out.put(", ");
    out.fixed(lat, 6);
    if (alt) {
        out.put(", ");
        out.fixed(*alt, 6);
    }
    out.put(']');
}

void video_feature(TextOut &out, int b)
{
    const MovieBlock &m = blocks[b];
    const int n = point_count(b);
    // A first pass counts the valid points, since the count decides both the geometry type and
    // where the commas go. The index kept in single is that of the first valid point and is used
    // only when it is the sole one.
    int valid = 0, single = -1;
    for (int i = 0; i < n; ++i)
        if (valid_point(m, i)) {
            if (valid++ == 0)
                single = i;
        }
    // An altitude that is not a number is left out rather than written as "nan".
    auto altitude = [&m](int i) { return m.hasAlt && std::isfinite(m.alt[i]) ? &m.alt[i] : nullptr; };

    out.put("   {\n    \"type\": \"Feature\",\n");
    if (valid >= 2) {
        out.put("    \"geometry\": {\n      \"type\": \"LineString\",\n      \"coordinates\": [\n");
        int written = 0;
        for (int i = 0; i < n && !out.full(); ++i) {
            if (!valid_point(m, i))
                continue;
            out.put("        ");
            position(out, m.lon[i], m.lat[i], altitude(i));
            // JSON allows no comma after the last element: with three valid points, written
            // becomes 1, 2 and 3, and only the third fails the test against valid and ends without
            // one.
            out.put(++written < valid ? ",\n" : "\n");
        }
        out.put("      ]\n    },\n");
    } else if (valid == 1) {
        // A LineString needs two positions; one position is a Point.
        out.put("    \"geometry\": {\n      \"type\": \"Point\",\n      \"coordinates\": ");
        position(out, m.lon[single], m.lat[single], altitude(single));
        out.put("\n    },\n");
    } else {
        out.put("    \"geometry\": null,\n");
    }
    out.put("    \"properties\": {\n      \"filename\": ");
    out.put(json_string(m.movieFile.fileName()));
    out.put(",\n      \"duration\": \"");
    // The duration is written as a quoted string with one decimal; a value that is not finite
    // becomes "-1.0".
    out.fixed(std::isfinite(m.duration) ? double(m.duration) : -1.0, 1);
    out.put("\"\n    }\n");
}

void geotag_feature(TextOut &out, const ExportGeotag &g)
{
    out.put("   {\n    \"type\": \"Feature\",\n");
    if (is_possible_position(g.lat, g.lon)) {
        out.put("    \"geometry\": {\n      \"type\": \"Point\",\n      \"coordinates\": \n        ");
        position(out, g.lon, g.lat, nullptr);
        out.put("    },\n");
    } else {
        out.put("    \"geometry\": null,\n");
    }
    out.put("    \"properties\": {\n      \"id\": \"");
    out.integer(g.id);
    out.put("\",\n      \"title\": ");
    out.put(json_string(g.title));
    out.put(",\n      \"filename\": ");
    out.put(json_string(g.fileName));
    out.put(",\n      \"datetime\": ");
    // The C locale keeps the digits independent of the user's settings. The text carries no zone
    // suffix.
    out.put(json_string(QLocale::c().toString(g.dateTime, QStringLiteral("yyyy-MM-ddThh:mm:ss"))));
    out.put("\n    }\n");
}

} // namespace

void write_geojson_text(TextOut &out, const TrackSelection &selection, const QVector<ExportGeotag> &geotags)
{
    out.reserve(1024 + written_point_count(selection) * 50 + geotags.size() * 400);
    out.put("{\n  \"type\": \"FeatureCollection\",\n  \"features\": [\n");
    bool anyVideo = false;
    for (int b = selection_begin(selection); b < selection_end(selection) && !out.full(); ++b) {
        if (!selection_writes(selection, b))
            continue;
        // The previous feature is closed here, once another video is known to follow it.
        if (anyVideo)
            out.put("   },\n");
        video_feature(out, b);
        anyVideo = true;
    }
    if (anyVideo)
        out.put("   }\n");
    // The last video was closed without a comma, so the one that separates it from the first
    // geotag stands on its own line.
    if (anyVideo && !geotags.isEmpty())
        out.put("   ,\n");
    for (int k = 0; k < geotags.size(); ++k) {
        geotag_feature(out, geotags.at(k));
        out.put(k + 1 < geotags.size() ? "   },\n" : "   }\n");
    }
    out.put("  ]\n}\n");
}

QByteArray make_geojson(const TrackSelection &selection, const QVector<ExportGeotag> &geotags)
{
    TextOut out;
    write_geojson_text(out, selection, geotags);
    return out.take();
}
