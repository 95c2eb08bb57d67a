/*
 * Tests the probe video for marks that tell cameras apart, with each probe looking up the path and
 * searching the file anew. Several probes first find an anchor text or box, then check bytes at a
 * fixed distance from it, so that a chance match of a short text is not enough. The searches
 * return a file offset in which 0 means not found. No state is kept between calls.
 */
#include "box_probes.h"

#include "byte_search.h"
#include "file_reads.h"
#include "junk_idit_readers.h"
#include "mp4_gps_tables.h"
#include "mp4_source.h"
#include "static_tables.h"
#include "text_probes.h"

#include <QFile>
#include <QFileInfo>
#include <QVector>

namespace {

constexpr int64_t kIditModelOffset = 46; // from the end of the "IDIT" type
constexpr int64_t kPndmWindow = 10000000;
constexpr int64_t kDodTailBytes = 6000;
constexpr int64_t k70maiWindow = 30000000;
constexpr int k70maiEntries = 5;
constexpr int64_t k70maiFirstNumber = 12;
constexpr int64_t k70maiEntryBytes = 36;
constexpr uint32_t kPapagoRecordWord = 100;
constexpr int64_t kMiofiveWindow = 1000000;
constexpr uint64_t kGoProNameLimit = 100000;

// Names and opens the caller's QFile, which stays open for the reads that follow and closes when
// it leaves the caller's scope. An empty path is refused before any open is tried.
bool open_probe_video(QFile &file)
{
    file.setFileName(probe_video_path());
    return !file.fileName().isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

} // namespace

bool probe_vdo_junk(MainWindow *, uint64_t &junkOffset)
{
    const QString path = probe_video_path();
    // The case-sensitive name test comes first, so a file without "VDO_" is never searched. Both
    // ways of failing leave 0 in junkOffset, which the return value relies on.
    junkOffset = QFileInfo(path).fileName().contains(QLatin1String("VDO_")) ? find_dc20_junk_box(path) : 0;
    return junkOffset != 0;
}

int probe_idit_box()
{
    const uint64_t payload = find_idit_box(probe_video_path());
    QFile file;
    if (payload == 0 || !open_probe_video(file))
        return UNKNOW;
    char model[2];
    // For a payload at 1000 this reads bytes 1046 and 1047.
    if (!read_exact(file, int64_t(payload) + kIditModelOffset, model, 2))
        return UNKNOW;
    return model[0] == 'T' && model[1] == 'T' ? LAMAX_S9 : IDIT20_OTHERS;
}

bool probe_pndm(MainWindow *)
{
    const QString path = probe_video_path();
    // The length 8 is passed because the text holds zero bytes; without it the array would end
    // after "PNDM" and match far more files.
    return !path.isEmpty()
           && find_bytes_in_file_window(path, 0, kFromStart, QByteArray("PNDM\0\0\0\0", 8), kPndmWindow) != 0;
}

int probe_dod(MainWindow *)
{
    const QString path = probe_video_path();
    if (!path.endsWith(QLatin1String(".mov"), Qt::CaseInsensitive))
        return UNKNOW;
    QVector<int64_t> boxes;
    if (index_mp4_gps_boxes(path, boxes, true) < 1)
        return UNKNOW;
    // The GPS boxes have already been found here, so the text only chooses between two cameras and
    // its absence is still a match.
    return find_string_in_file(path, kDodTailBytes, kFromEnd, QByteArray("DOD-IX"), uint64_t(kDodTailBytes)) != 0
               ? DOD_RC500S
               : AKASO;
}

bool probe_70mai_gps_box(MainWindow *)
{
    const QString path = probe_video_path();
    if (path.isEmpty())
        return false;
    const uint64_t at = find_bytes_in_file_window(path, k70maiWindow, kFromEnd, QByteArray("GPS "), k70maiWindow);
    QFile file;
    if (at == 0 || !open_probe_video(file))
        return false;
    // One read covers all five numbers: 36 × 4 + 1 = 145 bytes, with the numbers at 0, 36, 72, 108
    // and 144. The last entry is needed only up to its first byte.
    QByteArray entries(int(k70maiEntryBytes * (k70maiEntries - 1) + 1), '\0');
    if (!read_exact(file, int64_t(at) + k70maiFirstNumber, entries.data(), entries.size()))
        return false;
    for (int k = 0; k < k70maiEntries; ++k)
        if (uchar(entries.at(int(k70maiEntryBytes) * k)) != k)
            return false;
    return true;
}

bool probe_papago(MainWindow *)
{
    const QString path = probe_video_path();
    uint64_t first = 0;
    QFile file;
    // A capacity of 1 is enough, since only the first listed offset is looked at and first has
    // room for just one.
    if (path.isEmpty() || read_gps_index_tail(path, &first, 1) < 1 || !open_probe_video(file))
        return false;
    uint32_t word = 0;
    return read_le32(file, int64_t(first) + 12, &word) && word == kPapagoRecordWord;
}

bool probe_hero_marker(MainWindow *window)
{
    // The two text searches come first; the track index is opened only when neither name is found.
    if (probe_string_in_file(window, "HERO", kGoProNameLimit)
        || probe_string_in_file(window, "GoPro", kGoProNameLimit))
        return true;
    const QString path = probe_video_path();
    if (path.isEmpty())
        return false;
    std::unique_ptr<Mp4Source> telemetry = open_mp4_source(path, mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    return mp4_payload_count(telemetry.get()) > 0;
}

bool probe_miofive_gps_box(MainWindow *)
{
    const QString path = probe_video_path();
    if (path.isEmpty())
        return false;
    // The array has no terminating zero, so sizeof gives exactly the 8 bytes to match, including
    // the two zeros at the end.
    static const char marker[] = {'\x01', '\xF0', 'g', 'p', 's', ' ', '\0', '\0'};
    const uint64_t at = find_bytes_in_file_window(path, 0, kFromStart, QByteArray(marker, sizeof marker),
                                                  kMiofiveWindow);
    QFile file;
    uint32_t count = 0;
    // The count starts two bytes after the 8-byte marker ends, hence + 10.
    if (at == 0 || !open_probe_video(file) || !read_be32(file, int64_t(at) + 10, &count))
        return false;
    // With the marker at 1000 and a count of 3, the four bytes are read at 1000 + 18 + 24 = 1042.
    // What lies between is not examined.
    char skip[4];
    // The count is the camera's, unchecked: 8 × count stays far inside 64 bits, and a count
    // that points past the end of the file is a short read.
    return read_exact(file, int64_t(at) + 18 + 8 * int64_t(count), skip, 4)
           && QByteArray(skip, 4) == QByteArrayLiteral("skip");
}
