#include "gsensor_3gf_reader.h"

#include "shared_tables.h"
#include "side_file_names.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

constexpr int kRecordBytes = 10;
constexpr int kTimeBytes = 4;
constexpr int kGforceZOffset = 128;

// The samples of one run of records that share a second. Wide sums: a camera writes
// hundreds of samples a second, which would overflow 16-bit sums.
struct SampleGroup {
    int64_t sumZ = 0;
    int64_t sumX = 0;
    int64_t sumY = 0;
    int64_t count = 0;
};

// Stores the group's averages at entry k; false when the arrays are full.
bool store_group(MovieBlock &block, int k, const SampleGroup &group)
{
    if (k >= kMaxPoints)
        return false;
    const double n = double(group.count);
    block.gforceX[k] = float(double(group.sumX) / n);
    block.gforceY[k] = float(double(group.sumY) / n);
    block.gforceZ[k] = float(double(group.sumZ) / n - kGforceZOffset);
    block.hasGforce = true;
    return true;
}

} // namespace

int load_gsensor_3gf(const QDir &folder, MovieBlock &block)
{
    const QString path = find_side_file_by_ext(folder, block.movieFile.fileName(), kGsensorSideFileExtension);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;

    SampleGroup group;
    quint32 groupSecond = 0;
    int k = 0;
    while (k < kMaxPoints) {
        uchar record[kRecordBytes];
        const qint64 got = file.read(reinterpret_cast<char *>(record), kRecordBytes);
        if (got < kTimeBytes)
            break;
        const quint32 second = qFromBigEndian<quint32>(record) / 1000u;
        // Any change of second closes the group, backwards too: records of one second that
        // are not adjacent give separate entries.
        if (group.count > 0 && second != groupSecond) {
            if (!store_group(block, k, group))
                break;
            ++k;
            group = SampleGroup();
        }
        if (got < kRecordBytes)
            break;
        group.sumZ += qFromBigEndian<qint16>(record + 4);
        group.sumX += qFromBigEndian<qint16>(record + 6);
        group.sumY += qFromBigEndian<qint16>(record + 8);
        ++group.count;
        groupSecond = second;
    }
    // The file's last second (or the one a short record cut off) is an entry too.
    if (group.count > 0)
        store_group(block, k, group);
    return 1;
}
