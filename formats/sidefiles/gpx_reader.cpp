#include "gpx_reader.h"

#include "finite_number.h"

#include "folder_listing.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "side_file_names.h"
#include "side_track.h"
#include "side_xml.h"
#include "unreadable_side_file.h"

#include <QFile>

namespace {

// Reads the track point whose start is current, up to its end, and adds its fix.
void read_track_point(SideXmlStream &xml, SideTrack &track)
{
    GpsPoint fix;
    fix.lat = leading_decimal(xml.attribute(QStringLiteral("lat")));
    fix.lon = leading_decimal(xml.attribute(QStringLiteral("lon")));
    bool hasTime = false;
    bool hasSpeed = false;
    bool hasEle = false;
    const int pointDepth = xml.depth();
    while (xml.next()) {
        if (xml.node() == SideXmlStream::Node::End && xml.depth() == pointDepth)
            break;
        if (xml.node() != SideXmlStream::Node::Start || xml.depth() != pointDepth + 1)
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("time")) {
            // A time that cannot be read is kept as 0, which the post-processing marks bad.
            int32_t seconds = 0;
            if (!xml_time_to_utc_seconds(xml.read_element_text(), &seconds))
                seconds = 0;
            fix.time = seconds;
            hasTime = true;
        } else if (name == QLatin1String("speed")) {
            fix.speed = finite_or_zero(float(leading_decimal(xml.read_element_text()) * 3.6));
            hasSpeed = true;
        } else if (name == QLatin1String("ele")) {
            fix.alt = leading_decimal(xml.read_element_text());
            hasEle = true;
        }
    }
    if (xml.failed() || !hasTime)
        return;
    // "ele" is the altitude itself: no geoid correction is added to it.
    fix.geoidCorrection = 0.0;
    track.add(fix, hasEle ? kCarriesAlt : kCarriesNothing,
              hasSpeed ? SideTrack::Speed::FromFile : SideTrack::Speed::FromFixes);
}

} // namespace

bool read_gpx(QIODevice &device, SideTrack &track, bool *emptyName)
{
    *emptyName = false;
    SideXmlStream xml(device);
    int trackDepth = 0;        // depth of the outermost open "trk"; 0 outside every track
    bool atTrackStart = false; // the next node is the first child of a "trk"
    while (xml.next()) {
        const SideXmlStream::Node node = xml.node();
        if (atTrackStart) {
            atTrackStart = false;
            if (node == SideXmlStream::Node::Start && xml.name() == QLatin1String("name")) {
                bool complete = false;
                if (xml.read_element_text(&complete).isEmpty() && complete)
                    *emptyName = true;
                continue;
            }
        }
        if (node == SideXmlStream::Node::End) {
            if (xml.depth() == trackDepth)
                trackDepth = 0;
            continue;
        }
        if (node != SideXmlStream::Node::Start)
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("trk")) {
            if (trackDepth == 0)
                trackDepth = xml.depth();
            atTrackStart = true;
        } else if (trackDepth != 0 && name == QLatin1String("trkpt")) {
            read_track_point(xml, track);
        }
    }
    return !xml.failed();
}

int load_gpx(ReaderProgress &progress, const QDir &folder, int count)
{
    if (count <= 0)
        return 1;
    count = qMin(count, kMaxBlocks);
    progress.begin(count);
    const FolderListingScope listedOnce; // each folder is listed once per call
    LastStoredFix last;
    bool warned = false;
    int result = 1;
    for (int i = 0; i < count; ++i) {
        MovieBlock &block = blocks[i];
        const QString path = existing_file_in(
            folder, replace_extension(block.movieFile.fileName(), QStringLiteral(".gpx")));
        QFile file(path);
        SideTrack track(last);
        bool emptyName = false;
        if (path.isEmpty()) {
            result = 0;
            break;
        }
        const bool wellFormed = file.open(QIODevice::ReadOnly) && read_gpx(file, track, &emptyName);
        // Nothing of a damaged file is kept, and it is named as one that gives no fix.
        note_side_file_outcome(block, file, wellFormed ? track.fixes_read() : 0);
        // A damaged file costs its own video only: the later videos' files are still read.
        if (!wellFormed) {
            result = 0;
            continue;
        }
        file.close();
        if (!reader_next_video(progress, i, count))
            break;
        // An empty name is valid GPX: it is reported once, and its points are kept.
        if (emptyName && !warned) {
            progress.warning(QStringLiteral("Error"), QStringLiteral("Name is empty."));
            warned = true;
        }
        track.store(block);
        last = track.last();
    }
    progress.end();
    return result;
}
