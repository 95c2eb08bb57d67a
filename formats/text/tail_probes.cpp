#include "tail_probes.h"

#include "byte_search.h"
#include "file_reads.h"
#include "static_tables.h"
#include "text_probes.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int64_t kDriveProTailBytes = 300000;
constexpr int64_t kGpggaTailBytes = 100000;
constexpr int64_t kIcatTailBytes = 50;
constexpr int64_t kAitgTailBytes = 20000;

// The trailing record's title is looked for at 300 start positions per this many bytes of
// file, the nearest 147 bytes before the end.
constexpr int64_t kInformationStride = 1024000;
constexpr int64_t kInformationPerStride = 300;
constexpr int64_t kInformationNearest = 147;
const QByteArray kInformationTitle = QByteArrayLiteral("GPS INFORMATION");

// The text in the last n bytes of the probe video (the whole file when shorter).
uint64_t find_in_probe_tail(const char *text, int64_t n)
{
    return find_in_probe_video(text, n, kFromEnd, uint64_t(n));
}

} // namespace

bool probe_drivepro(MainWindow *, int &cameraType)
{
    cameraType = UNKNOW;
    const uint64_t at = find_in_probe_tail("DrivePro", kDriveProTailBytes);
    if (at == 0)
        return false;
    QFile file(probe_video_path());
    char model[2] = {};
    if (!file.open(QIODevice::ReadOnly) || !read_exact(file, int64_t(at) + 8, model, 2))
        cameraType = DRIVEPRO_UNK; // nothing after the name
    else if (model[0] == '2')
        cameraType = DRIVEPRO2XX;
    else if (model[0] == '5' && model[1] == '2')
        cameraType = NOVATEK;
    else if (model[0] == '5' && model[1] == '5')
        cameraType = DRIVEPRO55X;
    else
        cameraType = DRIVEPRO_UNK;
    return true;
}

bool probe_gps_information_tail()
{
    const QString path = probe_video_path();
    return !path.isEmpty() && find_gps_information_title(path) >= 0;
}

int64_t find_gps_information_title(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const int64_t size = file.size();
    const int64_t farthest = kInformationPerStride * (size / kInformationStride) - 1;
    if (farthest < kInformationNearest)
        return -1;
    // The starts size - farthest .. size - 147, tried from the end: the stretch of starts nearest
    // the end first, each read with the title's length after its last start.
    const int64_t lowest = size - farthest;
    constexpr int64_t kStartsPerRead = 1 << 20;
    QByteArray bytes;
    for (int64_t high = size - kInformationNearest; high >= lowest;) {
        const int64_t low = qMax(lowest, high - kStartsPerRead + 1);
        bytes.resize(int(high - low + kInformationTitle.size()));
        if (!read_exact(file, low, bytes.data(), bytes.size()))
            return -1;
        const int at = bytes.lastIndexOf(kInformationTitle);
        if (at >= 0)
            return low + at;
        high = low - 1;
    }
    return -1;
}

bool probe_gpgga_tail(MainWindow *)
{
    return find_in_probe_tail("$GPGGA,", kGpggaTailBytes) != 0;
}

bool probe_icat6350(MainWindow *)
{
    return find_in_probe_tail("ICAT6350", kIcatTailBytes) != 0;
}

bool probe_aitg_marker(MainWindow *)
{
    return find_in_probe_tail("AITG", kAitgTailBytes) != 0;
}
