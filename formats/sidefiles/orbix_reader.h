#pragma once
// The orbix cameras' text logs, kept in a folder beside the videos: one log per video, named
// from the video's name by nine rules, with records in five line forms.

#include <QDir>
#include <QStringList>

class QIODevice;
class ReaderProgress;
struct MovieBlock;

constexpr int kOrbixLogRules = 9;
// The rule whose logs write the date of "A,yymmdd,..." records year first.
constexpr int kOrbixYearFirstRule = 8;

// Fills blocks 0 .. count-1 from their logs in folder (the name's letter case may differ):
// gpsFile (the log read, or empty when the video has none), time, position and speed of every
// record, satellites or G-forces where the record's form has them, nPoints and the presence
// flags. A block keeps at most kMaxPoints records. Cancel cuts nBlocks at the video in hand. A
// log that cannot be opened, or holds bytes but no record, is the video's unreadableSideFile.
void load_gps_data_orbix(ReaderProgress &progress, const QDir &folder, int count);

// The log names for a video, in rule order (index 0 .. kOrbixLogRules-1); a rule that does
// not apply to the name (no number in it, or no text to replace) gives "".
QStringList orbix_log_names(const QString &videoName);

// Reads the log's records into block from point 0 and sets nPoints; yearFirst: the log came
// from kOrbixYearFirstRule.
void read_orbix_log(QIODevice &device, bool yearFirst, MovieBlock &block);
