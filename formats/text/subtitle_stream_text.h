#pragma once
// The text that some cameras write into a subtitle stream of each video, as their readers get
// it: ffmpeg copies the stream out as SubRip text into this run's private folder, the block's
// gpsFile names the copy, and the reader takes the copy line by line.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>

class ReaderProgress;
class SideFileLineReader;
struct MovieBlock;

// Copies subtitle stream `stream` of the video into a text file and sets *path to it; false
// when no extraction could be tried. The program's is extract_subtitles.
using SubtitleExtractor = std::function<bool(const QFileInfo &video, int stream, QString *path)>;

// An extractor that has extract copy each video's stream out once and hands that copy on to
// every later call for the same video and stream: a load that looks at a video's text before
// its reader reads it runs ffmpeg once for it. A copy of another video that lands on the same
// file (a video of the same name in another folder) ends the reuse of the earlier one.
SubtitleExtractor extract_once(const SubtitleExtractor &extract);

// Such cameras write their text into the third stream (video, audio, text).
constexpr int kCameraTextStream = 2;

// One block's subtitle text.
class SubtitleStreamText
{
public:
    // Has extract copy the text stream of the block's first-channel video out, sets the block's
    // gpsFile to the copy's path (whether or not a copy was written) and opens the copy. Lines
    // are kept to maxLineBytes bytes.
    SubtitleStreamText(int block, const SubtitleExtractor &extract, int maxLineBytes);
    ~SubtitleStreamText();
    SubtitleStreamText(const SubtitleStreamText &) = delete;
    SubtitleStreamText &operator=(const SubtitleStreamText &) = delete;

    // No extraction could be tried (ffmpeg is missing): gpsFile was left alone, and no other
    // video of the load can be read either.
    bool extractorMissing() const { return extractorMissing_; }
    // The copy exists and is open for reading.
    bool isOpen() const { return lines_ != nullptr; }
    // The next line without its end, up to its first NUL byte and to at most maxLineBytes
    // bytes (the rest of a longer line is skipped); false at the end of the copy.
    bool next(QByteArray *line);

private:
    bool extractorMissing_ = false;
    QFile file_;
    std::unique_ptr<SideFileLineReader> lines_;
};

// Stores the points of one line of a block's text after those it holds (append_point).
using SubtitleLinePoints = std::function<void(const QString &line, MovieBlock &block)>;

// Video i of n for the readers that take a whole load over: moves the progress on, copies the
// text stream out, empties the block and hands each line (up to kMaxSubtitleLineBytes bytes, as
// UTF-8, none holding a long run of digits) to readLine until a point finds the block full
// (cutAtMaxPoints). A video whose stream gives no copy keeps its points as they were, and a note
// goes to the log. False when the load stops here: Cancel, or ffmpeg is missing.
bool read_subtitle_stream_points(ReaderProgress &progress, int i, int n, const SubtitleExtractor &extract,
                                 const SubtitleLinePoints &readLine);
