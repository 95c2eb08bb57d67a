#include "text_probes.h"

#include "byte_search.h"
#include "scrambled_subtitle_reader.h"
#include "shared_tables.h"

QString probe_video_path()
{
    if (probe_index < 0 || probe_index >= kMaxBlocks)
        return QString();
    return blocks[probe_index].movieFile.absoluteFilePath();
}

bool probe_string_in_file(const QByteArray &text, uint64_t limit)
{
    const QString path = probe_video_path();
    return !path.isEmpty() && find_string_in_file(path, 0, kFromStart, text, limit) != 0;
}

bool probe_gnrmc_marker()
{
    const QString path = probe_video_path();
    if (path.isEmpty())
        return false;
    uint64_t first = 0;
    return find_all_strings_in_file(path, 30000000, kFromEnd, QByteArray("GNRMC"), &first, 1) > 0;
}

bool probe_scrambled_marker(MainWindow *)
{
    return probe_string_in_file(QByteArray(kScrambledSubtitleMarker), 2000000);
}
