#pragma once
// The text that some cameras write into a subtitle stream of each video, as their readers get
// it: ffmpeg copies the stream out as SubRip text into this run's private folder, the block's
// gpsFile names the copy, and the reader takes the copy line by line.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>

class SideFileLineReader;

// Copies subtitle stream `stream` of the video into a text file and sets *path to it; false
// when no extraction could be tried. The program's is extract_subtitles.
using SubtitleExtractor = std::function<bool(const QFileInfo &video, int stream, QString *path)>;

// Such cameras write their text into the third stream (video, audio, text).
constexpr int kCameraTextStream = 2;

// One block's subtitle text.
class SubtitleStreamText {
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
