#pragma once
// Each loaded video's duration, frame rate and frame size: from its ".cacheF" file when the
// cache has one, otherwise from ffmpeg, run once per batch of videos.

#include <QString>
#include <QStringList>

#include <functional>

// A batch of ffmpeg inputs closes at every block whose number (index + 1) is a multiple of it.
constexpr int kAnalysisBatch = 200;

// Fills blocks 0 .. nBlocks-1. step(i) is called before block i (for the progress dialog),
// step(-1) before the last run ("Finishing..."), and describing(i) (may be null) whenever an
// ffmpeg run starts at block i: a batch of unreadable clips takes one run each. ffmpeg: the
// program's path. Writes the ".cacheF" of every analysed video whose duration became known; a
// video ffmpeg could not describe keeps its reset values and gets no cache file, so a later
// load tries it again. stopped() (may be null) is asked after every ffmpeg run: true abandons
// the analysis. cancelled() (may be null) is asked before every video and while ffmpeg runs:
// true ends the analysis there, and what was analysed stays (values and cache files).
void analyze_loaded_videos(const QString &ffmpeg, const std::function<void(int index)> &step,
                           const std::function<bool()> &stopped = nullptr,
                           const std::function<bool()> &cancelled = nullptr,
                           const std::function<void(int index)> &describing = nullptr);

// The file names of the loaded videos whose duration is still unknown, in block order.
QStringList videos_without_duration();

// The most names the warning about such videos lists; the others are counted ("and N more")
// so that the message box fits the screen.
constexpr int kNamedUnreadableVideos = 20;

// The warning's text naming the videos whose length could not be read.
QString videos_without_duration_text(const QStringList &names);

// The file names of the loaded videos whose reader had more points for them than a video
// holds (cutAtMaxPoints): their tracks end at kMaxPoints points, the later ones left out. A
// track of exactly kMaxPoints points is whole. In block order.
QStringList videos_at_point_limit();

// The file names of the GPS side files found for the loaded videos that could not be read
// (unreadableSideFile), in block order; a file that several videos share is named once.
QStringList side_files_not_read();

// What a load could not use, for the one warning at its end.
struct LoadLeftOut {
    int beyondBlockLimit = 0;     // videos past the first kMaxBlocks of the load
    QStringList undecodable;      // names that are not text in the file-name encoding
    QStringList withoutDuration;  // videos whose length could not be read
    QStringList sideFilesNotRead; // GPS side files that could not be read
    QStringList atPointLimit;     // videos whose track was cut at kMaxPoints points
};

// The one warning at the end of a load about what it could not use: first how many videos
// were past the limit of a load, then the files whose names are not text in the file-name
// encoding ("N files could not be opened because of the characters in their names:"), then
// the videos whose length could not be read, then the GPS side files that could not be read,
// then the videos whose track was cut at the point limit; at most kNamedUnreadableVideos names
// in all, the others counted ("and N more"). "" when there is nothing to tell.
QString load_left_out_text(const LoadLeftOut &leftOut);
// The same for names and lengths alone.
QString videos_left_out_text(const QStringList &undecodable, const QStringList &withoutDuration);
