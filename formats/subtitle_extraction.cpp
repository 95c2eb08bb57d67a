#include "subtitle_extraction.h"

#include "finite_number.h"
#include "gps_points.h"
#include "mp4_source.h"
#include "private_temp.h"
#include "process_runner.h"
#include "program_paths.h"
#include "shared_tables.h"
#include "user_notice.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>

namespace {

// ffmpeg reads the whole file to copy one stream; even a large video on a slow disk is done
// well within this.
constexpr int kExtractionTimeoutMs = 5 * 60 * 1000;
// The readers take each marked packet's time 20 ms after its presentation time.
constexpr double kPacketTimeOffset = 0.02;

// Shows the busy cursor while a program runs, when there is a screen to show it on.
class BusyCursor
{
public:
    BusyCursor() : active_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (active_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool active_;
};

QString renamed_or_suffixed(const QString &name, QString renamed, const QString &suffix)
{
    return renamed == name ? name + suffix : renamed;
}

ProcessResult run_tool(const QString &program, const QStringList &arguments, const QString &stdoutFile)
{
    ProcessRun run;
    run.program = program;
    run.arguments = arguments;
    run.stdoutFile = stdoutFile;
    // The program's own messages are kept for a look after a failed run, never shown.
    run.stderrFile = private_temp_file(QStringLiteral("export_log.txt"));
    run.timeoutMs = kExtractionTimeoutMs;
    BusyCursor busy;
    return run_process(run);
}

} // namespace

QString subtitle_file_name(const QString &videoName)
{
    const QString suffix = QStringLiteral(".nmea.srt");
    QString renamed = videoName;
    renamed.replace(QLatin1String(".MP4"), suffix, Qt::CaseInsensitive);
    renamed.replace(QLatin1String(".MOV"), suffix, Qt::CaseInsensitive);
    return renamed_or_suffixed(videoName, renamed, suffix);
}

QString packet_listing_name(const QString &videoName)
{
    const QString suffix = QStringLiteral(".out");
    QString renamed = videoName;
    renamed.replace(QLatin1String(".MP4"), suffix, Qt::CaseSensitive);
    return renamed_or_suffixed(videoName, renamed, suffix);
}

bool extract_subtitles(const QFileInfo &video, int stream, QString *subtitlePath)
{
    QString ffmpeg;
    if (!find_ffmpeg(&ffmpeg)) {
        warn_user(QCoreApplication::translate("MainWindow", "Could not find ffmpeg here: %1").arg(ffmpeg));
        return false;
    }
    const QString output = private_temp_file(subtitle_file_name(video.fileName()));
    *subtitlePath = output;
    if (output.isEmpty())
        return true;
    // A file left by an earlier video of the same name must not pass for this one's.
    QFile::remove(output);
    if (!may_hold_subtitle_stream(video))
        return true;

    // The absolute path keeps a name such as "http:clip.mp4" from being read as a protocol.
    const QStringList arguments{QStringLiteral("-i"),
                                video.absoluteFilePath(),
                                QStringLiteral("-y"),
                                QStringLiteral("-an"),
                                QStringLiteral("-vn"),
                                QStringLiteral("-map"),
                                QStringLiteral("0:%1").arg(stream),
                                QStringLiteral("-c:s:0"),
                                QStringLiteral("srt"),
                                output};
    const ProcessResult result = run_tool(ffmpeg, arguments, QString());
    if (!result.succeeded())
        QFile::remove(output); // a partial copy of a failed run is no extraction
    return true;
}

bool may_hold_subtitle_stream(const QFileInfo &video)
{
    std::vector<Mp4Track> tracks;
    if (!mp4_tracks(video.absoluteFilePath(), &tracks))
        return true;
    // The handlers and sample formats that ffmpeg reads as a subtitle stream.
    static const uint32_t textHandlers[] = {mp4_fourcc("text"), mp4_fourcc("sbtl"), mp4_fourcc("subt"),
                                            mp4_fourcc("subp"), mp4_fourcc("clcp")};
    static const uint32_t textFormats[] = {mp4_fourcc("text"), mp4_fourcc("tx3g"), mp4_fourcc("c608"),
                                           mp4_fourcc("wvtt"), mp4_fourcc("stpp")};
    const auto listed = [](const auto &list, uint32_t value) {
        return std::find(std::begin(list), std::end(list), value) != std::end(list);
    };
    return std::any_of(tracks.begin(), tracks.end(), [&](const Mp4Track &track) {
        return listed(textHandlers, track.handler) || listed(textFormats, track.format);
    });
}

int dump_subtitle_packets(const QFileInfo &video, uint64_t *pos, double *ptsTime)
{
    QString ffprobe;
    if (!find_ffprobe(&ffprobe)) {
        warn_user(QCoreApplication::translate("MainWindow", "Could not find ffprobe here: %1").arg(ffprobe));
        return 0;
    }
    const QString listingPath = private_temp_file(packet_listing_name(video.fileName()));
    if (listingPath.isEmpty())
        return 0;
    QFile::remove(listingPath);

    const QStringList arguments{QStringLiteral("-show_data"), QStringLiteral("-show_packets"),
                                QStringLiteral("-select_streams"), QStringLiteral("s"), video.absoluteFilePath()};
    if (!run_tool(ffprobe, arguments, listingPath).succeeded()) {
        // What ffprobe wrote before it gave up on a damaged video is no listing of it.
        QFile::remove(listingPath);
        return 0;
    }

    QFile listing(listingPath);
    if (!listing.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&listing);
    return parse_pndm_packets(in, pos, ptsTime);
}

int parse_pndm_packets(QTextStream &listing, uint64_t *pos, double *ptsTime)
{
    const QLatin1String timeKey("pts_time=");
    const QLatin1String posKey("pos=");
    int count = 0;
    // Whether the entry at count holds a packet's values not yet kept.
    bool pending = false;
    QString line;
    // Each packet's time and position overwrite the previous packet's until a line of its
    // data dump shows the marker, which keeps them and moves on to the next entry.
    while (count < kMaxGatheredRecords && listing.readLineInto(&line)) {
        // Only ffprobe's own "key=value" lines: a data dump whose text shows "pos=" is data.
        if (line.startsWith(timeKey)) {
            ptsTime[count] = finite_or_zero(line.midRef(timeKey.size()).toDouble()) + kPacketTimeOffset;
            pending = true;
        }
        if (line.startsWith(posKey)) {
            pos[count] = line.midRef(posKey.size()).toULongLong(); // "N/A" reads as 0
            pending = true;
        }
        // A packet whose dump shows the marker twice is still one packet: a second entry
        // would hold no values of its own.
        if (pending && line.contains(QLatin1String("PNDM"))) {
            ++count;
            pending = false;
        }
    }
    return count;
}
