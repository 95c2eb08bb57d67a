#pragma once
// Pieces that the readers of camera text in a subtitle stream share: the fix line that begins
// with "A," and carries three G-force values, the walk over every match of a form in a line,
// the guard against long runs of digits, and the reading of date, time and position groups.

#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <vector>

// Far beyond a line of kMaxPoints records; a damaged file's endless line is cut there rather
// than held whole in memory.
constexpr int kMaxSubtitleLineBytes = 1024 * 1024;

// The number groups of the line forms take time that grows with the square of a run of digits
// and points, so one crafted run of many kilobytes would stall a load. No field of a record is
// longer than this run: a line holding a longer one holds no point.
bool has_long_number_run(const QString &line);

// A,DDMMYY,HHMMSS.s,DDMM.mmmm,N,DDDMM.mmmm,E,speed,gx,gz,gy exactly as the cameras' lines are
// matched; an unescaped "." stands for any character, and "[N|S]" admits "|" as well as the
// letters. Groups: 1 day, 2 month, 3 two-digit year, 4 hour, 5 minute, 6 seconds with a
// fraction, 7/8 latitude degrees/minutes, 9 N or S, 10/11 longitude degrees/minutes, 12 E or W,
// 13 speed, 14 G X, 15 G Z, 16 G Y.
const QRegularExpression &fix_line_form();

// Every match of the form in the line, each search starting where the previous match ended.
std::vector<QRegularExpressionMatch> all_matches(const QRegularExpression &re, const QString &line);

// The date and time of a comma-separated "A," form: day, month, two-digit year, then hour,
// minute and second (one to three digits of fraction dropped); 0 when they form no valid date
// and time.
int32_t a_form_time(const QRegularExpressionMatch &m);

// Degrees and minutes in two groups; the hemisphere group's whole text decides the sign.
double degrees_minutes(const QRegularExpressionMatch &m, int degrees, int hemisphere, const char *negative);
