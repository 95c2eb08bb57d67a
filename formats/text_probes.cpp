/*
 * Searches the one video that probe_index selects for marker texts and turns each result into yes
 * or no. The path is looked up afresh on every call, so probe_index must be set before a probe
 * runs.
 */
#include "text_probes.h"

#include "byte_search.h"
#include "shared_tables.h"

namespace {

// "From the start with limit L" covers at least the first search pass (about 1 MB), so these
// small limits all mean "near the start".
constexpr uint64_t kJunkLimit = 5000;
constexpr uint64_t kLigoLimit = 5000000;
constexpr int64_t kGnrmcTailBytes = 30000000;

uint64_t find_from_start(const char *text, uint64_t limit)
{
    return find_in_probe_video(text, 0, kFromStart, limit);
}

} // namespace

QString probe_video_path()
{
    // Checked before the subscript below: -1 or kMaxBlocks gives an empty path, which the searches
    // here answer with "not found".
    if (probe_index < 0 || probe_index >= kMaxBlocks)
        return QString();
    return blocks[probe_index].movieFile.absoluteFilePath();
}

uint64_t find_in_probe_video(const char *text, int64_t offset, int whence, uint64_t limit)
{
    const QString path = probe_video_path();
    return path.isEmpty() ? 0 : find_string_in_file(path, offset, whence, QByteArray(text), limit);
}

bool probe_string_in_file(MainWindow *, const char *text, uint64_t limit)
{
    // A null text answers no without a search.
    return text && find_from_start(text, limit) != 0;
}

bool probe_junk(MainWindow *window)
{
    return probe_string_in_file(window, "JUNK", kJunkLimit);
}

bool probe_ligogpsinfo_marker(MainWindow *window)
{
    return probe_string_in_file(window, "&&&&LIGOGPSINFO", kLigoLimit);
}

bool probe_gnrmc_marker(MainWindow *)
{
    const QString path = probe_video_path();
    if (path.isEmpty())
        return false;
    uint64_t first = 0;
    // Only the returned value decides; the position in first goes unused.
    return find_all_strings_in_file(path, kGnrmcTailBytes, kFromEnd, QByteArray("GNRMC"), &first, 1) > 0;
}
