#include "gps_tag_reader.h"

#include "byte_search.h"
#include "camera_reader_frame.h"
#include "finite_number.h"
#include "gps_points.h"
#include "mp4_gps_tables.h"
#include "nmea_sentences.h"
#include "shared_tables.h"
#include "subtitle_extraction.h"

#include <QFile>
#include <QRegularExpression>

#include <vector>

namespace {

struct TagForm {
    QByteArray text; // what the whole-file search looks for; it also places the windows
    int window;      // bytes read at each record
};

TagForm tag_form(GpsTag tag)
{
    switch (tag) {
    case e_GPRMC: return {"GPRMC", 200};
    case e_GNRMC: return {"GNRMC", 90};
    case e_CarDV: return {"CarDV,", 200};
    case e_IonAdventure: return {"iON Adventure,", 200};
    }
    return {"GPRMC", 200};
}

// Subtitle packet positions are those of the packets; the text starts this far in.
constexpr int64_t kPacketWindowBase = 34;
// The first box-table record must hold the tag's text within this many bytes of its start
// for the table's windows to be placed by it.
constexpr int64_t kBoxTagSearchLimit = 256;

// A camera line: 1-6 date and time, 7 latitude, 8 N|S, 9 longitude, 10 E|W, 11 speed (km/h),
// 12 not used, 13 altitude (m), 14-16 G-forces.
const QRegularExpression &camera_line_pattern(GpsTag tag)
{
    static const QString body = QStringLiteral(
        "(\\d\\d\\d\\d)/(\\d\\d)/(\\d\\d),(\\d\\d):(\\d\\d):(\\d\\d),([-+]?[0-9]*\\.?[0-9]+),"
        "([N|S]),([-+]?[0-9]*\\.?[0-9]+),([E|W]),([-+]?[0-9]*\\.?[0-9]+),\\s*([-+]?[0-9]*\\.?"
        "[0-9]+),\\s*([-+]?[0-9]*\\.?[0-9]+),([-+]?[0-9]*\\.?[0-9]+),([-+]?[0-9]*\\.?[0-9]+),"
        "([-+]?[0-9]*\\.?[0-9]+)");
    const auto make = [](const QString &prefix) {
        QRegularExpression re(prefix + body, QRegularExpression::DotMatchesEverythingOption);
        re.optimize();
        return re;
    };
    static const QRegularExpression carDv = make(QStringLiteral("CarDV,"));
    static const QRegularExpression ion = make(QStringLiteral("iON Adventure,"));
    return tag == e_IonAdventure ? ion : carDv;
}

// What one video's reading keeps from record to record. Nothing runs on into the next video:
// a block's cache holds what its video alone gives.
struct TagVideoState {
    int32_t lastKeptRmcTime = 0;
    bool wholeFileSearched = false;
};

// Where a video's records lie: record k's window starts at offsets[k] + base.
struct RecordList {
    std::vector<uint64_t> offsets = std::vector<uint64_t>(kMaxGatheredRecords);
    int count = 0;
    int64_t base = 0;
};

RecordList find_records(const QFileInfo &video, const TagForm &form, const SubtitlePacketLister &listPackets,
                        TagVideoState &state)
{
    const QString path = video.absoluteFilePath();
    RecordList r;
    r.count = read_gps_box_table(path, r.offsets.data(), kMaxGatheredRecords);
    if (r.count > 0) {
        const uint64_t first = r.offsets[0];
        const uint64_t tagAt = find_string_in_file(path, int64_t(first), kFromStart, form.text, kBoxTagSearchLimit);
        // Without the text at or after the first record's start no window can be placed:
        // a base formed from "not found" would aim every window before its record.
        if (tagAt != 0 && tagAt >= first)
            r.base = int64_t(tagAt - first) - form.text.size();
        else
            r.count = 0;
    }
    if (r.count <= 0 && listPackets) {
        r.count = qBound(0, listPackets(video, r.offsets.data()), kMaxGatheredRecords);
        r.base = kPacketWindowBase;
    }
    if (r.count <= 0) {
        r.count = int(
            find_all_strings_in_file(path, 0, kFromStart, form.text, r.offsets.data(), kMaxGatheredRecords));
        r.base = 0;
        if (r.count > 0)
            state.wholeFileSearched = true;
    }
    return r;
}

// The text of one record's window: at most window - 1 bytes as far as the file goes, LF and
// NUL read as blanks, ending before the first CR.
QString window_text(QFile &file, int64_t start, int window)
{
    if (start < 0 || !file.seek(start))
        return QString();
    QByteArray bytes = file.read(window - 1);
    bytes.replace('\n', ' ');
    bytes.replace('\0', ' ');
    const int cr = bytes.indexOf('\r');
    if (cr >= 0)
        bytes.truncate(cr);
    return QString::fromLatin1(bytes);
}

// RMC sentences of one record; returns the points now stored. Records closer together than
// the window, ended by LF alone, show the next records' sentences too: only sentences later
// than the last kept one are new, so no fix is stored twice (nor a repeated second).
int add_rmc_points(const QString &text, EmbeddedRmc rmcForm, MovieBlock &block, int points, TagVideoState &state)
{
    for (const RmcFix &fix : embedded_rmc_fixes(text, rmcForm)) {
        if (fix.time <= state.lastKeptRmcTime)
            continue;
        if (!write_point(block, points, fix_point(fix.time, fix.lat, fix.lon, knots_to_kmh(fix.knots)), kPointFix))
            break;
        ++points;
        state.lastKeptRmcTime = fix.time;
    }
    return points;
}

// The record's own camera line: the window's first. Lines after it belong to the records
// that follow, which have windows of their own.
int add_camera_line_points(const QString &text, GpsTag tag, MovieBlock &block, int points)
{
    const QRegularExpressionMatch m = camera_line_pattern(tag).match(text);
    if (m.hasMatch() && room_for_point(block, points)) {
        GpsPoint p;
        p.time = camera_fix_time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                 m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), true);
        const double lat = number_or_zero(m.captured(7));
        const double lon = number_or_zero(m.captured(9));
        p.lat = m.captured(8) == QLatin1String("S") ? -lat : lat;
        p.lon = m.captured(10) == QLatin1String("W") ? -lon : lon;
        p.speed = float_or_zero(m.captured(11));
        p.alt = number_or_zero(m.captured(13));
        p.gforceX = float_or_zero(m.captured(14));
        p.gforceY = float_or_zero(m.captured(15));
        p.gforceZ = float_or_zero(m.captured(16));
        write_point(block, points++, p, kPointFix | kPointAlt | kPointGforce);
        block.hasAlt = true;
        block.hasGforce = true;
    }
    return points;
}

// Cuts the block at its first point whose time is earlier than its predecessor's.
void cut_at_first_step_back(MovieBlock &block)
{
    for (int k = 1; k < qMin(block.nPoints, kMaxPoints); ++k) {
        if (block.time[k] < block.time[k - 1]) {
            block.nPoints = k;
            return;
        }
    }
}

void read_tag_block(int index, GpsTag tag, const SubtitlePacketLister &listPackets)
{
    TagVideoState state;
    MovieBlock &block = blocks[index];
    QFile file(block.movieFile.absoluteFilePath());
    // A video that cannot be opened keeps what it had; the next one is still read.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    const TagForm form = tag_form(tag);
    const RecordList records = find_records(block.movieFile, form, listPackets, state);
    int points = 0;
    for (int k = 0; k < records.count && !block.cutAtMaxPoints; ++k) {
        const int64_t start = int64_t(records.offsets[size_t(k)]) + records.base;
        const QString text = window_text(file, start, form.window);
        if (text.isEmpty())
            continue;
        if (tag == e_GPRMC || tag == e_GNRMC)
            points = add_rmc_points(text, tag == e_GPRMC ? EmbeddedRmc::GP : EmbeddedRmc::GN, block, points, state);
        else
            points = add_camera_line_points(text, tag, block, points);
    }
    // A video without a record keeps what an earlier reader gave it.
    if (points > 0) {
        block.nPoints = points;
        // Sentences found by the whole-file search may come from anywhere in the file.
        if (tag == e_GNRMC || state.wholeFileSearched)
            cut_at_first_step_back(block);
    }
}

int list_pndm_packets(const QFileInfo &video, uint64_t *positions)
{
    std::vector<double> times(kMaxGatheredRecords);
    return dump_subtitle_packets(video, positions, times.data());
}

} // namespace

bool load_gps_data_tag(ReaderProgress &progress, GpsTag tag, int n)
{
    return load_gps_data_tag(progress, tag, n, list_pndm_packets);
}

bool load_gps_data_tag(ReaderProgress &progress, GpsTag tag, int n, const SubtitlePacketLister &listPackets)
{
    run_camera_reader(progress, n, CameraReaderRun(), [&](int block) {
        read_tag_block(block, tag, listPackets);
        return BlockRead::Next;
    });
    // A video whose fixes overlap the previous one's stores only those later than the last fix
    // kept before it; trimmed after the cache writes, as are the blocks restored from them.
    if (tag == e_GPRMC || tag == e_GNRMC)
        drop_repeats_of_earlier_videos(n, [](int32_t time, int32_t lastKept) { return time <= lastKept; });
    return true;
}
