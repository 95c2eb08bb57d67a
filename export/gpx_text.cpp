/*
 * Turns points of the shared video table into GPX, all through GpxWriter, which holds the
 * differences between GPX 1.0 and 1.1. The callers choose the videos, the version and the indent:
 * a selection for the viewed text, a list or a run of records for a file. For files of their own,
 * one function pairs videos with paths, and both the path list and the export go through it.
 */
#include "gpx_text.h"

#include "export_services.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "text_out.h"
#include "track_points.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

const char *const kGpx10Namespace = "http://www.topografix.com/GPX/1/0";
const char *const kGpx11Namespace = "http://www.topografix.com/GPX/1/1";
// GPX 1.1 has no speed element; speed goes into Garmin's track-point extension, which
// GPS software widely reads (metres per second, like GPX 1.0's speed).
const char *const kTrackPointExtensionNamespace = "http://www.garmin.com/xmlschemas/TrackPointExtension/v2";
// One km/h is 1/3.6 m/s, so a table speed of 90 is written as 25.0.
constexpr double kKmhToMetresPerSecond = 0.27777777777778;

// Calls must come in the order head, points for as many videos as wanted, finish: head leaves trk
// and trkseg open and finish closes them. All videos therefore share one segment. Calling reserve
// beforehand is optional and only concerns memory.
class GpxWriter : public IndentedLines
{
public:
    GpxWriter(TextOut &text, bool version1, const char *indentUnit)
        : IndentedLines(text, indentUnit), version1_(version1)
    { }

    // The candidates serve only to find the start time in the track's name; the points are written
    // by later calls and may come from fewer videos.
    void head(const QVector<int> &startCandidates)
    {
        out.put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
        out.put("<gpx xmlns=\"");
        out.put(version1_ ? kGpx10Namespace : kGpx11Namespace);
        out.put(version1_ ? "\" version=\"1.0\"" : "\" version=\"1.1\"");
        out.put(" creator=\"");
        out.put(xml_text(appTitle));
        out.put('"');
        if (!version1_) {
            out.put(" xmlns:gpxtpx=\"");
            out.put(kTrackPointExtensionNamespace);
            out.put('"');
        }
        out.put(">\n");
        // The title goes through xml_text, as a character such as & would otherwise break the
        // document.
        const QByteArray produced = xml_text(
            QStringLiteral("Produced by %1 version %2").arg(appTitle, QLatin1String(programVersion)));
        if (version1_) {
            // GPX 1.0 has no metadata element; its file name sits in the root.
            line(1, "<name>" + produced + "</name>");
        } else {
            line(1, "<metadata>");
            line(2, "<name>" + produced + "</name>");
            line(1, "</metadata>");
        }
        line(1, "<trk>");
        indent(2);
        out.put("<name>Track Start Time: ");
        const int32_t start = start_time(startCandidates);
        if (known_time(start))
            out.utc(start);
        else
            out.put("unknown");
        out.put("</name>\n");
        line(2, "<trkseg>");
    }

    // Room for the text of that many points (a little more than one takes).
    void reserve(long long points) { out.reserve(1024 + points * (version1_ ? 165 : 310)); }

    // Points from..to-1 of the video (clamped to its points).
    void points(int b, int from = 0, int to = kMaxPoints)
    {
        const MovieBlock &m = blocks[b];
        // The end is exclusive: a video of 500 points with to = 200 gives indices up to 199, while
        // the default leaves the point count as the limit. A negative from starts at 0.
        const int n = qMin(point_count(b), to);
        for (int i = qMax(0, from); i < n && !out.full(); ++i) {
            if (!valid_point(m, i))
                continue;
            indent(3);
            out.put("<trkpt lat=\"");
            out.fixed(m.lat[i], 7);
            out.put("\" lon=\"");
            out.fixed(m.lon[i], 7);
            out.put("\">\n");
            // A video without altitude gets an elevation of 0.0 at its points, whereas a single
            // altitude that is not finite drops the element for that point.
            const double ele = m.hasAlt ? m.alt[i] : 0.0;
            if (std::isfinite(ele)) {
                indent(4);
                out.put("<ele>");
                out.fixed(ele, 1);
                out.put("</ele>\n");
            }
            // A point without a known time keeps its position and merely lacks the element. The
            // GPX schemas fix the order of children, so ele comes before time, and speed or
            // extensions after both.
            if (known_time(m.time[i])) {
                indent(4);
                out.put("<time>");
                out.utc(m.time[i]);
                out.put("</time>\n");
            }
            const double speed = m.speed[i] * kKmhToMetresPerSecond;
            if (std::isfinite(speed)) {
                if (version1_) {
                    indent(4);
                    out.put("<speed>");
                    out.fixed(speed, 1);
                    out.put("</speed>\n");
                } else {
                    line(4, "<extensions>");
                    line(5, "<gpxtpx:TrackPointExtension>");
                    indent(6);
                    out.put("<gpxtpx:speed>");
                    out.fixed(speed, 1);
                    out.put("</gpxtpx:speed>\n");
                    line(5, "</gpxtpx:TrackPointExtension>");
                    line(4, "</extensions>");
                }
            }
            line(3, "</trkpt>");
        }
    }

    void finish()
    {
        line(2, "</trkseg>");
        line(1, "</trk>");
        out.put("</gpx>\n");
    }

private:
    // The first known time of the first video with points: a video without points has no
    // time to give, and an unknown time would read as a date in 2106.
    static int32_t start_time(const QVector<int> &videos)
    {
        // The first video that has points decides alone. If videos 0 and 1 have none and video 2
        // has points but no known time, the result is -1 even when video 3 has times.
        for (const int b : videos) {
            const int n = point_count(b);
            if (n == 0)
                continue;
            for (int i = 0; i < n; ++i)
                if (known_time(blocks[b].time[i]))
                    return blocks[b].time[i];
            return -1;
        }
        return -1;
    }


    // True for GPX 1.0, false for 1.1; it selects the namespace, the place of the file name, the
    // speed element and the size estimate.
    bool version1_;
};

} // namespace

void write_gpx_text(TextOut &out, const TrackSelection &selection, bool version1)
{
    // The track starts with the range's first video, written or not.
    QVector<int> range;
    for (int b = selection_begin(selection); b < selection_end(selection); ++b)
        range.append(b);
    GpxWriter writer(out, version1, "  ");
    writer.reserve(written_point_count(selection));
    writer.head(range);
    // Once the output reports full, the remaining videos are skipped, but the closing tags are
    // still requested.
    for (const int b : range)
        if (selection_writes(selection, b) && !out.full())
            writer.points(b);
    writer.finish();
}

QByteArray make_gpx(const TrackSelection &selection, bool version1)
{
    TextOut out;
    write_gpx_text(out, selection, version1);
    return out.take();
}

void write_gpx_file_text(TextOut &out, const QVector<int> &videos)
{
    GpxWriter writer(out, false, "\t");
    // Counts every point, valid or not, so the estimate may be higher than what is written.
    long long points = 0;
    for (const int b : videos)
        points += point_count(b);
    writer.reserve(points);
    writer.head(videos);
    for (const int b : videos)
        writer.points(b);
    writer.finish();
}

QByteArray make_gpx_file(const QVector<int> &videos)
{
    TextOut out;
    write_gpx_file_text(out, videos);
    return out.take();
}

bool write_gpx_file(const QString &path, int firstRecord, int firstPoint, int lastRecord, int endPoint)
{
    QVector<int> videos;
    // The record range is cut to the loaded videos, so a negative first or a too large last record
    // is harmless to the table access.
    for (int b = qMax(0, firstRecord); b <= lastRecord && b < nBlocks && b < kMaxBlocks; ++b)
        if (blocks[b].enabled)
            videos.append(b);
    // The start time comes from the list's first video with points, searched from its beginning,
    // even if firstPoint lies later.
    return save_export_file(path, [&](TextOut &out) {
        GpxWriter writer(out, false, "\t");
        writer.head(videos);
        // With records 2 to 4, video 2 starts at firstPoint, video 3 is whole and video 4 stops
        // before endPoint. When both records are the same, both limits apply to that video.
        for (const int b : videos)
            writer.points(b, b == firstRecord ? firstPoint : 0, b == lastRecord ? endPoint : kMaxPoints);
        writer.finish();
    });
}

QString per_video_gpx_name(const QString &videoFileName)
{
    // Only the last dot counts: "a.b.mp4" gives "a.b.gpx". A dot at the very start is not taken as
    // an extension, so ".mp4" gives ".mp4.gpx" rather than a bare ".gpx".
    const int dot = videoFileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return videoFileName + QStringLiteral(".gpx");
    return videoFileName.left(dot) + QStringLiteral(".gpx");
}

namespace {

struct PerVideoFile {
    int block;
    QString path;
};

// Decides which files a per-video export consists of, so that a list of paths made beforehand and
// the export itself agree for the same arguments.
QVector<PerVideoFile> per_video_files(const QString &folder, const TrackSelection &selection,
                                      const QString &combinedPath)
{
    // Both sides are compared as absolute paths, so a relative and an absolute spelling of the
    // same file match. An empty combined path switches the comparison off.
    const QString combined = combinedPath.isEmpty() ? QString() : QFileInfo(combinedPath).absoluteFilePath();
    QVector<PerVideoFile> files;
    for (int b = selection_begin(selection); b < selection_end(selection); ++b) {
        if (!selection_writes(selection, b))
            continue;
        const QString path = folder + QDir::separator() + per_video_gpx_name(blocks[b].movieFile.fileName());
        if (!combined.isEmpty() && QFileInfo(path).absoluteFilePath() == combined)
            continue;
        files.append({b, path});
    }
    return files;
}

} // namespace

QStringList per_video_gpx_paths(const QString &folder, const TrackSelection &selection, const QString &combinedPath)
{
    QStringList paths;
    for (const PerVideoFile &f : per_video_files(folder, selection, combinedPath))
        paths << f.path;
    return paths;
}

bool export_gpx_per_video(const QString &folder, const TrackSelection &selection, QString *failedPath,
                          const QString &combinedPath)
{
    for (const PerVideoFile &f : per_video_files(folder, selection, combinedPath)) {
        // The braces make a list of one video, so each file's start time comes from its own video.
        // failedPath may be null and is left untouched when all succeed.
        if (!save_export_file(f.path, [&f](TextOut &out) { write_gpx_file_text(out, {f.block}); })) {
            if (failedPath)
                *failedPath = f.path;
            return false;
        }
    }
    return true;
}
