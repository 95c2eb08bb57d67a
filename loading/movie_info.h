#pragma once
// Each video's duration, frame size and frame rate, learnt by letting ffmpeg describe the
// files: started with inputs and no output, it prints a description of every input on its
// standard error and ends (with an error, as there is no output; that is expected).

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct MovieInfo {
    bool described = false; // ffmpeg printed a section for this input
    // The section held text that could pass for ffmpeg's own lines (a metadata key or a
    // file name holding line breaks): no value was taken from it.
    bool ambiguous = false;
    bool hasDuration = false;
    float duration = 0.0f; // seconds
    bool hasFrameSize = false;
    int frameWidth = 0;
    int frameHeight = 0;
    bool hasFrameRate = false;
    float frameRate = 0.0f;
};

// Splits ffmpeg's description into its inputs by their headers "Input #k, <format>, from
// '<name>':", where <name> must be inputs[k] as ffmpeg was given it, and reads, per input, its
// "  Duration: hh:mm:ss.ff" line and the frame size ", WxH" and rate ", R fps," of its first
// video stream "Stream #k:..." (a cover picture does not count), each at ffmpeg's own
// indentation. ffmpeg prints metadata keys as they are, line breaks and all, so a key can
// forge whole lines at any indentation: a section is read only when its lines can be told
// apart (one duration line, each stream number once, none of them after a line that is not
// indented); otherwise it is `ambiguous` and gives no value. Entry k belongs to input k;
// inputs that ffmpeg did not describe (it stops at the first file it cannot read) stay not
// `described`.
QVector<MovieInfo> parse_movie_info(const QString &description, const QStringList &inputs);

// The values of one video from ffprobe's compact answer to the fields "format=duration" and
// "stream=codec_type,width,height,avg_frame_rate" with the attached-picture disposition, one
// section a line ("codec_type=video|width=320|...", "duration=2.000000"). No metadata is asked
// for, so no text of the file appears in it. Values are rounded as ffmpeg's description
// rounds them (durations to 1/100 s, rates to 2 decimals).
MovieInfo parse_probe_answer(const QString &answer);

// Asks ffprobe (program) about one video; a video it cannot read gives no values.
MovieInfo probe_movie_info(const QString &program, const QString &path);

// Writes the values found into the block of each input (blockOfInput[k] for input k). A value
// ffmpeg did not print leaves the block's field as it was; a block outside the loaded ones
// (0 .. nBlocks - 1) is never written.
void store_movie_info(const QVector<MovieInfo> &infos, const QVector<int> &blockOfInput);

// Runs ffmpeg (program) over the videos (inputs: their paths, made absolute here) and stores
// each one's values in its block (blockOfInput: one block per input). An input that ffmpeg
// cannot read ends its description; the inputs after it are described by a further run, so
// one damaged file costs only its own values. An input whose description is ambiguous is
// asked of ffprobe instead (left without values when there is no ffprobe). ffmpeg's standard
// error goes to "stdout.txt" in the run's private folder. False when ffmpeg did not start, crashed or ran past its time:
// the videos it had not described keep their values.
// describing(k) (may be null) is called before each ffmpeg run with the first input it
// describes; cancelled() (may be null) is asked while ffmpeg runs and between runs: true ends
// the run at once, keeps the values stored so far and gives false.
bool get_movie_info(const QString &program, const QStringList &inputs, const QVector<int> &blockOfInput,
                    const std::function<void(int input)> &describing = nullptr,
                    const std::function<bool()> &cancelled = nullptr);
