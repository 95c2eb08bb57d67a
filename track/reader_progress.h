#pragma once
// The progress the side-file readers report while they go through the videos of a load.
// The program shows it in a window-modal dialog ("Processing...", "Cancel"); tests drive
// it directly. A reader asks before each video whether to go on.

#include <QString>

class ReaderProgress
{
public:
    virtual ~ReaderProgress() = default;
    // Called once before the first video: the range is 0 .. count.
    virtual void begin(int count) = 0;
    // Called before the video at index (0-based) of count: shows "Processing i of n...",
    // runs pending events once and returns false when the user has pressed Cancel.
    virtual bool next_video(int index, int count) = 0;
    // Called now and then while one long video is read (at least once a second): runs pending
    // events and returns false when the user has pressed Cancel.
    virtual bool keep_going() { return true; }
    // Called once when the reader is done (also after a cancel).
    virtual void end() = 0;
    // Tells the user of a fault in a side file; the program shows a warning box with this
    // caption over the active window. By default the text goes to warn_user.
    virtual void warning(const QString &caption, const QString &text);
};

// Accepts every video and shows nothing: for tests and for loads without a window.
class SilentProgress : public ReaderProgress
{
public:
    void begin(int) override { }
    bool next_video(int, int) override { return true; }
    void end() override { }
};

// Reports the step to progress; on a cancel, or when the main window was closed during the
// step (closingDown), it cuts the load at this video (nBlocks becomes index, so the videos
// read before it keep their points) and returns false.
bool reader_next_video(ReaderProgress &progress, int index, int count);
// How often a reader that spends long on one video lets pending events run.
constexpr int kReaderEventIntervalMs = 100;

// Reports that the reader is still at the video at index: after a cancel, or when the main
// window was closed meanwhile, it cuts the load at this video as reader_next_video does and
// returns false; the reader then drops what it read of the video.
bool reader_keep_going(ReaderProgress &progress, int index);
// The label shown before a video: "Processing %1 of %2..." with the 1-based position.
QString reader_progress_label(int index, int count);
