/*
 * Loads the cameras whose fronts end in "A" and rears in "B": it fills the blocks, pairs them by
 * name, publishes the counts and then starts one of two GPS readers. The steps build on each other
 * through the shared tables, so their order matters.
 */
#include "front_rear_pairing.h"

#include "freegps_reader.h"
#include "front_rear_gps_boxes.h"
#include "probe_video.h"
#include "rear_channel_finders.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QCoreApplication>
#include <QRegExp>

namespace {

// File names are short: one unanchored search each.
bool found(const char *pattern, const QString &text)
{
    QRegExp re(QLatin1String(pattern), Qt::CaseSensitive);
    return re.indexIn(text) >= 0;
}

// Fits "2024_0131_081500_001A.MP4". The search is unanchored, so other text may stand before and
// after.
const char kFrontSeq3[] = R"((\d\d\d\d_\d\d\d\d_)(\d\d\d\d\d\d)_(\d\d\d)A.(MP4|MOV))";
const char kFrontSeq6[] = R"(\d{14}_\d{6}A.(MP4|MOV))";

} // namespace

bool is_front_rear_rear_name(const QString &fileName)
{
    return found(R"((\d\d\d\d_\d\d\d\d_\d\d\d\d\d\d_)(\d\d\d)B.(MP4|MOV))", fileName)
           || found(R"(\d{14}_\d{6}B.(MP4|MOV))", fileName);
}

bool is_front_rear_front_path(const QString &absolutePath)
{
    return found(kFrontSeq3, absolutePath) || found(kFrontSeq6, absolutePath);
}

bool pair_front_rear_files(ReaderProgress &progress, const QFileInfoList &files,
                           const std::function<void(int fronts)> &setPlaylists)
{
    int n = 0;
    for (const QFileInfo &file : files) {
        if (n >= kMaxBlocks)
            break;
        if (!is_front_rear_rear_name(file.fileName()))
            blocks[n++].movieFile = file;
    }
    if (n == 0)
        return false;

    const QString first = blocks[0].movieFile.fileName();
    // Only block 0 is asked here; the patterns below then decide for each front by itself.
    if (first.contains(QLatin1String("A.MOV")) || first.contains(QLatin1String("A.MP4"))) {
        for (int i = 0; i < n; ++i) {
            const QString path = blocks[i].movieFile.absoluteFilePath();
            const QString folder = blocks[i].movieFile.absolutePath();
            QString rear;
            if (found(kFrontSeq3, path) && find_rear_video_y4_md_hms_seq(folder, path, &rear))
                blocks[i].movieFile2 = QFileInfo(rear);
            if (found(kFrontSeq6, path) && find_rear_video_ymdhms_seq(folder, path, &rear))
                blocks[i].movieFile2 = QFileInfo(rear);
        }
    }
    // Runs before nBlocks is set, so the callback gets the count as its argument.
    setPlaylists(n);
    nBlocks = n;
    // Handlers that run here find nBlocks already matching the filled blocks.
    QCoreApplication::processEvents();
    probe_index = readable_probe_index(n);
    if (probe_mp4_gps_boxes())
        load_gps_data_gps_boxes(progress, n);
    else
        load_gps_data_freeGPS(progress, NOVATEK, n); // the Novatek family's freeGPS layout
    return true;
}
