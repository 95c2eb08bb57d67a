#pragma once
// Finding the rear (second-channel) video that a dual-channel camera wrote beside a front
// video. One finder per camera naming scheme; the pairing step of a load calls the one whose
// front-name rule the file name fits.
//
// Every finder takes the absolute path of the front video's folder (no trailing separator)
// and the front video's file name (any text containing it, such as the whole path, works as
// well: the name pattern is searched anywhere in it). It returns true when a rear video
// exists, in any letter case; *outputPath is then its full path as the folder spells it.
// On false *outputPath holds the last path tried (or the front text when none was) and
// means nothing to the caller.
//
// The rear file may carry a time up to six seconds away from the front's and, in schemes with
// a sequence number, a number up to four away; the date-time is local time of this computer.

#include <QString>

bool find_rear_video_y4_md_hms_seq(const QString &folderPath, const QString &frontText, QString *outputPath);
bool find_rear_video_ymd_hms_suffix(const QString &folderPath, const QString &frontText, QString *outputPath);
bool find_rear_video_y4_md_hms_fk(const QString &folderPath, const QString &frontText, QString *outputPath);
bool find_rear_video_ymd_hms_seq(const QString &folderPath, const QString &frontText, QString *outputPath);
bool find_rear_video_ymdhms_seq(const QString &folderPath, const QString &frontText, QString *outputPath);
bool find_rear_video_y4_md_hms_fr(const QString &folderPath, const QString &frontText, QString *outputPath);
bool find_rear_video_y4_md_hms_f(const QString &folderPath, const QString &frontText, QString *outputPath);
bool find_rear_video_ymd_hms_seq6(const QString &folderPath, const QString &frontText, QString *outputPath);
bool find_rear_video_yy_hms_seq3(const QString &folderPath, const QString &frontText, QString *outputPath);
bool find_rear_video_y_m_d_hms_a(const QString &folderPath, const QString &frontText, QString *outputPath);
bool find_rear_video_ymd_hms_seq4_a(const QString &folderPath, const QString &frontText, QString *outputPath);
bool find_rear_video_yy_hms_seq6_a(const QString &folderPath, const QString &frontText, QString *outputPath);
