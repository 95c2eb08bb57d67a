#include "front_rear_gps_boxes.h"

#include "camera_reader_frame.h"
#include "file_reads.h"
#include "gps_box_video.h"
#include "gps_record_parsers.h"
#include "gps_tag_reader.h"
#include "mp4_gps_tables.h"
#include "shared_tables.h"

#include <QDateTime>
#include <QFile>
#include <QVector>

namespace {

constexpr int kRecordAfterBox = 16; // size, "free", "GPS ", layout word
constexpr int kLayoutWordAfterBox = 12;
// An alternative-layout record follows a 16-byte prefix, the long prefix when there is one,
// and 16 more bytes.
constexpr int kAlternativeRecordAfterRecord = 32;

bool two_digit_year(uint32_t year)
{
    return year >= 11 && year <= 80;
}

} // namespace

GpsPoint read_gps_box_fix(QIODevice &file, int64_t boxOffset, int skip, int fileDay)
{
    int64_t at = boxOffset + kRecordAfterBox;
    char r[kGpsBoxRecordBytes];
    read_zero_padded(file, at, r, kGpsBoxRecordBytes);
    if (!two_digit_year(le_u32_at(r, 12))) {
        at += kAlternativeRecordAfterRecord + skip;
        read_zero_padded(file, at, r, kGpsBoxRecordBytes);
    }
    GpsPoint fix = parse_gps_box_record(r, fileDay, true);
    // This camera's positions are the floats it stores, not the degrees worked out from them.
    fix.lat = single_precision(fix.lat);
    fix.lon = single_precision(fix.lon);
    return fix;
}

bool probe_mp4_gps_boxes()
{
    const QString path = blocks[qBound(0, int(probe_index), kMaxBlocks - 1)].movieFile.absoluteFilePath();
    if (!path.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive))
        return false;
    QVector<int64_t> list;
    return index_mp4_gps_boxes(path, list, true) != 0;
}

void load_gps_data_gps_boxes(ReaderProgress &progress, int n)
{
    DistanceTrail trail;
    // 0 until a first box with the long-prefix word is seen, then for the rest of the run.
    int skip = 0;
    // A first box that says the camera keeps RMC text: the tag reader reads the whole load,
    // after this run has ended, in a run of its own.
    bool rmcText = false;
    const auto readBlock = [&](int i) {
        QVector<int64_t> boxes;
        if (!start_gps_box_video(blocks[i], &boxes))
            return BlockRead::Next;
        const QString path = blocks[i].movieFile.absoluteFilePath();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return BlockRead::Next;
        uint32_t layout = 0;
        if (!read_le32(file, boxes[0] + kLayoutWordAfterBox, &layout))
            layout = 0;
        if (layout == kGpsBoxLayoutRmcText) {
            rmcText = true;
            return BlockRead::Stop;
        }
        if (layout == kGpsBoxLayoutLongPrefix)
            skip = kGpsBoxLongPrefixBytes;
        // The day a record without one leaves 0: the file's own, as the clock showed it.
        const int fileDay = QFileInfo(path).lastModified().date().day();
        trail.append_fixes(
            i, boxes.size(), [&](int k) { return read_gps_box_fix(file, boxes[k], skip, fileDay); }, kPointFix);
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, timed_records_run(), readBlock);
    if (rmcText)
        load_gps_data_tag(progress, e_GPRMC, n);
}
