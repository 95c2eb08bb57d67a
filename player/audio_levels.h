#pragma once
// The measurement of a video's sound for audio events, free of widgets: the ffprobe call that
// lists each audio frame's largest sample-to-sample difference, the reading of its rows, and
// the events above the threshold's level.

#include <QString>
#include <QStringList>

#include <functional>

// At most this many level rows are kept per video; later rows are ignored.
constexpr int kMaxAudioSamples = 100000;

// The place of ffprobe: beside the program, then on PATH; false when it is found nowhere
// (path is then the place beside the program).
bool ffprobe_path(QString *path);

// The path as one argument of a filter-graph: quoted for the filter's option parser, then
// escaped for the graph parser, so no character of it (quote, backslash, comma, colon,
// bracket, semicolon) can end the argument or start another filter.
QString filter_graph_path_argument(const QString &absolutePath);
// ffprobe's arguments for the per-frame level list of the video at the absolute path.
QStringList audio_level_arguments(const QString &absolutePath);

// Runs the program and returns its standard output (UTF-8, up to a NUL byte); empty when it
// cannot start, crashes, or runs past the time limit ("Error in Process" in the debug log).
QString run_process_collect_output(const QString &program, const QStringList &arguments);

// Reads "time,level" rows into times/levels (room for kMaxAudioSamples each); returns the
// row count, with min = lowest level and range = highest - lowest (unchanged when 0 rows).
int parse_audio_levels(const QString &text, double *times, double *levels, double *range, double *min);

// The level above which a sample is an event: (threshold + 20) / 31 of the video's range
// above its lowest level.
double audio_event_level(int threshold, double levelRange, double levelMin);
// Recounts the events of the block at config.threshold; returns the new audioEventCount.
int detect_audio_events(int block);

// Analyses one block: runs ffprobe and stores the block's levels; false when no row came back
// (the block stays unanalysed).
bool analyse_block_audio(int block, const QString &ffprobe, double *times, double *levels);
