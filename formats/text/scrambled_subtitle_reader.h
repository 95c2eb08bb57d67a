#pragma once
// Cameras (the Roadhawk dashcams) that write each RMC sentence into the subtitle stream of the
// video with its characters substituted: a subtitle line holds some scrambled G-sensor text, the
// scrambled sentence from "$GPRMC," up to its "*", then the checksum and "~" as they are. ffmpeg
// copies the stream out as text; the marked part of each line is unscrambled, its checksum
// checked, and read with the program's RMC expression.

#include "gps_points.h"
#include "subtitle_stream_text.h"

#include <QByteArray>
#include <QVector>

#include <cstdint>

class MainWindow;
class ReaderProgress;

// The substitution: a character of code c from 43 ('+') to 82 ('R') stands for entry c - 43.
// All 40 entries as ExifTool documents them for Roadhawk dashcam text (QuickTimeStream.pl,
// Process_text, after reverseengineering.stackexchange.com question 11582). Two decoded frames
// are public (the question's, "...HO71G>F=;;;JJF:FNJNBDL=...*59~", and ExifTool's), and the
// checksum after each "*" matches its decoded sentence, which confirms the 21 entries of
// "$ , . 0-9 A C G M N P R W"; X, Y, Z and "-" fit the G-sensor text that comes before the
// sentence; the other 15 letters are the documented values, not yet seen in a camera's file.
constexpr char kScrambledSubtitleAlphabet[] = "-I8XQWRVNZOYPUTA0B1C2SJ9K.L,M$D3E4F5G6H7";
constexpr int kScrambledSubtitleFirstCode = 43;
constexpr int kScrambledSubtitleCodes = 40;
static_assert(sizeof(kScrambledSubtitleAlphabet) == kScrambledSubtitleCodes + 1, "one entry per code");

// What marks a scrambled sentence: "$GPRMC," through the substitution.
constexpr char kScrambledSubtitleMarker[] = "HO71G>F";

// The probe: the marker occurs in the probe video, searched from the start with the limit
// 2,000,000. The window is not used.
bool probe_scrambled_marker(MainWindow *window);

// How much of a subtitle line is examined.
constexpr int kMaxScrambledLineBytes = 2047;

// The marked part of a line unscrambled: from the first character of the marker's first
// occurrence up to the first "*" after it, followed by that "*" and the checksum after it as the
// camera writes them (at most two characters, never substituted). Characters outside the codes
// of the substitution stay as they are. Null when the line holds no marker or no "*" after it.
QByteArray unscramble_marked_text(const QByteArray &line);

// Every match of gprmcRegExp in the plain text that is no damaged sentence (a "*hh" checksum
// that does not match, as for_each_sentence_match skips it), in order, each search going on from
// the end of the previous match: the year "20" + yy below 38 and "19" + yy from 38 on, the second whole
// (a fraction dropped), ddmm.mmmm coordinates negative for "S" and "W", knots as km/h: the
// points of RMC sentences as this reader stores them (kPointFix; time 0 when the date and time
// do not parse).
QVector<GpsPoint> parse_unscrambled_line(const QByteArray &plain);

// Reads blocks 0 .. n - 1 under the reader frame: the GPS cache first, the text stream of the
// video copied out by extract_subtitles (gpsFile names the copy) and read line by line, the
// cache written after each block. A line whose last sentence repeats the second of the last
// line kept in this video adds nothing; after the cache writes, a video that begins with the
// second the one before ended on drops those points. No distances, no presence flags.
void load_gps_data_scrambled_nmea(ReaderProgress &progress, int n);
void load_gps_data_scrambled_nmea(ReaderProgress &progress, int n, const SubtitleExtractor &extract);
