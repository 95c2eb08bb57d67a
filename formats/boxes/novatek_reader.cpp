#include "novatek_reader.h"

#include "camera_reader_frame.h"
#include "file_reads.h"
#include "gps_box_video.h"
#include "gps_record_parsers.h"
#include "gps_tag_reader.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QVector>

namespace {

constexpr int kRecordBytes = kGpsBoxRecordBytes;

bool two_digit_year(uint32_t year)
{
    return year >= 11 && year <= 80;
}

// The camera types whose boxes hold no fix of their own but whose videos carry RMC sentences.
bool hands_over(int cameraType, GpsTag *tag)
{
    switch (cameraType) {
    case VANTRUE_N2:
    case BLUESKYSEA_B1M: *tag = e_GPRMC; return true;
    case YEECORE_4K:
    case VANTRUE_X4S:
    case VANTRUE_N4: *tag = e_GNRMC; return true;
    default: return false;
    }
}

} // namespace

GpsPoint read_novatek_fix(QIODevice &file, int64_t boxOffset, int cameraType, int fileDay)
{
    int64_t d = boxOffset + (cameraType == KENWOOD_A510W ? 64 : 16);
    char r[kRecordBytes];
    read_zero_padded(file, d, r, kRecordBytes);
    const uint32_t year = le_u32_at(r, 12);
    if (year <= 1999 && !two_digit_year(year)) {
        // The shifted layout: 16 bytes, the camera's own block, 16 more, then the record.
        d += 32 + (cameraType == CROSSTOURC900 ? 348 : 0);
        read_zero_padded(file, d, r, kRecordBytes);
    }
    return parse_gps_box_record(r, fileDay);
}

void load_gps_data_novatek(ReaderProgress &progress, int cameraType, int n)
{
    DistanceTrail trail;
    const auto readBlock = [&](int i) {
        QVector<int64_t> boxes;
        if (!start_gps_box_video(blocks[i], &boxes))
            return BlockRead::Next;
        GpsTag tag = e_GPRMC;
        if (hands_over(cameraType, &tag)) {
            // The tag reader runs the whole load itself, blocks restored here included.
            load_gps_data_tag(progress, tag, n);
            return BlockRead::Stop;
        }
        const QString path = blocks[i].movieFile.absoluteFilePath();
        QFile file(path);
        // Records are 44 bytes spread over the whole video: a buffered file would read 16 KiB
        // at each of them.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return BlockRead::Next;
        // The day a camera without a date fix leaves 0: the file's own, as the clock showed it.
        const int fileDay = QFileInfo(path).lastModified().date().day();
        trail.append_fixes(
            i, boxes.size(), [&](int k) { return read_novatek_fix(file, boxes[k], cameraType, fileDay); },
            kPointFix);
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, timed_records_run(), readBlock);
}
