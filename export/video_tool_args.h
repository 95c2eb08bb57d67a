#pragma once
// The ffmpeg argument lists of the clip exporter and the merge tool, and the names of what
// they write. Every list starts with "-nostdin" (ffmpeg must never wait for the terminal)
// and ends with the output path. Widget-free so each pass can be checked as a table.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

constexpr int kUnitClipRateRow = 3; // "1.0x" of clipRateTable: no filter

// 2^(row - 3): the playback rate of a clipRateTable row.
double clip_rate_factor(int row);

struct ClipRequest {
    QString input;  // first channel
    QString second; // second channel (picture-in-picture only)
    QString output;
    double start = 0;    // video seconds
    double duration = 0; // video seconds
    int rateRow = kUnitClipRateRow;
    bool audio = true;
    bool reverse = false;
    bool pip = false;
    int frameWidth = 0; // 0: not measured
    float pipPercent = 33.0f;
};

// Width of the second channel drawn over the first: a share of the main frame's width, or
// 400 pixels when the width is not known.
int pip_width(int frameWidth, float pipPercent);
QString pip_overlay_filter(int frameWidth, float pipPercent);

// The first (or only) pass of a clip: stream copy, rate change or picture-in-picture.
QStringList clip_pass_arguments(const ClipRequest &r);
// The pass that plays the first pass's output backwards.
QStringList reverse_pass_arguments(const QString &input, bool audio, const QString &output);
// The arguments of addexif for a picture: source, destination, comment, then latitude and
// longitude with seven decimals (about a centimetre; six significant digits would put a
// longitude of -122.41535 55 m away) and the altitude.
QStringList addexif_arguments(const QString &source, const QString &destination, const QString &comment,
                              double lat, double lon, double alt);
// The image path pattern as ffmpeg reads it: ffmpeg takes every "%" of the path as part of
// the sequence pattern, so a "%" in the folder part is doubled.
QString ffmpeg_sequence_pattern(const QString &patternPath);
// Still images of the range: every frame, or one every `frequency` seconds; pattern is the
// path with "%04d" in its file name, written as ffmpeg reads it.
QStringList image_sequence_arguments(const QString &input, double start, double duration, bool allFrames,
                                     double frequency, const QString &pattern);
// Joining the list file's videos without re-encoding.
QStringList merge_arguments(const QString &listPath, bool audio, const QString &output);
// ffmpeg's concat demuxer skips a listed file it cannot open, says this in its log and still
// ends with exit code 0 and a short video; a merge whose log holds it has failed.
constexpr const char *kConcatOpenFailure = "Impossible to open";
// Changing the merged video's rate to that of a clipRateTable row.
QStringList acceleration_arguments(const QString &input, int rateRow, bool audio, const QString &output);

// The file name up to its last "."; the whole name when it has none ("clip" when empty).
QString clip_stem(const QString &fileName);
// stem_007.mov, or with reverse stem_reversing_007.mov (the first pass) and
// stem_reversed_007.mov (the result). At least three digits; more past 999.
QString clip_output_name(const QString &stem, int counter, bool reversing);
QString reversed_output_name(const QString &stem, int counter);
// The first counter whose names (both of them when reversing) are free in the folder, by
// the given test; never an existing file.
int free_clip_counter(const QString &folder, const QString &stem, bool reverse,
                      const std::function<bool(const QString &path)> &exists);

// The image name pattern (without folder) of a new sequence: "out%04d" + extension, or
// "out-2-%04d", "out-3-%04d", ... when the folder already holds images of that pattern, so
// an earlier sequence is never overwritten.
QString image_sequence_pattern(const QStringList &folderEntries, const QString &extension);
// Whether a file name belongs to the sequence of a pattern made above.
bool matches_image_pattern(const QString &fileName, const QString &pattern);

// The concat demuxer's list: one "file '<path>'" line a video, quotes escaped as its syntax
// requires ('\''). False when a path holds a line break, which the list cannot carry.
bool concat_list_text(const QStringList &paths, QByteArray *text, QString *badPath);

// A chosen merge output with ".mov" appended unless it ends so (any case).
QString merge_output_with_extension(const QString &chosen);
// merged.mov at row 4 -> merged_2.0x.mov
QString accelerated_output_path(const QString &mergedPath, int rateRow);

// Whether ffmpeg's version text shows a build with "--enable-gpl".
bool build_has_gpl(const QByteArray &versionText);
