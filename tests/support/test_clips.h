#pragma once
// Short videos made with ffmpeg while a test runs, and what ffprobe says about a file.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// A 160x120 H.264 clip of `seconds` at framesPerSecond from a lavfi source ("testsrc",
// "smptebars"), with a 440 Hz AAC tone when withAudio, in the given container ("mp4", "mov",
// "mpegts"); false when ffmpeg is missing or fails.
bool make_test_clip(const QString &path, int seconds, const QString &pattern = QStringLiteral("testsrc"),
                    bool withAudio = true, const QString &container = QStringLiteral("mp4"),
                    int framesPerSecond = 10);
// Rewrites the MP4 at path with its box index ("moov") before the movie data, as ffmpeg's
// "-movflags +faststart" writes it; false when ffmpeg is missing or fails.
bool move_box_index_first(const QString &path);
// The container's duration in seconds; -1 when ffprobe cannot read the file.
double probe_duration(const QString &path);
// One "<codec_type>:<width>" entry per stream ("video:160", "audio:0").
QStringList probe_streams(const QString &path);

// A clip as make_test_clip makes it (video, then a 440 Hz AAC tone) with a third stream: a
// mov_text subtitle stream holding one subtitle per entry of lines, 0.2 s each, in order (an
// entry may hold several lines). False when ffmpeg is missing or fails.
bool make_subtitle_clip(const QString &path, int seconds, const QStringList &lines);

// One fix of a Novatek camera's GPS box: the time its clock gave (UTC) and the position as the
// camera writes it, ddmm.mmmm north and dddmm.mmmm east.
struct NovatekFix {
    QDateTime time;
    float latDdmm = 0.0f;
    float lonDdmm = 0.0f;
};

// Adds a Novatek camera's GPS to an MP4 that ffmpeg wrote with "moov" last: a "gps " table as
// the last child of "moov" and, after it, one "free" box tagged "GPS " per fix, each at 20 knots.
bool add_novatek_fixes(const QString &path, const QVector<NovatekFix> &fixes);
// The same with fix k of the clip that starts at start at second k, latitude 48 + k/600 (ddmm
// 4800.1k), longitude ddmm 800.5.
bool add_novatek_track(const QString &path, const QDateTime &start, int fixes);
