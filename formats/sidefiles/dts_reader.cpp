#include "dts_reader.h"

#include "finite_number.h"

#include "folder_listing.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "side_file_names.h"
#include "side_track.h"
#include "side_xml.h"
#include "unreadable_side_file.h"

#include <QFile>
#include <QLoggingCategory>

#include <cmath>
#include <limits>

namespace {

// Positions are private: they reach the log only when this category is switched on.
Q_LOGGING_CATEGORY(lcDts, "korvane.dts", QtInfoMsg)

// "33.5S", "N33.5": a letter of the negative hemisphere negates; letters of either are
// removed first (upper case only: "33.5s" is no number and gives 0).
double hemisphere_value(QString text, QChar positive, QChar negative)
{
    if (text.contains(positive))
        return number_or_zero(text.remove(positive));
    if (text.contains(negative))
        return -number_or_zero(text.remove(negative));
    return number_or_zero(text);
}

int32_t whole_count(double value)
{
    if (!(value > double(std::numeric_limits<int32_t>::min()) && value < double(std::numeric_limits<int32_t>::max())))
        return 0;
    return int32_t(std::trunc(value));
}

void read_segment(const SideXmlStream &xml, SideTrack &track)
{
    const auto attr = [&xml](const char *name) { return xml.attribute(QLatin1String(name)); };
    const auto has = [&xml](const char *name) { return xml.has_attribute(QLatin1String(name)); };
    GpsPoint fix;
    int32_t seconds = 0;
    if (!xml_time_to_utc_seconds(attr("date") + QLatin1Char('T') + attr("time"), &seconds))
        return; // a fix without a time of its own would be given a made-up one later
    fix.time = seconds;
    fix.lat = hemisphere_value(attr("lat"), QLatin1Char('N'), QLatin1Char('S'));
    fix.lon = hemisphere_value(attr("lon"), QLatin1Char('E'), QLatin1Char('W'));
    fix.alt = number_or_zero(attr("alt"));
    fix.geoidCorrection = 0.0;
    fix.speed = finite_or_zero(float(number_or_zero(attr("spd")) * 3.6));
    fix.hdop = float_or_zero(attr("hdop"));
    fix.sats = whole_count(number_or_zero(attr("sats")));
    fix.gforceX = float_or_zero(attr("accx"));
    fix.gforceY = float_or_zero(attr("accy"));
    fix.gforceZ = float_or_zero(attr("accz"));
    unsigned carries = kCarriesNothing;
    if (has("alt"))
        carries |= kCarriesAlt;
    if (has("sats"))
        carries |= kCarriesSats;
    if (has("hdop"))
        carries |= kCarriesHdop;
    if (has("accx"))
        carries |= kCarriesGforce;
    if (track.add(fix, carries, SideTrack::Speed::FromFile))
        qCDebug(lcDts).nospace() << "DTS point " << fix.time << ' ' << fix.lat << ' ' << fix.lon << ' ' << fix.speed;
}

} // namespace

DtsContent read_dts(QIODevice &device, SideTrack &track)
{
    SideXmlStream xml(device);
    enum class Stage { BeforeTrip, TripStart, InTrip, InSegments, InPoints, Done };
    Stage stage = Stage::BeforeTrip;
    bool tripFound = false;
    bool emptyName = false;
    int tripDepth = 0;
    int segmentsDepth = 0;
    int pointDepth = 0; // depth of the first "segment"; its siblings are the further fixes
    while (xml.next()) {
        const SideXmlStream::Node node = xml.node();
        if (stage == Stage::TripStart) {
            stage = Stage::InTrip;
            if (node == SideXmlStream::Node::Start && xml.name() == QLatin1String("name")) {
                bool complete = false;
                emptyName = xml.read_element_text(&complete).isEmpty() && complete;
                continue;
            }
        }
        if (node == SideXmlStream::Node::End) {
            // The end of the points' parent ends the points; that of the list or the trip
            // ends them too (then there were none).
            if ((stage == Stage::InPoints && xml.depth() == pointDepth - 1)
                || (stage == Stage::InSegments && xml.depth() == segmentsDepth)
                || (stage != Stage::BeforeTrip && stage != Stage::Done && xml.depth() == tripDepth))
                stage = Stage::Done;
            continue;
        }
        if (node != SideXmlStream::Node::Start)
            continue;
        const QStringRef name = xml.name();
        switch (stage) {
        case Stage::BeforeTrip:
            if (name == QLatin1String("trip")) {
                tripFound = true;
                tripDepth = xml.depth();
                stage = Stage::TripStart;
            }
            break;
        case Stage::InTrip:
            if (name == QLatin1String("segments")) {
                segmentsDepth = xml.depth();
                stage = Stage::InSegments;
            }
            break;
        case Stage::InSegments:
            if (name == QLatin1String("segment")) {
                pointDepth = xml.depth();
                stage = Stage::InPoints;
                if (!emptyName)
                    read_segment(xml, track);
            }
            break;
        case Stage::InPoints:
            if (xml.depth() == pointDepth && !emptyName)
                read_segment(xml, track);
            break;
        case Stage::TripStart:
        case Stage::Done: break;
        }
    }
    if (xml.failed())
        return DtsContent::Damaged;
    if (!tripFound)
        return DtsContent::NoTrip;
    return emptyName ? DtsContent::EmptyName : DtsContent::Trip;
}

bool load_dts(ReaderProgress &progress, const QDir &folder, int count)
{
    if (count <= 0)
        return true;
    count = qMin(count, kMaxBlocks);
    progress.begin(count);
    const FolderListingScope listedOnce; // each folder is listed once per call
    LastStoredFix last;
    bool result = true;
    for (int i = 0; i < count; ++i) {
        MovieBlock &block = blocks[i];
        const QString name = replace_extension(block.movieFile.fileName(), QStringLiteral(".dts"));
        QString path = existing_file_in(folder, name);
        // A front video "…F.MP4" may share the trip file of its pair, named without the "F";
        // only the file name loses it, never a folder on the way.
        if (path.isEmpty())
            path = existing_file_in(folder, QString(name).remove(QLatin1Char('F')));
        if (path.isEmpty()) {
            result = false;
            break;
        }
        QFile file(path);
        SideTrack track(last);
        const DtsContent content = !file.open(QIODevice::ReadOnly) ? DtsContent::Damaged : read_dts(file, track);
        // Nothing of a damaged file is kept, and it is named as one that gives no fix. A trip
        // with an empty name is told by its own warning.
        if (content != DtsContent::EmptyName)
            note_side_file_outcome(block, file, content == DtsContent::Damaged ? 0 : track.fixes_read());
        // A damaged file costs its own video only: the later videos' files are still read.
        if (content == DtsContent::Damaged) {
            result = false;
            continue;
        }
        file.close();
        if (!reader_next_video(progress, i, count))
            break;
        if (content == DtsContent::EmptyName) {
            progress.warning(QStringLiteral("Error"), QStringLiteral("Name is empty."));
            break;
        }
        track.store(block);
        last = track.last();
    }
    progress.end();
    return result;
}
