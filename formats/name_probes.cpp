#include "name_probes.h"

#include "side_file_names.h"
#include "text_probes.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

// The camera's name for its file at the start of a stream ("from the start with limit 30"
// covers the first search pass).
constexpr uint64_t kStreamNameLimit = 30;

bool matches(const QString &text, const char *pattern)
{
    // File names are short: one unanchored match, no risk of runaway backtracking. "." stands
    // for any character, a line feed in a name included. Each pattern is compiled once: the
    // probes run for every video a load asks about.
    thread_local QHash<const char *, QRegularExpression> compiled;
    auto it = compiled.find(pattern);
    if (it == compiled.end())
        it = compiled.insert(
            pattern, QRegularExpression(QLatin1String(pattern), QRegularExpression::DotMatchesEverythingOption));
    return it->match(text).hasMatch();
}

bool ts_of_camera(MainWindow *window, const char *pattern, const char *cameraName)
{
    return matches(probe_video_path(), pattern) && probe_string_in_file(window, cameraName, kStreamNameLimit);
}

} // namespace

bool probe_ts_viofo()
{
    return matches(probe_video_path(), R"(\d{14}_\d{6}.TS)");
}

bool probe_ts_innovv_k5(MainWindow *window)
{
    return ts_of_camera(window, R"(\d{4}_\d{4}_\d{6}_F.TS)", "INNOVV5");
}

bool probe_ts_innovv_k3(MainWindow *window)
{
    return ts_of_camera(window, R"(\d{8}_\d{6}_FK?.TS)", "INNOVV");
}

bool probe_ts_innovv_k2(MainWindow *window)
{
    return ts_of_camera(window, R"(\d{8}_\d{6}_F.TS)", "NOVATEK");
}

bool probe_ts_blueskysea()
{
    return matches(QFileInfo(probe_video_path()).fileName(), R"(\d{14}_\d{6}A.TS)");
}

bool probe_info_sidecar()
{
    // The extension is the file name's: a dot in a folder name is no extension, and a name
    // without one has nothing to replace. The reader looks the file up the same way.
    const QFileInfo video(probe_video_path());
    const QString info = find_side_file_info(video.absoluteDir(), video.fileName());
    QFile file(info);
    return !info.isEmpty() && file.open(QIODevice::ReadOnly);
}
